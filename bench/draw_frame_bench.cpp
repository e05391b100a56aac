// The cost of drawing one busy frame into a software renderer, against the
// floor: the very same SDL and TTF calls replayed with no game code around them.

#include "app/frame_step.h"
#include "bench/bench_support.h"
#include "game/game.h"
#include "gameplay/explosion.h"
#include "render/drawing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>


namespace {

// One texture copy as the frame issues it; a missing rectangle means the
// whole texture or the whole target.
struct Copy {
    SDL_Texture* texture;
    bool hasSource;
    SDL_Rect source;
    bool hasDestination;
    SDL_Rect destination;
};

bool recording = false;
std::vector<Copy> recorded;

} // namespace

// The bench is linked with every SDL_RenderCopy routed through here, so one
// frame of the game can be recorded call by call.
extern "C" int __real_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                                     const SDL_Rect* destination);

extern "C" int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                                     const SDL_Rect* destination)
{
    if (recording) {
        recorded.push_back(Copy{texture, source != nullptr, source ? *source : SDL_Rect{}, destination != nullptr,
                                destination ? *destination : SDL_Rect{}});
    }
    return __real_SDL_RenderCopy(renderer, texture, source, destination);
}

namespace {

constexpr int kEnemies = 60;
constexpr int kShotsPerSide = 150;
constexpr int kPacks = 60;
constexpr int kExplosions = 30;
constexpr int kScore = 1234560;

// The heavy play-phase screen: every list full, the gauge full, a long score.
void loadScreen(Game& game)
{
    game.elapsedMs = 10000.0f;
    game.score = kScore;
    game.player->power = 34;
    game.player->y = 300;
    for (int i = 0; i < kEnemies - 1; ++i) {
        const auto kind = static_cast<EnemyKind>(i % 3);
        game.enemies.push_back(std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture, kind,
                                                       100 + (i / 10) * 90, 3 + i % 3));
        game.enemies.back()->x = 200 + (i % 10) * 100;
        game.enemies.back()->frame = i % 4;
    }
    game.enemies.push_back(
        std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture, EnemyKind::Boss, 240, 9));
    game.enemies.back()->x = 755;
    for (int i = 0; i < kShotsPerSide; ++i) {
        game.playerProjectiles.push_back(std::make_unique<Projectile>(
            (i * 97) % 1200, 80 + (i * 37) % 600, game.playerProjectileTexture, 40, 0, 128));
        game.playerProjectiles.back()->frame = i % 4;
        game.enemyProjectiles.push_back(std::make_unique<Projectile>(
            (i * 89) % 1250, 60 + (i * 53) % 640, game.enemyProjectileTexture, -20, 0, 32));
        game.enemyProjectiles.back()->frame = i % 4;
    }
    for (int i = 0; i < kPacks; ++i) {
        game.ammoPacks.push_back(std::make_unique<AmmoPack>((i * 113) % 1200, 100 + (i * 71) % 540, game.ammoPackTexture));
        game.ammoPacks.back()->frame = i % 4;
    }
    for (int i = 0; i < kExplosions; ++i) {
        spawnExplosion(game, (i * 151) % 1150, 90 + (i * 43) % 500);
        game.explosions.back()->frame = i % 8;
    }
}

struct Scene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Drawing drawing;
    std::unique_ptr<Game> game;
    std::vector<Copy> copies;
    char scoreText[16] = {};

    Scene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);

        // The game finds its assets through the working directory.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(ZEPHRANE_SOURCE_DIR);
        {
            const SilencedStream quietOut(STDOUT_FILENO);
            const SilencedStream quietErr(STDERR_FILENO);
            game = std::make_unique<Game>(renderer, drawing);
        }
        std::filesystem::current_path(previous);
        loadScreen(*game);

        recordFrame();
        std::snprintf(scoreText, sizeof scoreText, "%d", game->score);
    }

    // One frame drawn with the score font taken away: its one text copy then
    // comes through with no texture, which marks where the text goes.
    void recordFrame()
    {
        TTF_Font* font = game->scoreFont;
        game->scoreFont = nullptr;
        recording = true;
        drawScene(*game, drawing);
        recording = false;
        game->scoreFont = font;
        for (const Copy& copy : recorded) {
            if (copy.texture != nullptr) copies.push_back(copy);
        }
        if (recorded.size() != copies.size() + 1 || recorded.back().texture != nullptr || font == nullptr) {
            std::fprintf(stderr, "draw bench: unexpected frame (%zu copies, %zu with textures)\n", recorded.size(),
                         copies.size());
            std::abort();
        }
    }
};

Scene& scene()
{
    static Scene built;
    return built;
}

void BM_DrawFrame(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) drawScene(*s.game, s.drawing);
    state.counters["copies"] = static_cast<double>(s.copies.size() + 1);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same calls straight to SDL: clear, every recorded copy, the score text
// measured, rendered, turned into a texture, copied and destroyed, present.
void BM_DrawFloor(benchmark::State& state)
{
    Scene& s = scene();
    SDL_Renderer* renderer = s.renderer;
    TTF_Font* font = s.game->scoreFont;
    const SDL_Color colour = s.game->textColor;
    for (auto _ : state) {
        SDL_RenderClear(renderer);
        for (const Copy& copy : s.copies) {
            SDL_RenderCopy(renderer, copy.texture, copy.hasSource ? &copy.source : nullptr,
                           copy.hasDestination ? &copy.destination : nullptr);
        }
        int width = 0;
        int height = 0;
        TTF_SizeText(font, s.scoreText, &width, &height);
        SDL_Surface* text = TTF_RenderText_Solid(font, s.scoreText, colour);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
        SDL_FreeSurface(text);
        const SDL_Rect destination{1060, 70, width, height};
        SDL_RenderCopy(renderer, texture, nullptr, &destination);
        SDL_DestroyTexture(texture);
        SDL_RenderPresent(renderer);
    }
    state.counters["copies"] = static_cast<double>(s.copies.size() + 1);
}
BENCHMARK(BM_DrawFloor)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

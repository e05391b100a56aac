// Plays the real game headless for a long simulated session: fixed frame
// times through the clock seam, a seeded script of key presses pushed onto
// SDL's queue as real events, a restart after every loss, and the game's
// invariants checked after every frame. Prints the peak list sizes and the
// peak memory at checkpoints, and a digest of the game state at the end, which
// must not depend on how the game was compiled.
//
//   long_run [--minutes M] [--frames N] [--seed S] [--frame-ms F] [--report-minutes R] [--data FOLDER]
//            [--max-growth-mb G]
//
// With --max-growth-mb, the peak memory at the end may exceed the peak at the
// first checkpoint by at most G megabytes.

#include "app/frame_step.h"
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/list.h"
#include "game/game.h"
#include "game/phase.h"
#include "render/drawing.h"
#include "tests/key_events.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The most a ship can hold, and what each list may never exceed: far above
// anything play produces, low enough that a leak of objects trips it.
constexpr int kMaxPower = 34;
constexpr std::size_t kMaxListSize = 256;
// Waves come every few seconds; a long silence means spawning has stalled.
constexpr std::uint64_t kMaxMsWithoutSpawn = 5 * 60 * 1000;
// A lost ship is restarted after a second of simulated time.
constexpr std::uint64_t kRestartDelayMs = 1000;

struct Options {
    std::uint64_t frames = 0;
    double minutes = 60.0;
    std::uint32_t seed = 1;
    std::uint32_t frameMs = 17;
    double reportMinutes = 5.0;
    const char* data = ".";
    double maxGrowthMb = -1.0;
};

struct Simulation {
    std::uint64_t nowMs = 0;
    std::uint32_t calendarStart = 0;
};

Simulation simulation;

std::uint32_t simulatedTicks() { return static_cast<std::uint32_t>(simulation.nowMs); }
std::uint32_t simulatedCalendar()
{
    return simulation.calendarStart + static_cast<std::uint32_t>(simulation.nowMs / 1000);
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--minutes") {
            options.minutes = std::atof(value);
        } else if (name == "--frames") {
            options.frames = std::strtoull(value, nullptr, 10);
        } else if (name == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        } else if (name == "--frame-ms") {
            options.frameMs = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
        } else if (name == "--report-minutes") {
            options.reportMinutes = std::atof(value);
        } else if (name == "--data") {
            options.data = value;
        } else if (name == "--max-growth-mb") {
            options.maxGrowthMb = std::atof(value);
        } else {
            return false;
        }
    }
    if (argc % 2 == 0 || options.frameMs == 0) return false;
    if (options.frames == 0) options.frames = static_cast<std::uint64_t>(options.minutes * 60000.0 / options.frameMs);
    return true;
}

// What the session went through, for the report.
struct Tally {
    std::uint64_t waves = 1;
    std::uint64_t losses = 0;
};

struct ListPeaks {
    std::size_t enemies = 0;
    std::size_t playerProjectiles = 0;
    std::size_t enemyProjectiles = 0;
    std::size_t starField = 0;
    std::size_t explosions = 0;
    std::size_t ammoPacks = 0;
};

void notePeaks(const Game& game, ListPeaks& peaks)
{
    peaks.enemies = std::max(peaks.enemies, game.enemies.size());
    peaks.playerProjectiles = std::max(peaks.playerProjectiles, game.playerProjectiles.size());
    peaks.enemyProjectiles = std::max(peaks.enemyProjectiles, game.enemyProjectiles.size());
    peaks.starField = std::max(peaks.starField, game.starField.size());
    peaks.explosions = std::max(peaks.explosions, game.explosions.size());
    peaks.ammoPacks = std::max(peaks.ammoPacks, game.ammoPacks.size());
}

// Kilobytes of a field of /proc/self/status (VmHWM: the peak resident size).
long statusKilobytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long value = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') value = std::atol(line + length + 1);
    }
    std::fclose(status);
    return value;
}

std::string describeCheckpoint(std::uint64_t frame, const Tally& tally, const ListPeaks& peaks)
{
    char text[384];
    std::snprintf(text, sizeof text,
                  "after %.1f simulated minutes (%" PRIu64 " frames, %" PRIu64 " waves, %" PRIu64
                  " ships lost): peak lists enemies %zu, player shots %zu, "
                  "enemy shots %zu, stars %zu, explosions %zu, ammo packs %zu; memory peak %.1f MB, now %.1f MB",
                  static_cast<double>(simulation.nowMs) / 60000.0, frame, tally.waves, tally.losses, peaks.enemies, peaks.playerProjectiles,
                  peaks.enemyProjectiles, peaks.starField, peaks.explosions, peaks.ammoPacks,
                  static_cast<double>(statusKilobytes("VmHWM")) / 1024.0,
                  static_cast<double>(statusKilobytes("VmRSS")) / 1024.0);
    return text;
}

// The first invariant the game breaks, or null.
const char* brokenInvariant(const Game& game, std::uint64_t msWithoutSpawn)
{
    if (game.player->power > kMaxPower) return "power above its maximum";
    if (game.enemies.size() > kMaxListSize) return "enemies list unbounded";
    if (game.playerProjectiles.size() > kMaxListSize) return "player shots list unbounded";
    if (game.enemyProjectiles.size() > kMaxListSize) return "enemy shots list unbounded";
    if (game.explosions.size() > kMaxListSize) return "explosions list unbounded";
    if (game.ammoPacks.size() > kMaxListSize) return "ammo packs list unbounded";
    if (game.starField.size() != static_cast<std::size_t>(game.starDepthCount * game.starsPerDepth))
        return "star field changed size";
    if (msWithoutSpawn > kMaxMsWithoutSpawn) return "no enemy has come for minutes";
    return nullptr;
}

void pressAndRelease(SDL_Keycode key)
{
    pushKey(SDL_KEYDOWN, key);
    pushKey(SDL_KEYUP, key);
}

// The player of the script: it leans on the arrow keys for a while, fires in
// bursts, and after a loss waits a moment and presses Space to start again.
struct ScriptedPlayer {
    std::mt19937 random;
    bool held[4] = {};
    std::uint64_t lostAtMs = 0;
    bool waitingToRestart = false;

    explicit ScriptedPlayer(std::uint32_t seed) : random(seed) {}

    bool chance(std::uint32_t outOf) { return random() % outOf == 0; }

    void play(const Game& game)
    {
        static constexpr SDL_Keycode kArrows[4] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
        if (!game.player->alive()) {
            if (!waitingToRestart) {
                waitingToRestart = true;
                lostAtMs = simulation.nowMs;
            }
            if (simulation.nowMs - lostAtMs >= kRestartDelayMs) pressAndRelease(SDLK_SPACE);
            return;
        }
        waitingToRestart = false;
        if (chance(40)) {
            const std::uint32_t arrow = random() % 4;
            held[arrow] = !held[arrow];
            pushKey(held[arrow] ? SDL_KEYDOWN : SDL_KEYUP, kArrows[arrow]);
        }
        if (chance(90)) pressAndRelease(SDLK_SPACE);
    }
};

// FNV-1a over the values that make up the state of play.
struct Digest {
    std::uint64_t value = 14695981039346656037ull;

    void addBytes(const void* bytes, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            value ^= static_cast<const unsigned char*>(bytes)[i];
            value *= 1099511628211ull;
        }
    }
    template <class T>
    void add(const T& number)
    {
        addBytes(&number, sizeof number);
    }
};

std::uint64_t digestOf(const Game& game)
{
    Digest digest;
    digest.add(game.score);
    digest.add(game.waveNumber);
    digest.add(game.elapsedMs);
    digest.add(game.currentWave->number);
    digest.add(game.currentWave->clock);
    const Player& ship = *game.player;
    for (int field : {ship.x, ship.y, ship.power, ship.frame, static_cast<int>(ship.facing)}) digest.add(field);
    digest.add(ship.dx);
    for (const auto& enemy : game.enemies) {
        for (int field : {static_cast<int>(enemy->kind), enemy->x, enemy->y, enemy->hitPoints, enemy->frame})
            digest.add(field);
        digest.add(enemy->age);
    }
    for (const List<Projectile>* shots : {&game.playerProjectiles, &game.enemyProjectiles}) {
        digest.add(shots->size());
        for (const auto& shot : *shots)
            for (int field : {shot->x, shot->y, shot->dx, shot->dy, shot->frame}) digest.add(field);
    }
    for (const auto& explosion : game.explosions)
        for (int field : {explosion->x, explosion->y, explosion->frame}) digest.add(field);
    for (const auto& pack : game.ammoPacks)
        for (int field : {pack->x, pack->y, pack->frame}) digest.add(field);
    for (const auto& star : game.starField)
        for (int field : {star->x, star->y, star->frame}) digest.add(field);
    for (const BackgroundLayer& layer : game.backgroundLayers) {
        digest.add(layer.firstX);
        digest.add(layer.secondX);
        digest.add(layer.offsetY);
    }
    digest.add(game.planetX);
    return digest.value;
}

void startHeadless()
{
    // This tool never shows anything: SDL's headless drivers, always.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: long_run [--minutes M] [--frames N] [--seed S] [--frame-ms F] [--report-minutes R] "
                     "[--data FOLDER] [--max-growth-mb G]\n");
        return 2;
    }
    if (chdir(options.data) != 0) {
        std::fprintf(stderr, "long_run: cannot enter %s\n", options.data);
        return 2;
    }
    startHeadless();
    simulation.calendarStart = options.seed;
    theClock.ticksMs = simulatedTicks;
    theClock.calendarSeconds = simulatedCalendar;

    std::vector<std::string> checkpoints;
    ListPeaks peaks;
    Tally tally;
    long firstPeakKb = 0;
    std::uint64_t frame = 0;
    const char* broken = nullptr;
    Drawing drawing;
    // The game is never destroyed, as in the shipped game: the process exit
    // reclaims it.
    Game* game = nullptr;
    {
        // The game's console lines would drown the report.
        SilencedStream quiet(STDOUT_FILENO);
        game = new Game(nullptr, drawing);
        ScriptedPlayer player(options.seed);
        const std::uint64_t reportEveryMs = static_cast<std::uint64_t>(options.reportMinutes * 60000.0);
        std::uint64_t nextReportMs = reportEveryMs;
        std::uint64_t lastSpawnMs = 0;
        const Wave* wave = game->currentWave.get();
        while (frame < options.frames && broken == nullptr) {
            simulation.nowMs += options.frameMs;
            player.play(*game);
            const std::size_t enemiesBefore = game->enemies.size();
            const bool aliveBefore = game->player->alive();
            stepFrame(*game, drawing);
            if (aliveBefore && !game->player->alive()) ++tally.losses;
            if (game->currentWave.get() != wave) ++tally.waves;
            ++frame;
            // A new enemy or a new wave counts as the waves coming on; so
            // does the start screen, during which nothing may spawn.
            if (game->enemies.size() > enemiesBefore || game->currentWave.get() != wave ||
                inStartScreen(*game))
                lastSpawnMs = simulation.nowMs;
            wave = game->currentWave.get();
            notePeaks(*game, peaks);
            broken = brokenInvariant(*game, simulation.nowMs - lastSpawnMs);
            if (reportEveryMs > 0 && simulation.nowMs >= nextReportMs) {
                if (checkpoints.empty()) firstPeakKb = statusKilobytes("VmHWM");
                checkpoints.push_back(describeCheckpoint(frame, tally, peaks));
                nextReportMs += reportEveryMs;
            }
        }
    }
    for (const std::string& line : checkpoints) std::printf("%s\n", line.c_str());
    if (broken != nullptr) {
        std::printf("invariant broken at frame %" PRIu64 ": %s\n", frame, broken);
        return 1;
    }
    std::printf("%s\n", describeCheckpoint(frame, tally, peaks).c_str());
    const double growthMb = static_cast<double>(statusKilobytes("VmHWM") - firstPeakKb) / 1024.0;
    if (options.maxGrowthMb >= 0.0 && !checkpoints.empty() && growthMb > options.maxGrowthMb) {
        std::printf("memory grew by %.1f MB after the first checkpoint\n", growthMb);
        return 1;
    }
    std::printf("digest %016" PRIx64 " after %" PRIu64 " frames\n", digestOf(*game), frame);
    return 0;
}

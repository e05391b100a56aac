/*
 * Draws a game's scene with plain SDL copies taken straight from its state, and fills a game with
 * fixed scenes to draw. Later copies paint over earlier ones, so the order in which the layer
 * function calls its helpers, from back to front, is part of the picture. The staging functions
 * append to the game's lists without clearing them, so they need a freshly built game. The scenery
 * functions then put a staged scene into a chosen background state.
 */
#include "tests/draw_reference.h"

#include "app/frame_step.h"
#include "core/list.h"
#include "core/pacing.h"
#include "game/game.h"
#include "game/phase.h"
#include "gameplay/explosion.h"
#include "presentation/background.h"
#include "render/drawing.h"
#include "gameplay/background_scroll.h"

#include <cstdio>
#include <memory>

namespace {

void copy(const Game& game, SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& destination)
{
    SDL_RenderCopy(game.renderer, texture, &source, &destination);
}

void copyWhole(const Game& game, SDL_Texture* texture, const SDL_Rect& destination)
{
    SDL_RenderCopy(game.renderer, texture, nullptr, &destination);
}

void referenceStars(const Game& game)
{
    copyWhole(game, game.planetTexture, SDL_Rect{game.planetX, 200, 128, 128});
    for (const auto& star : game.starField) {
        copy(game, star->texture, SDL_Rect{star->frame, 0, 1, 1}, SDL_Rect{star->x, star->y, star->width, star->height});
    }
}

void referenceBackground(const Game& game)
{
    // Layer 3 is the farthest and layer 0 the nearest, so the loop counts down to paint the
    // nearest last.
    for (int layer = 3; layer >= 0; --layer) {
        const BackgroundLayer& copyOf = game.backgroundLayers[static_cast<std::size_t>(layer)];
        // The cast drops the fraction toward zero: an offset of -20.7 puts the layer at -20, not
        // -21.
        const int top = static_cast<int>(copyOf.offsetY);
        copyWhole(game, copyOf.texture, SDL_Rect{copyOf.firstX, top, 1280, 720});
        copyWhole(game, copyOf.texture, SDL_Rect{copyOf.secondX, top, 1280, 720});
    }
}

// The facing picks the row in both sheets: trail rows are 64 pixels apart and ship rows 128. A dx
// of at least 1 moves the trail to a second block, three rows or 192 pixels further down. A
// climbing ship with dx 5 and frame 2 takes its trail from (128, 192).
void referencePlayer(const Game& game)
{
    const Player& ship = *game.player;
    int trailTop = 64;
    int shipTop = 128;
    if (ship.facing == PlayerFacing::Climbing) {
        trailTop = 0;
        shipTop = 0;
    } else if (ship.facing == PlayerFacing::Diving) {
        trailTop = 128;
        shipTop = 256;
    }
    if (static_cast<int>(ship.dx) > 0) trailTop += 192;
    copy(game, ship.trailTexture, SDL_Rect{64 * ship.frame, trailTop, 64, 64},
         SDL_Rect{ship.x - 90, ship.y, ship.width, ship.height});
    copy(game, ship.texture, SDL_Rect{0, shipTop, ship.width, ship.height}, SDL_Rect{ship.x, ship.y, ship.width, ship.height});
}

// Where each ordinary kind's ship sits in the enemy ships sheet, as the
// sheet is drawn: stated here, not taken from the game's table.
int referenceShipTop(EnemyKind kind)
{
    switch (kind) {
    case EnemyKind::Patroller: return 0;
    case EnemyKind::Weaver: return 128;
    case EnemyKind::Chaser: return 256;
    // The boss has no row in this sheet; referenceEnemies draws it from its own texture and does
    // not ask for one.
    case EnemyKind::Boss: break;
    }
    return -1;
}

void referenceEnemies(const Game& game)
{
    for (const auto& enemy : game.enemies) {
        copy(game, enemy->trailTexture, SDL_Rect{64 * enemy->frame, 0, 64, 64},
             SDL_Rect{enemy->x + 94, enemy->y, enemy->width, enemy->height});
        int shipWidth = enemy->width;
        int shipHeight = enemy->height;
        if (enemy->kind == EnemyKind::Boss) {
            shipWidth = 512;
            shipHeight = 256;
            copyWhole(game, game.bossTexture, SDL_Rect{enemy->x, enemy->y, 512, 256});
        } else {
            copy(game, enemy->texture, SDL_Rect{0, referenceShipTop(enemy->kind), enemy->width, enemy->height},
                 SDL_Rect{enemy->x, enemy->y, enemy->width, enemy->height});
        }
        for (int i = 0; i < enemy->hitPoints; ++i) {
            // Ticks are 12 pixels wide and 15 apart, and the last ends on the ship's centre line,
            // so more hit points extend the row to the left. A 128-pixel ship at x 1100 with 3 hit
            // points has ticks at 1122, 1137 and 1152.
            copyWhole(game, game.enemyPowerTickTexture,
                      SDL_Rect{enemy->x + shipWidth / 2 + 3 - 15 * enemy->hitPoints + 15 * i, enemy->y + shipHeight, 12, 34});
        }
    }
}

// The stride is the step between frames in the sheet, so frame 3 starts at 192 with a stride of 64
// and at 48 with 16.
void referenceShots(const Game& game, const List<Projectile>& shots, int frameStride)
{
    for (const auto& shot : shots) {
        copy(game, shot->texture, SDL_Rect{shot->frame * frameStride, 0, 64, 16},
             SDL_Rect{shot->x, shot->y, shot->width, shot->height});
    }
}

// When centred is set, left is ignored and the text is centred on x 640, the middle of a
// 1280-pixel width. The surface and texture are made and released within the call, so nothing is
// left for the caller to free.
void referenceText(const Game& game, TTF_Font* font, const char* text, bool centred, int left, int top)
{
    int width = 0;
    int height = 0;
    TTF_SizeText(font, text, &width, &height);
    if (centred) left = 640 - width / 2;
    SDL_Surface* surface = TTF_RenderText_Solid(font, text, game.textColor);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(game.renderer, surface);
    SDL_FreeSurface(surface);
    copyWhole(game, texture, SDL_Rect{left, top, width, height});
    SDL_DestroyTexture(texture);
}

void referenceHud(const Game& game)
{
    // A power of 0 or less draws no tick. The frame picture must follow the ticks to lie over
    // them.
    for (int i = 0; i < game.player->power; ++i) copyWhole(game, game.powerTickTexture, SDL_Rect{52 + 12 * i, 65, 9, 28});
    SDL_RenderCopy(game.renderer, game.hudTexture, nullptr, nullptr);
    char score[16];
    std::snprintf(score, sizeof score, "%d", game.score);
    referenceText(game, game.scoreFont, score, false, 1060, 70);
    if (game.player->power < 1) referenceText(game, game.promptFont, "PRESS SPACE TO RESTART!", true, 0, 300);
}

} // namespace

void drawReferenceLayers(const Game& game)
{
    referenceStars(game);
    referenceBackground(game);
    if (game.player->power > 0) referencePlayer(game);
    referenceEnemies(game);
    referenceShots(game, game.playerProjectiles, 64);
    referenceShots(game, game.enemyProjectiles, 16);
    for (const auto& explosion : game.explosions) {
        copy(game, explosion->texture, SDL_Rect{64 * explosion->frame, 0, 64, 64},
             SDL_Rect{explosion->x, explosion->y, 128, 128});
    }
    for (const auto& pack : game.ammoPacks) {
        copy(game, pack->texture, SDL_Rect{34 * pack->frame, 0, 34, 40}, SDL_Rect{pack->x, pack->y, pack->width, pack->height});
    }
    referenceHud(game);
    if (game.elapsedMs < 5000.0f) SDL_RenderCopy(game.renderer, game.startScreenTexture, nullptr, nullptr);
}

void drawReferenceScene(const Game& game, Drawing& drawing)
{
    drawFrame(drawing.pictures, [&] { drawReferenceLayers(game); });
}

namespace {

constexpr float kPlayMs = 10000.0f;

// The constructor takes no x, so it is set afterwards. The list owns the enemy through a pointer,
// so the returned reference outlasts later additions but not the enemy's removal.
Enemy& stageEnemy(Game& game, EnemyKind kind, int x, int y, int hitPoints, int frame)
{
    game.enemies.push_back(std::make_unique<Enemy>(game.enemyShipsTexture, game.enemyShipTrailTexture, kind, y, hitPoints));
    game.enemies.back()->x = x;
    game.enemies.back()->frame = frame;
    return *game.enemies.back();
}

void stageShot(Game& game, bool players, int x, int y, int frame)
{
    List<Projectile>& shots = players ? game.playerProjectiles : game.enemyProjectiles;
    shots.push_back(players ? std::make_unique<Projectile>(x, y, game.playerProjectileTexture, 40, 0, 128)
                            : std::make_unique<Projectile>(x, y, game.enemyProjectileTexture, -20, 0, 32));
    shots.back()->frame = frame;
}

void stagePack(Game& game, int x, int y, int frame)
{
    game.ammoPacks.push_back(std::make_unique<AmmoPack>(x, y, game.ammoPackTexture));
    game.ammoPacks.back()->frame = frame;
}

void stageExplosion(Game& game, int x, int y, int frame)
{
    spawnExplosion(game, x, y);
    game.explosions.back()->frame = frame;
}

} // namespace

void stageLightPlay(Game& game)
{
    game.elapsedMs = kPlayMs;
    game.score = 12340;
    Player& ship = *game.player;
    ship.x = 301;
    ship.y = 347;
    ship.frame = 2;
    ship.dx = 5.0f;
    ship.facing = PlayerFacing::Climbing;
    stageEnemy(game, EnemyKind::Patroller, 1100, 180, 3, 1);
    stageEnemy(game, EnemyKind::Weaver, 843, 455, 2, 3);
    stageEnemy(game, EnemyKind::Chaser, 1203, 301, 1, 0);
    for (int i = 0; i < 4; ++i) stageShot(game, true, 460 + 170 * i, 405 + (i % 2), i);
    for (int i = 0; i < 3; ++i) stageShot(game, false, 1050 - 210 * i, 240 + 60 * i, 3 - i);
    stageExplosion(game, 905, 413, 3);
    // Half out of the window, in a frame with partly transparent smoke.
    stageExplosion(game, 1190, 640, 6);
    stagePack(game, 655, 207, 1);
}

void stageHeavyPlay(Game& game)
{
    game.elapsedMs = kPlayMs;
    game.score = 1234560;
    game.player->power = 34;
    game.player->y = 300;
    constexpr EnemyKind kShipKinds[] = {EnemyKind::Patroller, EnemyKind::Weaver, EnemyKind::Chaser};
    for (int i = 0; i < 59; ++i) {
        // Ten enemies to a row, 100 pixels apart, with rows 90 apart. Kind and hit points both
        // follow i % 3, so patrollers get 3, weavers 4 and chasers 5.
        stageEnemy(game, kShipKinds[i % 3], 200 + (i % 10) * 100, 100 + (i / 10) * 90, 3 + i % 3, i % 4);
    }
    // More hit points than a composed row of ticks holds.
    stageEnemy(game, EnemyKind::Boss, 755, 240, 40, 2);
    for (int i = 0; i < 150; ++i) {
        // The multipliers and remainders scatter the shots without a random source, so each run
        // stages the same picture: i = 13 gives x 1261 % 1200 = 61 and y 80 + 481 = 561.
        stageShot(game, true, (i * 97) % 1200, 80 + (i * 37) % 600, i % 4);
        stageShot(game, false, (i * 89) % 1250, 60 + (i * 53) % 640, i % 4);
    }
    for (int i = 0; i < 60; ++i) stagePack(game, (i * 113) % 1200, 100 + (i * 71) % 540, i % 4);
    for (int i = 0; i < 30; ++i) stageExplosion(game, (i * 151) % 1150, 90 + (i * 43) % 500, i % 9);
}

void stageStartScreen(Game& game)
{
    stageLightPlay(game);
    // This must come after stageLightPlay, which sets the time to kPlayMs. Any value below 5000
    // brings the start-screen image up.
    game.elapsedMs = 1200.0f;
}

void stageDeadShip(Game& game)
{
    stageLightPlay(game);
    game.player->power = -1;
}

void placeScenery(Game& game, const SceneryState& state)
{
    // Starting from the initial placement makes scrollTicks an absolute count, so repeated calls
    // do not add up. Offsets and planet are written after the scrolling so that the given values
    // stand.
    placeBackgroundLayers(game.backgroundLayers);
    for (int tick = 0; tick < state.scrollTicks; ++tick) scrollBackground(game);
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) layerAt(game, layer).offsetY = state.offsetY[layer];
    game.planetX = state.planetX;
}

void advanceScene(Game& game, Drawing& drawing, const SceneryState& scenery)
{
    if (inStartScreen(game)) {
        // The scenery changes only in play: the start screen's picture is
        // composed anew when it begins again.
        const float elapsedMs = game.elapsedMs;
        // One frame is drawn with the clock moved to the end of the start screen, so the drawing
        // sees play between two start screens. The real time must be restored only after that
        // draw.
        game.elapsedMs = kStartScreenMs;
        drawScene(game, drawing);
        placeScenery(game, scenery);
        game.elapsedMs = elapsedMs;
        return;
    }
    placeScenery(game, scenery);
    for (int frame = 0; frame < 3; ++frame) {
        // A period has to be exceeded, not just reached, before a sprite changes frame, hence the
        // extra millisecond. Surplus time is dropped, so three separate updates are needed to
        // advance three frames; one long update would advance one.
        game.frameDeltaMs = kAnimationFrameMs + 1.0f;
        updatePlayPhase(game);
    }
}

#include "app/frame_step.h"

#include "app/input.h"
#include "core/clock.h"
#include "game/game.h"
#include "game/phase.h"
#include "gameplay/ammo_pack.h"
#include "gameplay/collisions.h"
#include "gameplay/enemy_pass.h"
#include "gameplay/explosion.h"
#include "gameplay/projectile.h"
#include "gameplay/wave.h"
#include "presentation/background.h"
#include "presentation/enemy_drawing.h"
#include "presentation/hud.h"
#include "presentation/ship_drawing.h"
#include "presentation/stars.h"
#include "render/drawing.h"
#include "presentation/shot_drawing.h"
#include "presentation/explosion_drawing.h"
#include "presentation/ammo_pack_drawing.h"
#include "gameplay/star_field.h"
#include "gameplay/background_scroll.h"

namespace {

constexpr float kScoringPeriodMs = 33.0f;
constexpr int kScoringPoints = 10;
constexpr float kBackgroundScrollPeriodMs = 16.0f;

constexpr float kLeftStep = -10.0f;
constexpr float kRightStep = 5.0f;
// With no horizontal key the ship drifts back, one pixel a tick after truncation.
constexpr float kDriftStep = -1.0f + 0.2f;
constexpr float kUpStep = -10.0f;
constexpr float kDownStep = 10.0f;

void measureFrame(Game& game)
{
    game.previousTicks = game.currentTicks;
    game.currentTicks = theClock.ticksMs();
    // Unsigned difference: right across the counter's wrap after 49.7 days.
    game.frameDeltaMs = static_cast<float>(game.currentTicks - game.previousTicks);
    game.elapsedMs += game.frameDeltaMs;
}

// A power of exactly 0 means the ship was lost last frame; two hits that take
// it past 0 have each played their own effects already.
void playDeathEffects(Game& game)
{
    Player& ship = *game.player;
    if (ship.power != 0) return;
    ship.power = -1;
    showShipHit(game);
}

void runScoringClock(Game& game)
{
    game.scoreTimer += game.frameDeltaMs;
    if (game.scoreTimer >= kScoringPeriodMs) {
        game.score += kScoringPoints;
        game.scoreTimer = 0.0f;
    }
}

void runBackgroundScrollTimer(Game& game)
{
    game.backgroundScrollTimer += game.frameDeltaMs;
    if (game.backgroundScrollTimer > kBackgroundScrollPeriodMs) scrollBackground(game);
}

}  // namespace

void updatePlayPhase(Game& game)
{
    const float ms = game.frameDeltaMs;
    runScoringClock(game);
    runBackgroundScrollTimer(game);
    updateStars(game, ms);
    spawnEnemies(game, ms);
    updateEnemies(game, ms);
    updateAmmoPacks(game, ms);
    updateExplosions(game, ms);
    // The frame that sees the request still runs to its end, drawing included.
    if (game.quitRequested) game.running = false;
    const Steering steering = steerFromHeldKeys(game);
    shiftBackground(game);
    if (game.player->alive()) game.player->update(ms, steering.horizontalStep, steering.verticalStep);
    fireShot(game);
    moveProjectiles(game, ms);
    resolveCollisions(game);
}

namespace {

// Every drawing layer between the clear and the present, back to front.
void drawEveryPass(const Game& game, const Drawing& drawing)
{
    drawStars(game, drawing);
    drawBackground(game, drawing);
    if (game.player->alive()) drawPlayer(game, drawing);
    drawEnemies(game, drawing);
    drawProjectiles(game, drawing);
    drawExplosions(game, drawing);
    drawAmmoPacks(game, drawing);
    drawHud(game, drawing);
    if (inStartScreen(game)) SDL_RenderCopy(game.renderer, game.startScreenTexture, nullptr, nullptr);
}

} // namespace

// Nothing moves during the start screen: its scene is composed once as it
// begins, after start-up or a restart, and then shown whole every frame.
void drawScene(const Game& game, Drawing& drawing)
{
    drawSceneFrame(drawing.pictures, inStartScreen(game), [&] { drawEveryPass(game, drawing); });
}

Steering steerFromHeldKeys(const Game& game)
{
    Steering steering{kDriftStep, 0.0f};
    if (game.leftHeld) {
        steering.horizontalStep = kLeftStep;
    } else if (game.rightHeld) {
        steering.horizontalStep = kRightStep;
    }
    if (game.upHeld) {
        steering.verticalStep = kUpStep;
    } else if (game.downHeld) {
        steering.verticalStep = kDownStep;
    }
    return steering;
}

void advanceFrame(Game& game)
{
    measureFrame(game);
    playDeathEffects(game);
    pollInput(game);
    if (!inStartScreen(game)) updatePlayPhase(game);
}

void drawFrame(Game& game, Drawing& drawing)
{
    // A device reset is heard between frames; the next frame has it behind it.
    if (drawing.pictures.lost) remakeTextures(game, drawing);
    drawScene(game, drawing);
}

void stepFrame(Game& game, Drawing& drawing)
{
    advanceFrame(game);
    drawFrame(game, drawing);
}

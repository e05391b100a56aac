#include "gameplay/enemy.h"

#include "game/game.h"
#include "game/world.h"

namespace {

constexpr int kTrailOffsetX = 94;

constexpr float kFireIntervalMs = 800.0f;

constexpr int kPatrolStopX = 1100;
constexpr float kPatrolStartAgeMs = 1000.0f;
constexpr float kPatrolEndAgeMs = 5000.0f;
constexpr float kPatrollerEntrySpeed = 4.0f;
constexpr float kPatrollerPatrolSpeed = 4.0f;
constexpr int kPatrollerTopTurn = 128;
constexpr int kPatrollerBottomTurn = 600;

constexpr float kWeaverVerticalSpeed = 4.0f;
constexpr double kWeaveRampStep = 0.2;
constexpr int kWeaverTopGuard = 128;
constexpr int kWeaverBottomGuard = 600;

constexpr int kChaseDeadBand = 10;
constexpr float kChaserClimbSpeed = 3.0f;

constexpr int kBossStopX = 758;
constexpr float kBossEntrySpeed = 5.0f;
constexpr float kBossPatrolSpeed = 6.0f;
constexpr int kBossTopTurn = 128;
constexpr int kBossBottomTurn = 450;

constexpr int kTickWidth = 12;
constexpr int kTickHeight = 34;
constexpr int kTickSpacing = 15;
constexpr int kTickRowOffset = 3;
// Hit points grow with the wave number; longer gauges are drawn tick by tick.
constexpr int kTickRowCapacity = 32;

bool isBoss(const Enemy& enemy) { return enemy.kind == EnemyKind::Boss; }

void tickFireTimer(Enemy& enemy)
{
    if (enemy.fireTimer > kFireIntervalMs) {
        enemy.fireTimer = 0.0f;
        enemy.readyToFire = true;
    }
}

// The patrol turns at a bound, but this tick's step still carries the ship one
// step past it.
void patrol(Enemy& enemy, float speed, int topTurn, int bottomTurn)
{
    if (enemy.movingUp) {
        enemy.dy = -speed;
        if (enemy.y <= topTurn) {
            enemy.movingUp = false;
            enemy.movingDown = true;
        }
    } else if (enemy.movingDown) {
        enemy.dy = speed;
        if (enemy.y >= bottomTurn) {
            enemy.movingUp = true;
            enemy.movingDown = false;
        }
    }
}

void flyPatroller(Enemy& enemy)
{
    if (enemy.x > kPatrolStopX) {
        enemy.dx = -kPatrollerEntrySpeed;
    } else if (enemy.age > kPatrolStartAgeMs && enemy.age < kPatrolEndAgeMs) {
        tickFireTimer(enemy);
        patrol(enemy, kPatrollerPatrolSpeed, kPatrollerTopTurn, kPatrollerBottomTurn);
    } else if (enemy.age > kPatrolEndAgeMs) {
        enemy.dx = -static_cast<float>(enemy.exitSpeed);
    }
    // Otherwise it waits at the stop line (or stands still for the one tick at
    // exactly the end of its patrol).
}

void flyWeaver(Enemy& enemy)
{
    enemy.dx = -static_cast<float>(enemy.weaveSpeed);
    if (enemy.age > enemy.weavePeriod) {
        enemy.weaveRamp = 0.0f;
        enemy.weaveUp = !enemy.weaveUp;
        enemy.weavePeriod *= 2.0f;
    }
    const float speed = kWeaverVerticalSpeed - enemy.weaveRamp;
    enemy.dy = enemy.weaveUp ? -speed : speed;
    // The ramp grows in double precision and is stored back as a float, so
    // after 20 ticks it lies a little above 4 rather than exactly on it.
    enemy.weaveRamp = static_cast<float>(static_cast<double>(enemy.weaveRamp) + kWeaveRampStep);
    // The guard looks only at the edge the flag names, whatever the step's sign.
    if (enemy.weaveUp && enemy.y <= kWeaverTopGuard) enemy.dy = 0.0f;
    if (!enemy.weaveUp && enemy.y >= kWeaverBottomGuard) enemy.dy = 0.0f;
}

void flyChaser(Enemy& enemy, int playerX, int playerY)
{
    enemy.dx = -static_cast<float>(enemy.chaseSpeed);
    if (enemy.x <= playerX) return;
    if (enemy.y > playerY + kChaseDeadBand) {
        enemy.dy = -kChaserClimbSpeed;
    } else if (enemy.y < playerY - kChaseDeadBand) {
        enemy.dy = kChaserClimbSpeed;
    }
}

void flyBoss(Enemy& enemy)
{
    if (enemy.x > kBossStopX) {
        enemy.dx = -kBossEntrySpeed;
        return;
    }
    tickFireTimer(enemy);
    enemy.dx = 0.0f;
    patrol(enemy, kBossPatrolSpeed, kBossTopTurn, kBossBottomTurn);
}

} // namespace

Enemy::Enemy(SDL_Texture* shipsTexture, SDL_Texture* shipTrailTexture, EnemyKind enemyKind, int top,
             int startHitPoints)
    : kind(enemyKind), texture(shipsTexture), trailTexture(shipTrailTexture), y(top),
      width(enemyKind == EnemyKind::Boss ? kBossWidth : kEnemySize),
      height(enemyKind == EnemyKind::Boss ? kBossHeight : kEnemySize), hitPoints(startHitPoints)
{
}

void Enemy::update(float frameMs, int playerX, int playerY)
{
    age += frameMs;
    moveTimer += frameMs;
    animTimer += frameMs;
    fireTimer += frameMs;

    stepAnimation(animTimer, frame, kEnemyTrailFrames);
    if (!takePeriod(moveTimer, kMovementTickMs)) return;

    dx = 0.0f;
    dy = 0.0f;
    // Leaving on the left counts as a defeat: the enemy pass retires it with
    // its score and its pickup like any other.
    if (x < -width) defeated = true;

    switch (kind) {
    case EnemyKind::Patroller: flyPatroller(*this); break;
    case EnemyKind::Weaver: flyWeaver(*this); break;
    case EnemyKind::Chaser: flyChaser(*this, playerX, playerY); break;
    case EnemyKind::Boss: flyBoss(*this); break;
    }

    // Float steps meet integer positions by truncation toward zero, so a
    // fractional climb moves one pixel further than the same dive.
    x = static_cast<int>(static_cast<float>(x) + dx);
    y = static_cast<int>(static_cast<float>(y) + dy);
}

void drawEnemies(const Game& game)
{
    for (const auto& enemyPtr : game.enemies) {
        const Enemy& enemy = *enemyPtr;
        const SDL_Rect trailSource{kEnemyTrailCell * enemy.frame, 0, kEnemyTrailCell, kEnemyTrailCell};
        const SDL_Rect trailDestination{enemy.x + kTrailOffsetX, enemy.y, enemy.width, enemy.height};
        copyCell(game.renderer, enemy.trailTexture, game.ink.enemyShipTrail, enemy.frame, 0, trailSource,
                 trailDestination);

        SDL_Rect shipDestination{enemy.x, enemy.y, enemy.width, enemy.height};
        if (isBoss(enemy)) {
            shipDestination.w = kBossWidth;
            shipDestination.h = kBossHeight;
            copyImage(game.renderer, game.bossTexture, game.ink.boss, shipDestination);
        } else {
            const int row = static_cast<int>(enemy.kind);
            const SDL_Rect shipSource{0, kEnemySize * row, enemy.width, enemy.height};
            copyCell(game.renderer, enemy.texture, game.ink.enemyShips, 0, row, shipSource, shipDestination);
        }

        // The row of ticks ends on the ship's vertical centre line.
        drawTickRow(game.renderer, game.ink.enemyPowerTicks, game.enemyPowerTickTexture, game.ink.enemyPowerTick,
                    enemy.x + shipDestination.w / 2 + kTickRowOffset - kTickSpacing * enemy.hitPoints,
                    enemy.y + shipDestination.h, enemy.hitPoints, kTickWidth, kTickHeight, kTickSpacing);
    }
}

TickRow composeEnemyTickRow(SDL_Renderer* renderer, SDL_Texture* tick)
{
    return composeTickRow(renderer, tick, kTickWidth, kTickHeight, kTickSpacing, kTickRowCapacity);
}

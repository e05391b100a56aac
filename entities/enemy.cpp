#include "entities/enemy.h"

#include "core/pacing.h"

namespace {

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

#include "entities/enemy.h"

#include "core/pacing.h"

namespace {

constexpr float kFireIntervalMs = 800.0f;

constexpr float kPatrolStartAgeMs = 1000.0f;
constexpr float kPatrolEndAgeMs = 5000.0f;
constexpr double kWeaveRampStep = 0.2;
constexpr int kChaseDeadBand = 10;

void tickFireTimer(Enemy& enemy)
{
    if (enemy.fireTimer > kFireIntervalMs) {
        enemy.fireTimer = 0.0f;
        enemy.readyToFire = true;
    }
}

// The patrol turns at a bound, but this tick's step still carries the ship one
// step past it.
void patrol(Enemy& enemy, const EnemyKindNumbers& kind)
{
    if (enemy.movingUp) {
        enemy.dy = -kind.patrolSpeed;
        if (enemy.y <= kind.topTurn) {
            enemy.movingUp = false;
            enemy.movingDown = true;
        }
    } else if (enemy.movingDown) {
        enemy.dy = kind.patrolSpeed;
        if (enemy.y >= kind.bottomTurn) {
            enemy.movingUp = true;
            enemy.movingDown = false;
        }
    }
}

void flyPatroller(Enemy& enemy, const EnemyKindNumbers& kind)
{
    if (enemy.x > kind.stopX) {
        enemy.dx = -kind.entrySpeed;
    } else if (enemy.age > kPatrolStartAgeMs && enemy.age < kPatrolEndAgeMs) {
        tickFireTimer(enemy);
        patrol(enemy, kind);
    } else if (enemy.age > kPatrolEndAgeMs) {
        enemy.dx = -kind.exitSpeed;
    }
    // Otherwise it waits at the stop line (or stands still for the one tick at
    // exactly the end of its patrol).
}

void flyWeaver(Enemy& enemy, const EnemyKindNumbers& kind)
{
    enemy.dx = -kind.entrySpeed;
    if (enemy.age > enemy.weavePeriod) {
        enemy.weaveRamp = 0.0f;
        enemy.weaveUp = !enemy.weaveUp;
        enemy.weavePeriod *= 2.0f;
    }
    const float speed = kind.patrolSpeed - enemy.weaveRamp;
    enemy.dy = enemy.weaveUp ? -speed : speed;
    // The ramp grows in double precision and is stored back as a float, so
    // after 20 ticks it lies a little above 4 rather than exactly on it.
    enemy.weaveRamp = static_cast<float>(static_cast<double>(enemy.weaveRamp) + kWeaveRampStep);
    // The guard looks only at the edge the flag names, whatever the step's sign.
    if (enemy.weaveUp && enemy.y <= kind.topTurn) enemy.dy = 0.0f;
    if (!enemy.weaveUp && enemy.y >= kind.bottomTurn) enemy.dy = 0.0f;
}

void flyChaser(Enemy& enemy, const EnemyKindNumbers& kind, int playerX, int playerY)
{
    enemy.dx = -kind.entrySpeed;
    if (enemy.x <= playerX) return;
    if (enemy.y > playerY + kChaseDeadBand) {
        enemy.dy = -kind.patrolSpeed;
    } else if (enemy.y < playerY - kChaseDeadBand) {
        enemy.dy = kind.patrolSpeed;
    }
}

void flyBoss(Enemy& enemy, const EnemyKindNumbers& kind)
{
    if (enemy.x > kind.stopX) {
        enemy.dx = -kind.entrySpeed;
        return;
    }
    tickFireTimer(enemy);
    enemy.dx = 0.0f;
    patrol(enemy, kind);
}

} // namespace

Enemy::Enemy(SDL_Texture* shipsTexture, SDL_Texture* shipTrailTexture, EnemyKind enemyKind, int top,
             int startHitPoints)
    : kind(enemyKind), texture(shipsTexture), trailTexture(shipTrailTexture), y(top),
      width(numbersOf(enemyKind).width), height(numbersOf(enemyKind).height), hitPoints(startHitPoints)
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

    const EnemyKindNumbers& numbers = numbersOf(kind);
    switch (kind) {
    case EnemyKind::Patroller: flyPatroller(*this, numbers); break;
    case EnemyKind::Weaver: flyWeaver(*this, numbers); break;
    case EnemyKind::Chaser: flyChaser(*this, numbers, playerX, playerY); break;
    case EnemyKind::Boss: flyBoss(*this, numbers); break;
    }

    // Float steps meet integer positions by truncation toward zero, so a
    // fractional climb moves one pixel further than the same dive.
    x = static_cast<int>(static_cast<float>(x) + dx);
    y = static_cast<int>(static_cast<float>(y) + dy);
}

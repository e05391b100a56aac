#pragma once

#include "core/picture_size.h"
#include "entities/sheet_layout.h"

#include <SDL.h>

#include <cstdint>

enum class EnemyKind : std::int32_t { Patroller = 0, Weaver = 1, Chaser = 2, Boss = 3 };

// Enemies enter just outside the right edge of the window.
inline constexpr int kEnemyStartX = kPictureWidth;
inline constexpr int kEnemySize = 128;

// A volley holds at most this many shots.
inline constexpr int kMostVolleyShots = 3;

// What sets each kind apart. Speeds are pixels a movement tick: leftward on
// the way in (as far as the stop line, for the kinds that stop) and, for the
// patroller, on the way out after its patrol; up or down on the patrol,
// turning at its two rows (a weaver's weave, held past those rows, and a
// chaser's climb toward the ship). 0 where a kind has no such number.
struct EnemyKindNumbers {
    EnemyKind kind;
    // Its ship's row in the enemy ships sheet; kOwnImage for a kind drawn
    // from an image of its own.
    int sheetRow;
    int width;
    int height;
    float entrySpeed;
    int stopX;
    float patrolSpeed;
    int topTurn;
    int bottomTurn;
    float exitSpeed;
    // The vertical steps of the shots of one volley, fired from the middle
    // of the ship's left edge.
    int volleyShots;
    int volley[kMostVolleyShots];
    int score;
};

inline constexpr int kOwnImage = -1;

// A row per kind, in the order of EnemyKind.
inline constexpr EnemyKindNumbers kEnemyKinds[] = {
    // kind            sheet row  width       height    entry  stop patrol top bottom exit volley (shots, steps) score
    {EnemyKind::Patroller, 0, kEnemySize, kEnemySize,  4.0f, 1100, 4.0f, 128, 600, 4.0f, 1, {0, 0, 0},      250},
    {EnemyKind::Weaver,    1, kEnemySize, kEnemySize,  3.0f,    0, 4.0f, 128, 600, 0.0f, 1, {0, 0, 0},      250},
    {EnemyKind::Chaser,    2, kEnemySize, kEnemySize,  6.0f,    0, 3.0f,   0,   0, 0.0f, 1, {0, 0, 0},      250},
    {EnemyKind::Boss, kOwnImage,     512,        256,  5.0f,  758, 6.0f, 128, 450, 0.0f, 3, {-10, 10, 0}, 1000},
};

// Whether `kind` is one of the kinds. The switch names every kind, so the
// compiler's switch check (an error in CI) points here when one is added.
constexpr bool isEnemyKind(EnemyKind kind)
{
    switch (kind) {
    case EnemyKind::Patroller:
    case EnemyKind::Weaver:
    case EnemyKind::Chaser:
    case EnemyKind::Boss: return true;
    }
    return false;
}

constexpr bool rowsFollowTheKinds()
{
    int index = 0;
    for (const EnemyKindNumbers& row : kEnemyKinds) {
        if (row.kind != static_cast<EnemyKind>(index++)) return false;
    }
    return !isEnemyKind(static_cast<EnemyKind>(index));
}
static_assert(rowsFollowTheKinds(), "kEnemyKinds holds one row per EnemyKind, in the enum's order");

inline const EnemyKindNumbers& numbersOf(EnemyKind kind) { return kEnemyKinds[static_cast<int>(kind)]; }

// How many rows the enemy ships sheet holds: one for each kind drawn from it,
// each on a row of its own.
constexpr int countSheetRows()
{
    int rows = 0;
    for (const EnemyKindNumbers& row : kEnemyKinds) {
        if (row.sheetRow != kOwnImage) ++rows;
    }
    return rows;
}

constexpr bool sheetRowsAreDistinctAndDense()
{
    for (const EnemyKindNumbers& row : kEnemyKinds) {
        if (row.sheetRow == kOwnImage) continue;
        if (row.sheetRow < 0 || row.sheetRow >= countSheetRows()) return false;
        for (const EnemyKindNumbers& other : kEnemyKinds) {
            if (&other != &row && other.sheetRow == row.sheetRow) return false;
        }
    }
    return true;
}
static_assert(sheetRowsAreDistinctAndDense(), "each kind drawn from the enemy ships sheet has a row of its own");

// The sheets as the drawing reads them: one ship a row, and a trail four
// frames wide.
inline constexpr int kEnemyShipKinds = countSheetRows();
inline constexpr int kEnemyTrailCell = 64;
inline constexpr int kEnemyTrailFrames = 4;
inline constexpr SheetLayout kEnemyShipsSheet{kEnemySize, kEnemySize, kEnemySize, kEnemySize, 1, kEnemyShipKinds};
inline constexpr SheetLayout kEnemyTrailSheet{kEnemyTrailCell, kEnemyTrailCell, kEnemyTrailCell, kEnemyTrailCell,
                                              kEnemyTrailFrames, 1};
// The trail is drawn ship-sized, starting this far right of the ship.
inline constexpr int kEnemyTrailOffsetX = 94;

// The gauge under each enemy: one tick a hit point, in a row that ends just
// right of the ship's vertical centre line.
inline constexpr int kEnemyTickWidth = 12;
inline constexpr int kEnemyTickHeight = 34;
inline constexpr int kEnemyTickSpacing = 15;
inline constexpr int kEnemyTickRowOffset = 3;
// Hit points grow with the wave number; longer gauges are drawn tick by tick.
inline constexpr int kEnemyTickRowCapacity = 32;

struct Enemy {
    EnemyKind kind;
    SDL_Texture* texture;
    SDL_Texture* trailTexture;
    int x = kEnemyStartX;
    int y;
    int width = kEnemySize;
    int height = kEnemySize;
    float dx = 0.0f;
    float dy = 0.0f;
    int hitPoints;
    float moveTimer = 0.0f;
    float animTimer = 0.0f;
    float fireTimer = 0.0f;
    float age = 0.0f;
    bool movingUp = false;
    bool movingDown = true;
    bool weaveUp = true;
    float weavePeriod = 1000.0f;
    float weaveRamp = 0.0f;
    bool defeated = false;
    bool readyToFire = false;
    int frame = 0;

    Enemy(SDL_Texture* shipsTexture, SDL_Texture* shipTrailTexture, EnemyKind enemyKind, int top, int startHitPoints);

    // Timers, animation and at most one movement tick of the kind's flight.
    void update(float frameMs, int playerX, int playerY);
};

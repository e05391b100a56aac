#pragma once

#include "entities/sheet_layout.h"

#include <SDL.h>

enum class PlayerFacing : int { Level = 0, Climbing = 1, Diving = 2 };

inline constexpr int kPlayerStartX = 100;
inline constexpr int kPlayerStartY = 200;
inline constexpr int kPlayerSize = 128;
inline constexpr int kPlayerStartPower = 10;
// Power is ammunition and life at once; the ship never carries more than this.
inline constexpr int kMaxPower = 34;

// The ship's movement bounds, tested before each move.
inline constexpr int kShipLeftBound = 20;
inline constexpr int kShipRightBound = 1260;
inline constexpr int kShipTopBound = 128;
inline constexpr int kShipBottomBound = 700;

// The sheets as the drawing reads them: the ship stacked Climbing, Level,
// Diving; the trail four frames wide, its rows the same three tilts and then
// the three again for a ship pushed right.
inline constexpr int kShipTrailCell = 64;
inline constexpr int kShipTrailFrames = 4;
inline constexpr int kShipTilts = 3;
inline constexpr SheetLayout kShipSheet{kPlayerSize, kPlayerSize, kPlayerSize, kPlayerSize, 1, kShipTilts};
inline constexpr SheetLayout kShipTrailSheet{kShipTrailCell, kShipTrailCell, kShipTrailCell, kShipTrailCell,
                                             kShipTrailFrames, 2 * kShipTilts};
// The trail is drawn ship-sized, starting this far left of the ship.
inline constexpr int kShipTrailOffsetX = 90;

struct Player {
    SDL_Texture* texture = nullptr;
    SDL_Texture* trailTexture = nullptr;
    int x = kPlayerStartX;
    int y = kPlayerStartY;
    int width = kPlayerSize;
    int height = kPlayerSize;
    float dx = 0.0f;
    int power = kPlayerStartPower;
    float moveTimer = 0.0f;
    float animTimer = 0.0f;
    PlayerFacing facing = PlayerFacing::Level;
    int frame = 0;

    Player(SDL_Texture* shipTexture, SDL_Texture* shipTrailTexture);

    bool alive() const { return power > 0; }
    // One animation step and at most one movement tick, whatever the frame time.
    void update(float frameMs, float horizontalStep, float verticalStep);
};

// Holds power to its cap after every change.
void capPower(Player& player);

// The row of both sheets that shows a tilt: Climbing, Level, Diving from the
// top; rows 3 to 5 of the trail sheet repeat them for a ship pushed right.
int shipSheetRow(PlayerFacing facing);
int shipTrailSheetRow(const Player& player);

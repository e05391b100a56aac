#include "tests/test_support.h"

#include "app/frame_step.h"
#include "core/picture_size.h"
#include "game/phase.h"
#include "gameplay/explosion.h"
#include "presentation/hud.h"

#include <gtest/gtest.h>

// A whole frame's drawing, layer over layer: each thing drawn as one solid
// colour, overlapping its neighbours, and read back from a software canvas.

namespace {

// The renderer clears to its draw colour, left at transparent black.
constexpr Uint32 kCleared = 0x00000000;
constexpr Uint32 kShipColour = 0x2040a0ff;
constexpr Uint32 kEnemyColour = 0xa02040ff;
constexpr Uint32 kExplosionColour = 0xe0a020ff;
constexpr Uint32 kPackColour = 0x20c060ff;
constexpr Uint32 kTickColour = 0x60e0e0ff;
constexpr Uint32 kStartColour = 0x806040ff;

struct Probe {
    const char* what;
    int x;
    int y;
    Uint32 colour;
};

// The ship at (100, 200), an enemy over its right half, an explosion over the
// enemy's, a pack over the explosion's; and under the row of power ticks a
// second enemy with a second pack over its left part.
struct FrameFixture {
    SoftwareCanvas canvas;
    HeadlessGame headless{1000, canvas.renderer};
    Game& game = *headless.game;

    FrameFixture()
    {
        SDL_Renderer* renderer = canvas.renderer;
        game.player->texture = makeSolidTexture(renderer, kPlayerSize, 3 * kPlayerSize, kShipColour);
        game.enemyShipsTexture = makeSolidTexture(renderer, kEnemySize, 3 * kEnemySize, kEnemyColour);
        game.explosionTexture = makeSolidTexture(renderer, kExplosionCell * kExplosionCells, kExplosionCell,
                                                 kExplosionColour);
        game.ammoPackTexture = makeSolidTexture(renderer, kAmmoPackCellWidth * kAmmoPackFrames, kAmmoPackCellHeight,
                                                kPackColour);
        game.powerTickTexture = makeSolidTexture(renderer, kTickWidth, kTickHeight, kTickColour);
        game.startScreenTexture = makeSolidTexture(renderer, kPictureWidth, kPictureHeight, kStartColour);
        addEnemy(game, EnemyKind::Patroller, 164, 200, 0);
        spawnExplosion(game, 196, 200);
        addAmmoPack(game, 260, 200);
        addEnemy(game, EnemyKind::Patroller, 60, 40, 0);
        addAmmoPack(game, 20, 50);
        game.elapsedMs = kStartScreenMs;
    }
    ~FrameFixture()
    {
        for (SDL_Texture* texture : {game.player->texture, game.enemyShipsTexture, game.explosionTexture,
                                     game.ammoPackTexture, game.powerTickTexture, game.startScreenTexture}) {
            SDL_DestroyTexture(texture);
        }
    }

    void expectShown(const std::vector<Probe>& probes)
    {
        drawScene(game, headless.drawing);
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.what);
            EXPECT_EQ(canvas.pixelAt(probe.x, probe.y), probe.colour);
        }
    }
};

TEST(FrameOrder, LaterLayersCoverEarlierOnes)
{
    FrameFixture fixture;
    fixture.expectShown({
        {"the ship", 110, 210, kShipColour},
        {"an enemy over the ship", 170, 210, kEnemyColour},
        {"an explosion over the enemy", 200, 210, kExplosionColour},
        {"a pack over the explosion", 270, 210, kPackColour},
        // Ticks 0 and 8 of the ten, and the gaps after them.
        {"a power tick over a pack", kTickLeft + 1, kTickTop + 5, kTickColour},
        {"that pack over an enemy", kTickLeft + kTickWidth + 1, kTickTop + 5, kPackColour},
        {"a power tick over an enemy", kTickLeft + 8 * kTickSpacing + 1, kTickTop + 5, kTickColour},
        {"that enemy", kTickLeft + 8 * kTickSpacing + kTickWidth + 1, kTickTop + 5, kEnemyColour},
        {"open space", 900, 600, kCleared},
    });
}

TEST(FrameOrder, ALostShipIsNotDrawn)
{
    struct Row {
        int power;
        Uint32 shown;
    };
    const Row rows[] = {{1, kShipColour}, {0, kCleared}, {-1, kCleared}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.power);
        FrameFixture fixture;
        fixture.game.player->power = row.power;
        fixture.expectShown({{"where the ship stands", 110, 210, row.shown}});
    }
}

TEST(FrameOrder, TheStartScreenCoversEverything)
{
    FrameFixture fixture;
    fixture.game.elapsedMs = kStartScreenMs - 1.0f;
    fixture.expectShown({
        {"the ship", 110, 210, kStartColour},
        {"the pack", 270, 210, kStartColour},
        {"a power tick", kTickLeft + 1, kTickTop + 5, kStartColour},
        {"open space", 900, 600, kStartColour},
    });
}

} // namespace

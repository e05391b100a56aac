#include "gameplay/ammo_pack.h"
#include "gameplay/explosion.h"
#include "presentation/explosion_drawing.h"
#include "presentation/ammo_pack_drawing.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Placement {
    int x;
    int y;
    int frame;
};

// One animated sheet: how its test sheet is cut, where the game keeps it,
// how one sprite is placed on it, and the size each cell is drawn at.
struct SheetRow {
    const char* name;
    int cells;
    int cellWidth;
    int cellHeight;
    SDL_Texture* Game::*texture;
    void (*place)(Game&, const Placement&);
    void (*draw)(const Game&, const Drawing&);
    int drawnWidth;
    int drawnHeight;
    std::vector<Placement> placements;
};

void placeAmmoPack(Game& game, const Placement& at) { addAmmoPack(game, at.x, at.y).frame = at.frame; }

void placeExplosion(Game& game, const Placement& at)
{
    spawnExplosion(game, at.x, at.y);
    game.explosions.back()->frame = at.frame;
}

// Each sprite shows its current cell at twice the cell's size with its
// top-left corner where it was placed; an explosion covers a ship-sized square.
TEST(SpriteSheetDraw, EachSpriteShowsItsFrameAtTwiceTheCellSize)
{
    const SheetRow rows[] = {
        {"ammo pack", kAmmoPackFrames, kAmmoPackCellWidth, kAmmoPackCellHeight, &Game::ammoPackTexture, placeAmmoPack,
         drawAmmoPacks, kAmmoPackWidth, kAmmoPackHeight, {{100, 300, 0}, {300, 300, 1}, {500, 300, 2}, {700, 300, 3}}},
        {"explosion", kExplosionCells, kExplosionCell, kExplosionCell, &Game::explosionTexture, placeExplosion,
         drawExplosions, kExplosionDrawnSize, kExplosionDrawnSize, {{100, 200, 0}, {400, 250, 3}, {700, 300, 8}}},
    };
    for (const SheetRow& row : rows) {
        SCOPED_TRACE(row.name);
        SoftwareCanvas canvas;
        HeadlessGame headless(1000, canvas.renderer);
        Game& game = *headless.game;
        game.*row.texture = makeCellSheet(canvas.renderer, row.cells, 1, row.cellWidth, row.cellHeight);
        for (const Placement& at : row.placements) row.place(game, at);
        row.draw(game, headless.drawing);
        for (const Placement& at : row.placements) {
            SCOPED_TRACE(testing::Message() << "frame " << at.frame);
            expectCellCovers(canvas, SDL_Rect{at.x, at.y, row.drawnWidth, row.drawnHeight}, at.frame);
        }
        SDL_DestroyTexture(game.*row.texture);
    }
}

// A cell outside its sheet is a caller's mistake: a debug build stops at it,
// and any other draws nothing at all, not a neighbour's cell or a sliver of
// the image's edge.
TEST(SpriteSheetDraw, ACellOutsideItsSheetIsRefused)
{
    constexpr int kColumns = 3;
    constexpr int kRows = 2;
    constexpr int kCell = 16;
    const SDL_Point outside[] = {{-1, 0}, {kColumns, 0}, {0, -1}, {0, kRows}, {kColumns, kRows}, {-1, -1}};
    SoftwareCanvas canvas;
    // The image holds a column and a row more than the layout gives it, as a
    // sheet does whose layout forgot a kind: those cells are outside too.
    SDL_Texture* sheet = makeCellSheet(canvas.renderer, kColumns + 1, kRows + 1, kCell, kCell);
    SheetInk ink;
    ink.layout = SheetLayout{kCell, kCell, kCell, kCell, kColumns, kRows};
    const SDL_Rect place{100, 100, 2 * kCell, 2 * kCell};
    // The last cell inside draws, so the refusals below are not a blank sheet's.
    drawCell(canvas.renderer, sheet, ink, kColumns - 1, kRows - 1, place);
    EXPECT_EQ(cellShownAt(canvas, place.x, place.y).x, kColumns - 1);
    for (const SDL_Point& cell : outside) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.x << ", " << cell.y);
        SDL_RenderClear(canvas.renderer);
        EXPECT_DEBUG_DEATH(drawCell(canvas.renderer, sheet, ink, cell.x, cell.y, place), "outside its sheet");
        for (int y = place.y - 1; y <= place.y + place.h; ++y) {
            for (int x = place.x - 1; x <= place.x + place.w; ++x) ASSERT_EQ(cellShownAt(canvas, x, y).x, -1);
        }
    }
    SDL_DestroyTexture(sheet);
}

} // namespace

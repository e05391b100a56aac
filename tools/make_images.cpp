// Draws every picture of the game and writes them as PNG files, together
// with a contact sheet for review. Usage: make_images <AssetsDir> <sheet.png>,
// run from the repository root (the start screen is lettered with our font
// from Fonts/).
//
// Everything is drawn at a low "art" resolution on palette canvases and then
// enlarged by whole factors, so every picture shares one small palette and
// one crisp pixel grid (one art pixel is two window pixels in the game).
// Nothing depends on the clock or on std::rand: the output is the same on
// every run.

#include "game/assets.h"
#include "images/drawing.h"
#include "images/effects.h"
#include "images/lettering.h"
#include "images/projectiles.h"
#include "images/scenery.h"
#include "images/screens.h"
#include "images/ships.h"
#include "images/writers.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace images;

namespace {

Canvas stackCells(const std::vector<Canvas>& cells)
{
    Canvas sheet(cells[0].width, cells[0].height * static_cast<int>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        stamp(sheet, cells[i], 0, static_cast<int>(i) * cells[0].height);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_images <AssetsDir> <contactSheet.png>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string sheetPath = argv[2];
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();

    FontSet fonts;
    fonts.small = TTF_OpenFont(kFontPath, kFontPointsPerArtPixel);
    fonts.large = TTF_OpenFont(kFontPath, 2 * kFontPointsPerArtPixel);
    fonts.title = TTF_OpenFont(kFontPath, 5 * kFontPointsPerArtPixel);

    Canvas shipCells[3] = {drawPlayerShip(TiltClimbing), drawPlayerShip(TiltLevel), drawPlayerShip(TiltDiving)};
    Canvas patroller = drawPatroller();
    std::vector<Asset> assets;
    assets.push_back({"ship.png", stackCells({shipCells[0], shipCells[1], shipCells[2]}), 2, 2, 64, 64});
    assets.push_back({"player_projectile.png", drawPlayerShots(), 1, 1, 64, 16});
    assets.push_back({"ship_trail.png", drawPlayerTrail(), 1, 1, 64, 64});
    assets.push_back({"enemy_ships.png", stackCells({patroller, drawWeaver(), drawChaser()}), 2, 2, 64, 64});
    assets.push_back({"enemy_ship_trail.png", drawEnemyTrail(), 1, 1, 64, 64});
    // Frames of the enemy shot are overlapping windows, shown one by one.
    assets.push_back({"enemy_projectile.png", drawEnemyShot(), kEnemyShotStretchX, 1, 64 / kEnemyShotStretchX, 16,
                      16 / kEnemyShotStretchX, 4});
    assets.push_back({"hud.png", drawHud(), 1, 1});
    assets.push_back({"power_tick.png", drawPowerTick(), 1, 1});
    assets.push_back({"background_test.png", drawTestCard(), 4, 4});
    assets.push_back({"star.png", drawStar(), 1, 1});
    assets.push_back({"background_01_small.png", drawFrontRocks(), 1, 1});
    assets.push_back({"background_02_small.png", drawForestHills(), 1, 1});
    assets.push_back({"background_03_small.png", drawMesas(), 1, 1});
    assets.push_back({"background_05_small.png", drawFarMountains(), 1, 1});
    assets.push_back({"planet.png", drawPlanet(), 1, 1});
    assets.push_back({"explosion.png", drawExplosion(), 1, 1, 64, 64});
    assets.push_back({"ammo_pack.png", drawAmmoPack(), 1, 1, 34, 40});
    assets.push_back({"boss.png", drawBoss(), 1, 1});
    bool haveFont = fonts.small && fonts.large && fonts.title;
    if (haveFont) {
        assets.push_back({"start_screen.png", drawStartScreen(fonts, shipCells[1], patroller), 1, 1});
    }
    assets.push_back({"enemy_power_tick.png", drawEnemyPowerTick(), 2, 2});

    bool ok = true;
    for (const Asset& asset : assets) {
        ok = save(asset, folder) && ok;
    }
    ok = writeIcons(drawIcon(shipCells[0]), folder) && ok;
    if (!haveFont) {
        // Never a start screen without its lettering: stop short of it.
        std::fprintf(stderr, "cannot open %s: start screen and contact sheet not written\n", kFontPath);
        return 1;
    }
    ok = writeContactSheet(assets, fonts.large, sheetPath) && ok;
    return ok ? 0 : 1;
}

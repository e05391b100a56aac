#pragma once

// The render floor: how the game's pictures reach the renderer for as little
// as a renderer without a GPU can do it, with every pixel exactly as copying
// each image whole would give. The passes that draw the game name what they
// draw in the calls below; the savings behind them live on this floor.
//
// Words used on this floor:
// - ink: the pixels of an image that are not fully transparent. Copying only
//   the inked parts draws the same picture, and on a renderer without a GPU
//   every textured pixel costs alike, shown or not. Measured once per image
//   as it loads (`render/ink_reading.h`).
// - step: the smallest run of image rows (or columns) that a scaled copy maps
//   onto a whole number of window rows, with the renderers' 16.16 fixed-point
//   increment exact. A copy is cut only at whole steps, so that every pixel
//   samples the very texel the whole copy would.
// - band: a run of whole rows (or steps) copied as one rectangle, as wide as
//   the ink in it. A sprite or layer is cut into bands where that saves more
//   than each extra copy costs (`render/band_planning.h`), and a sheet's
//   cells are drawn band by band (`render/cell_drawing.h`).
// - opaque rows: rows of a layer opaque from edge to edge; nothing behind them
//   is drawn at all.
// - atlas: one texture holding every sprite image texel for texel, so that a
//   frame rarely switches textures (`render/sprite_atlas.h`).
// - picture: a texture of the game's own size that a frame, or the frozen
//   start screen, is drawn into at 1:1 and copied from (`render/frame_picture.h`).

#include "render/cell_drawing.h"
#include "render/frame_picture.h"
#include "render/layer_drawing.h"
#include "render/tick_row.h"

#include <SDL.h>

// Where each image holds ink, measured as it loads, and the gauges' rows of
// ticks composed from their images.
struct SceneInk {
    SheetInk ship;
    SheetInk shipTrail;
    SheetInk enemyShips;
    SheetInk enemyShipTrail;
    SheetInk enemyProjectile;
    SheetInk playerProjectile;
    SheetInk explosion;
    SheetInk ammoPack;
    SheetInk boss;
    SheetInk planet;
    SheetInk powerTick;
    SheetInk enemyPowerTick;
    SheetInk hud;
    LayerInks backgroundLayers;
    TickRow powerTicks;
    TickRow enemyPowerTicks;
};

// What the drawing keeps between frames, beside the game and apart from its
// state: the ink of the game's images and the pictures frames are drawn into.
struct Drawing {
    SceneInk ink;
    FramePictures pictures;
    // The texture the sprites are packed into (`render/sprite_atlas.h`).
    SDL_Texture* atlas = nullptr;
};

// The game's images are drawn with four calls, which leave out what holds no
// ink: drawCell, below; drawImage, a whole image over a place
// (`render/cell_drawing.h`); drawGauge, a gauge at a length
// (`render/tick_row.h`); and drawLayers, the background layers each at its
// offset (`render/layer_drawing.h`). Three copies have nothing to leave out
// and go to SDL_RenderCopy as they are: a star, one texel stretched over its
// square; the HUD's text, made anew each frame; and the start-screen image,
// opaque over the whole frame.

// Cell (column, row) of a sheet laid out as `ink.layout`, stretched over
// `place`. The layout is known even for an image whose ink is not. A cell
// outside the layout is refused: an assertion in debug builds, and nothing
// drawn.
void drawCell(SDL_Renderer* renderer, SDL_Texture* sheet, const SheetInk& ink, int column, int row,
              const SDL_Rect& place);

// The HUD's power gauge: one tick a unit of power, left to right, its row of
// ticks composed as the images load. Tools that read the gauge back from a
// screenshot use the same places.
inline constexpr int kTickLeft = 52;
inline constexpr int kTickTop = 65;
inline constexpr int kTickSpacing = 12;
inline constexpr int kTickWidth = 9;
inline constexpr int kTickHeight = 28;

// Only a frame drawn at the game's own size may leave out what holds no ink:
// a renderer that scales each copy by itself needs every image copied whole.
// The ink of an image is then not worth reading as it loads.
bool measuresInk(const Drawing& drawing);

#include "render/drawing.h"

#include <cassert>

void drawCell(SDL_Renderer* renderer, SDL_Texture* sheet, const SheetInk& ink, int column, int row,
              const SDL_Rect& place)
{
    // No sheet, nothing to draw: an image that failed to load, or a game
    // without a renderer, whose drawing never learnt the layouts.
    if (sheet == nullptr) return;
    const SheetLayout& layout = ink.layout;
    // A cell outside the sheet is a caller's mistake (a kind or a frame the
    // sheet has no room for): loud while developing, nothing drawn after.
    const bool inSheet = column >= 0 && column < layout.columns && row >= 0 && row < layout.rows;
    assert(inSheet && "drawCell: the cell lies outside its sheet");
    if (!inSheet) return;
    const SDL_Rect cell{column * layout.strideX, row * layout.strideY, layout.cellWidth, layout.cellHeight};
    copyCell(renderer, sheet, ink, column, row, cell, place);
}

bool measuresInk(const Drawing& drawing) { return drawsAtOwnSize(drawing.pictures); }

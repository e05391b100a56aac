#include "render/drawing.h"

void drawCell(SDL_Renderer* renderer, SDL_Texture* sheet, const SheetInk& ink, int column, int row,
              const SDL_Rect& place)
{
    const SheetLayout& layout = ink.layout;
    const SDL_Rect cell{column * layout.strideX, row * layout.strideY, layout.cellWidth, layout.cellHeight};
    copyCell(renderer, sheet, ink, column, row, cell, place);
}

bool measuresInk(const Drawing& drawing) { return drawsAtOwnSize(drawing.pictures); }

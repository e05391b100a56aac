#pragma once

// The cells of a sprite sheet as the drawing reads them: cell (column, row)
// has its top-left corner at (column * strideX, row * strideY).
struct SheetLayout {
    int cellWidth;
    int cellHeight;
    int strideX;
    int strideY;
    int columns;
    int rows;
};

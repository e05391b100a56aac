// Text, through SDL_ttf in solid mode from our own pixel font.

#pragma once

#include "drawing.h"

#include <SDL_ttf.h>

#include <string>

namespace images {

// The font draws one font pixel per 100 units at 1000 units to the em, so a
// size of 10 points puts one font pixel on one art pixel; sizes are whole
// multiples of that.
constexpr int kFontPointsPerArtPixel = 10;

struct FontSet {
    TTF_Font* small = nullptr; // one art pixel per font pixel
    TTF_Font* large = nullptr;
    TTF_Font* title = nullptr;
};

enum class Align { Left, Centre, Right };

// The drawn pixels of `text` in one colour, on a canvas the size SDL_ttf
// renders it.
Canvas letter(TTF_Font* font, const std::string& text, Colour colour);

// Letters `text` with its ink's top edge at `y`, placed by `x` as `align`
// says; an optional shadow falls one font pixel down and to the right.
void placeText(Canvas& dest, TTF_Font* font, const std::string& text, Colour colour, int x, int y, Align align,
               Colour shadow = Clear);

} // namespace images

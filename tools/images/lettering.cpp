/*
 * Turns a string into palette pixels and places it on a canvas. SDL_ttf renders the text, each
 * covered pixel is plotted in a single palette colour, and the result is cropped to its ink before
 * alignment is worked out. An empty canvas stands for nothing to draw and passes through every
 * step, ending in an early return.
 */
#include "lettering.h"

#include <algorithm>
#include <cstdint>

namespace images {

Canvas letter(TTF_Font* font, const std::string& text, Colour colour)
{
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text.c_str(), white);
    if (rendered == nullptr) {
        return {};
    }
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    Canvas out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] > 0) {
                plot(out, x, y, colour);
            }
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

namespace {

// Trims clear rows and columns so text can be placed by its ink.
Canvas trimmed(const Canvas& canvas)
{
    int left = canvas.width;
    int right = -1;
    int top = canvas.height;
    int bottom = -1;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (filled(canvas, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No filled pixel was met, so the bounds are still inverted and would give a bad size.
    if (right < 0) {
        return {};
    }
    Canvas out(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            Pixel p = at(canvas, x, y);
            plot(out, x - left, y - top, p.colour, p.alpha);
        }
    }
    return out;
}

} // namespace

void placeText(Canvas& dest, TTF_Font* font, const std::string& text, Colour colour, int x, int y, Align align,
               Colour shadow)
{
    Canvas ink = trimmed(letter(font, text, colour));
    if (ink.width == 0) {
        return;
    }
    if (align == Align::Centre) {
        // Ink 7 wide centred on 100 starts at 97 and ends at 103.
        x -= ink.width / 2;
    } else if (align == Align::Right) {
        x -= ink.width;
    }
    if (shadow != Clear) {
        Canvas dark = ink;
        for (Pixel& p : dark.pixels) {
            if (p.colour != Clear) {
                p.colour = shadow;
            }
        }
        // The line is ten font pixels high: the shadow falls by about half a
        // font pixel, at least one art pixel.
        int drop = std::max(1, TTF_FontHeight(font) / 25);
        stamp(dest, dark, x + drop, y + drop);
    }
    // Stamped last so the letters cover their shadow where the two overlap.
    stamp(dest, ink, x, y);
}

} // namespace images

// The drawing primitives every picture is made with: one palette, palette
// canvases at art resolution, our own deterministic noise, filled shapes, and
// the passes that light, shade and outline a finished part.

#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace images {

// ---------------------------------------------------------------------------
// Palette: the only colours any picture uses.

enum Colour : std::uint8_t {
    Clear,
    Ink,
    Night,
    Dusk,
    Slate,
    Haze,
    Mist,
    White,
    Steel,
    CyanDeep,
    Cyan,
    Ice,
    Moss,
    Pine,
    Wine,
    Red,
    Orange,
    Gold,
    Plum,
    Magenta,
    Pink,
    Lime,
    Rust,
    Sand,
    ColourCount
};

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr Rgb kPalette[ColourCount] = {
    {0, 0, 0},       // Clear
    {14, 12, 26},    // Ink
    {30, 28, 54},    // Night
    {52, 46, 88},    // Dusk
    {84, 78, 124},   // Slate
    {124, 116, 162}, // Haze
    {176, 170, 206}, // Mist
    {244, 242, 232}, // White
    {60, 74, 100},   // Steel
    {24, 88, 132},   // CyanDeep
    {46, 170, 214},  // Cyan
    {158, 230, 246}, // Ice
    {30, 58, 56},    // Moss
    {56, 98, 76},    // Pine
    {98, 24, 50},    // Wine
    {202, 50, 58},   // Red
    {240, 126, 46},  // Orange
    {252, 206, 74},  // Gold
    {90, 36, 112},   // Plum
    {180, 56, 152},  // Magenta
    {238, 128, 204}, // Pink
    {152, 224, 92},  // Lime
    {122, 68, 52},   // Rust
    {200, 152, 102}, // Sand
};

// The palette's next step darker or lighter, used by shading.
Colour darker(Colour c);
Colour lighter(Colour c);

// ---------------------------------------------------------------------------
// Deterministic noise: our own linear congruential generator.

struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    std::uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float unit() { return static_cast<float>(next() & 0xFFFF) / 65536.0f; }
    float range(float low, float high) { return low + (high - low) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// A smooth 1D noise that repeats every `period` units: lattice values come
// from the generator and the lattice index wraps, so a layer built from it
// joins its own right edge to its left edge.
struct PeriodicNoise {
    std::vector<float> lattice;
    float period;
    PeriodicNoise(std::uint32_t seed, int points, float periodUnits) : period(periodUnits)
    {
        Lcg rng(seed);
        for (int i = 0; i < points; ++i) {
            lattice.push_back(rng.range(-1.0f, 1.0f));
        }
    }
    float at(float x) const
    {
        const int n = static_cast<int>(lattice.size());
        float cell = x / period * static_cast<float>(n);
        float base = std::floor(cell);
        float t = cell - base;
        const auto i = static_cast<std::size_t>(((static_cast<int>(base) % n) + n) % n);
        const std::size_t next = (i + 1) % lattice.size();
        float smooth = t * t * (3.0f - 2.0f * t);
        return lattice[i] + (lattice[next] - lattice[i]) * smooth;
    }
};

// ---------------------------------------------------------------------------
// Canvas: palette pixels with an alpha, at art resolution.

struct Pixel {
    Colour colour = Clear;
    std::uint8_t alpha = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    bool wrapX = false; // a seamless layer: x wraps around, nothing is cut
    std::vector<Pixel> pixels;
    Canvas() = default;
    Canvas(int w, int h, bool wrap = false) : width(w), height(h), wrapX(wrap), pixels(static_cast<size_t>(w * h)) {}
};

Pixel at(const Canvas& canvas, int x, int y);
bool filled(const Canvas& canvas, int x, int y);
void plot(Canvas& canvas, int x, int y, Colour colour, std::uint8_t alpha = 255);

// Recolours only pixels that are already drawn: used for details on a shape.
void paint(Canvas& canvas, int x, int y, Colour colour);

void fillRect(Canvas& canvas, int x, int y, int w, int h, Colour colour, std::uint8_t alpha = 255);
void fillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Colour colour, std::uint8_t alpha = 255);

// A straight line; with `overShapeOnly` it marks only pixels already drawn,
// so it can score details across a shape without spilling past its edge.
void drawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour, bool overShapeOnly = false);

struct Vec {
    float x, y;
};
using Poly = std::vector<Vec>;

// Even-odd scanline fill, sampling every pixel at its centre.
void fillPolygon(Canvas& canvas, const Poly& poly, Colour colour, std::uint8_t alpha = 255);

// Rotation about a pivot, then a shift: how the ship's tilts are made from one
// drawing.
struct Pose {
    Vec pivot{0, 0};
    float angle = 0; // radians; negative lifts the nose of a right-facing shape
    Vec shift{0, 0};
    Vec apply(Vec v) const
    {
        float c = std::cos(angle);
        float s = std::sin(angle);
        float x = v.x - pivot.x;
        float y = v.y - pivot.y;
        return {pivot.x + x * c - y * s + shift.x, pivot.y + x * s + y * c + shift.y};
    }
};

Poly posed(const Poly& poly, const Pose& pose);
Poly ellipsePoly(float cx, float cy, float rx, float ry, int segments = 40);
Poly rectPoly(float x, float y, float w, float h);
Poly mirroredY(const Poly& poly, float axisY);

// Copies the drawn pixels of `part` onto `dest` at an offset.
void stamp(Canvas& dest, const Canvas& part, int atX = 0, int atY = 0);

// Ordered dithering threshold, 0..15, for fades that stay crisp.
int bayer4(int x, int y);

// Light from the upper left: pixels on a shape's upper edge step lighter,
// those on its lower edge step darker. Applied to one part at a time so each
// part reads as its own plate.
void bevel(Canvas& canvas, int depth = 1);

// Rounds a part as if it were a cylinder lying on its side: in each column the
// top of the part catches the light and the bottom falls into shade, with
// dithered steps between.
void shadeRound(Canvas& canvas);

// Lights the sky-facing edges of a silhouette: the pixel under open sky (or
// with open sky to its upper left) takes `edge`, the one below it `inner`.
void rimLight(Canvas& canvas, Colour edge, Colour inner);

// A one-pixel border of `colour` around every drawn shape, so sprites read
// against pale and dark scenery alike.
void outline(Canvas& canvas, Colour colour, bool diagonals = false);

} // namespace images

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

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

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

constexpr Rgb kPalette[ColourCount] = {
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

// One step darker and one step lighter for each colour, used by shading.
struct Ramp {
    Colour darker, lighter;
};

constexpr Ramp kRamps[ColourCount] = {
    {Clear, Clear},       // Clear
    {Ink, Night},         // Ink
    {Ink, Dusk},          // Night
    {Night, Slate},       // Dusk
    {Dusk, Haze},         // Slate
    {Slate, Mist},        // Haze
    {Haze, White},        // Mist
    {Mist, White},        // White
    {Night, Haze},        // Steel
    {Steel, Cyan},        // CyanDeep
    {CyanDeep, Ice},      // Cyan
    {Cyan, White},        // Ice
    {Ink, Pine},          // Moss
    {Moss, Lime},         // Pine
    {Ink, Red},           // Wine
    {Wine, Orange},       // Red
    {Red, Gold},          // Orange
    {Orange, White},      // Gold
    {Night, Magenta},     // Plum
    {Plum, Pink},         // Magenta
    {Magenta, White},     // Pink
    {Pine, White},        // Lime
    {Wine, Sand},         // Rust
    {Rust, Gold},         // Sand
};

Colour darker(Colour c) { return kRamps[c].darker; }
Colour lighter(Colour c) { return kRamps[c].lighter; }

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

bool locate(const Canvas& canvas, int& x, int y)
{
    if (canvas.wrapX) {
        x = ((x % canvas.width) + canvas.width) % canvas.width;
    }
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

Pixel at(const Canvas& canvas, int x, int y)
{
    if (!locate(canvas, x, y)) {
        return {};
    }
    return canvas.pixels[static_cast<size_t>(y * canvas.width + x)];
}

bool filled(const Canvas& canvas, int x, int y) { return at(canvas, x, y).colour != Clear; }

void plot(Canvas& canvas, int x, int y, Colour colour, std::uint8_t alpha = 255)
{
    if (!locate(canvas, x, y)) {
        return;
    }
    Pixel& p = canvas.pixels[static_cast<size_t>(y * canvas.width + x)];
    p.colour = colour;
    p.alpha = colour == Clear ? 0 : alpha;
}

// Recolours only pixels that are already drawn: used for details on a shape.
void paint(Canvas& canvas, int x, int y, Colour colour)
{
    if (filled(canvas, x, y)) {
        plot(canvas, x, y, colour, at(canvas, x, y).alpha);
    }
}

void fillRect(Canvas& canvas, int x, int y, int w, int h, Colour colour, std::uint8_t alpha = 255)
{
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            plot(canvas, col, row, colour, alpha);
        }
    }
}

void fillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Colour colour, std::uint8_t alpha = 255)
{
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            float u = (static_cast<float>(x) + 0.5f - cx) / rx;
            float v = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f) {
                plot(canvas, x, y, colour, alpha);
            }
        }
    }
}

// A straight line; with `overShapeOnly` it marks only pixels already drawn,
// so it can score details across a shape without spilling past its edge.
void drawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour, bool overShapeOnly = false)
{
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (overShapeOnly) {
            paint(canvas, x0, y0, colour);
        } else {
            plot(canvas, x0, y0, colour);
        }
        if (x0 == x1 && y0 == y1) {
            return;
        }
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

struct Vec {
    float x, y;
};
using Poly = std::vector<Vec>;

// Even-odd scanline fill, sampling every pixel at its centre.
void fillPolygon(Canvas& canvas, const Poly& poly, Colour colour, std::uint8_t alpha = 255)
{
    if (poly.size() < 3) {
        return;
    }
    float top = poly[0].y;
    float bottom = poly[0].y;
    for (const Vec& v : poly) {
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    std::vector<float> crossings;
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        float sampleY = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec& a = poly[i];
            const Vec& b = poly[(i + 1) % poly.size()];
            if ((a.y <= sampleY && b.y > sampleY) || (b.y <= sampleY && a.y > sampleY)) {
                crossings.push_back(a.x + (sampleY - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int from = static_cast<int>(std::ceil(crossings[i] - 0.5f));
            int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5f));
            for (int x = from; x < to; ++x) {
                plot(canvas, x, y, colour, alpha);
            }
        }
    }
}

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

Poly posed(const Poly& poly, const Pose& pose)
{
    Poly out;
    for (const Vec& v : poly) {
        out.push_back(pose.apply(v));
    }
    return out;
}

Poly ellipsePoly(float cx, float cy, float rx, float ry, int segments = 40)
{
    Poly out;
    for (int i = 0; i < segments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

Poly rectPoly(float x, float y, float w, float h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

Poly mirroredY(const Poly& poly, float axisY)
{
    Poly out;
    for (auto it = poly.rbegin(); it != poly.rend(); ++it) {
        out.push_back({it->x, 2 * axisY - it->y});
    }
    return out;
}

// Copies the drawn pixels of `part` onto `dest` at an offset.
void stamp(Canvas& dest, const Canvas& part, int atX = 0, int atY = 0)
{
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            Pixel p = at(part, x, y);
            if (p.colour != Clear) {
                plot(dest, atX + x, atY + y, p.colour, p.alpha);
            }
        }
    }
}

// Ordered dithering threshold, 0..15, for fades that stay crisp.
int bayer4(int x, int y)
{
    static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kMatrix[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
}

// Light from the upper left: pixels on a shape's upper edge step lighter,
// those on its lower edge step darker. Applied to one part at a time so each
// part reads as its own plate.
void bevel(Canvas& canvas, int depth = 1)
{
    Canvas source = canvas;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            Pixel p = at(source, x, y);
            if (p.colour == Clear) {
                continue;
            }
            bool edgeAbove = false;
            bool edgeBelow = false;
            for (int d = 1; d <= depth; ++d) {
                edgeAbove = edgeAbove || !filled(source, x, y - d);
                edgeBelow = edgeBelow || !filled(source, x, y + d);
            }
            if (edgeBelow) {
                plot(canvas, x, y, darker(p.colour), p.alpha);
            } else if (edgeAbove || !filled(source, x - 1, y)) {
                plot(canvas, x, y, lighter(p.colour), p.alpha);
            }
        }
    }
}

// Rounds a part as if it were a cylinder lying on its side: in each column the
// top of the part catches the light and the bottom falls into shade, with
// dithered steps between.
void shadeRound(Canvas& canvas)
{
    Canvas source = canvas;
    for (int x = 0; x < canvas.width; ++x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < canvas.height; ++y) {
            if (filled(source, x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            continue;
        }
        float span = static_cast<float>(bottom - top + 1);
        for (int y = top; y <= bottom; ++y) {
            Pixel p = at(source, x, y);
            if (p.colour == Clear) {
                continue;
            }
            float t = (static_cast<float>(y - top) + 0.5f) / span;
            bool dither = bayer4(x, y) < 8;
            Colour c = p.colour;
            if (t < 0.12f || (t < 0.22f && dither)) {
                c = lighter(c);
            } else if (t > 0.9f || (t > 0.82f && dither)) {
                c = darker(darker(c));
            } else if (t > 0.68f || (t > 0.6f && dither)) {
                c = darker(c);
            }
            plot(canvas, x, y, c, p.alpha);
        }
    }
}

// Lights the sky-facing edges of a silhouette: the pixel under open sky (or
// with open sky to its upper left) takes `edge`, the one below it `inner`.
void rimLight(Canvas& canvas, Colour edge, Colour inner)
{
    Canvas source = canvas;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (!filled(source, x, y)) {
                continue;
            }
            if (!filled(source, x, y - 1) || !filled(source, x - 1, y - 1) || !filled(source, x - 1, y)) {
                plot(canvas, x, y, edge);
            } else if (!filled(source, x, y - 2) || !filled(source, x - 2, y - 1)) {
                plot(canvas, x, y, inner);
            }
        }
    }
}

// A one-pixel border of `colour` around every drawn shape, so sprites read
// against pale and dark scenery alike.
void outline(Canvas& canvas, Colour colour, bool diagonals = false)
{
    Canvas source = canvas;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (filled(source, x, y)) {
                continue;
            }
            bool touches = filled(source, x - 1, y) || filled(source, x + 1, y) || filled(source, x, y - 1) ||
                           filled(source, x, y + 1);
            if (diagonals) {
                touches = touches || filled(source, x - 1, y - 1) || filled(source, x + 1, y - 1) ||
                          filled(source, x - 1, y + 1) || filled(source, x + 1, y + 1);
            }
            if (touches) {
                plot(canvas, x, y, colour);
            }
        }
    }
}


// ---------------------------------------------------------------------------
// The player's ship: one drawing, tilted for climbing and diving. It faces
// right; the gun sits under the nose at the height where shots leave it.

constexpr float kShipTilt = 0.21f; // radians, about 12 degrees
constexpr Vec kShipPivot{32.0f, 32.0f};
constexpr Vec kShipNozzle{5.0f, 32.0f}; // where the engine flame starts

enum Tilt { TiltClimbing, TiltLevel, TiltDiving };

float tiltAngle(Tilt tilt)
{
    return tilt == TiltClimbing ? -kShipTilt : (tilt == TiltDiving ? kShipTilt : 0.0f);
}

Canvas drawPlayerShip(Tilt tilt)
{
    Pose pose{kShipPivot, tiltAngle(tilt), {0, 0}};
    Canvas ship(64, 64);

    Canvas lowerWing(64, 64);
    fillPolygon(lowerWing, posed({{18, 36}, {40, 37}, {28, 50}, {13, 54}, {10, 51}}, pose), CyanDeep);
    bevel(lowerWing);
    stamp(ship, lowerWing);

    Canvas gun(64, 64);
    fillPolygon(gun, posed(rectPoly(28, 38, 30, 4), pose), Steel);
    bevel(gun);
    fillPolygon(gun, posed(rectPoly(56, 39, 3, 2), pose), Ice);
    stamp(ship, gun);

    Canvas hull(64, 64);
    fillPolygon(hull,
                posed({{8, 26}, {22, 22}, {40, 21}, {52, 25}, {62, 31}, {62, 33}, {52, 36}, {40, 38}, {22, 38},
                       {8, 36}},
                      pose),
                Ice);
    bevel(hull, 2);
    stamp(ship, hull);

    Canvas belly(64, 64);
    fillPolygon(belly, posed({{12, 33}, {50, 33}, {58, 33.5f}, {50, 36}, {40, 37.5f}, {22, 37.5f}, {12, 36}}, pose),
                Cyan);
    bevel(belly);
    stamp(ship, belly);

    Canvas upperWing(64, 64);
    fillPolygon(upperWing, posed({{18, 25}, {36, 23}, {22, 11}, {13, 9}, {11, 12}}, pose), Cyan);
    fillPolygon(upperWing, posed({{6, 26}, {14, 25}, {9, 17}, {5, 17}}, pose), CyanDeep);
    bevel(upperWing);
    stamp(ship, upperWing);

    Canvas engine(64, 64);
    fillPolygon(engine, posed({{3, 27}, {11, 26}, {11, 38}, {3, 37}}, pose), Steel);
    bevel(engine);
    fillPolygon(engine, posed(rectPoly(3, 29, 2, 6), pose), Ice);
    stamp(ship, engine);

    Canvas canopy(64, 64);
    fillPolygon(canopy, posed(ellipsePoly(44, 27.5f, 8, 3.2f), pose), CyanDeep);
    fillPolygon(canopy, posed(ellipsePoly(46, 26.5f, 3, 1.2f), pose), White);
    stamp(ship, canopy);

    // A stripe along the hull and a seam across it.
    Canvas stripe(64, 64);
    fillPolygon(stripe, posed({{16, 29}, {34, 29}, {34, 30.5f}, {16, 30.5f}}, pose), Cyan);
    fillPolygon(stripe, posed({{22, 23.5f}, {23.5f, 23.5f}, {23.5f, 33}, {22, 33}}, pose), Cyan);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (filled(stripe, x, y) && filled(hull, x, y)) {
                paint(ship, x, y, Cyan);
            }
        }
    }
    outline(ship, Ink);
    return ship;
}

// ---------------------------------------------------------------------------
// Engine flames, shared by the player's trail and the enemies' trail.

struct Flame {
    Vec origin;      // where it leaves the nozzle
    Vec direction;   // unit vector along which it streams away
    float length;
    float halfWidth;
    Colour rings[4]; // outermost first
};

Poly flamePoly(const Flame& f, float lengthScale, float widthScale)
{
    Vec n{-f.direction.y, f.direction.x};
    float l = f.length * lengthScale;
    float w = f.halfWidth * widthScale;
    auto p = [&](float along, float across) {
        return Vec{f.origin.x + f.direction.x * along + n.x * across, f.origin.y + f.direction.y * along + n.y * across};
    };
    return {p(-1.5f, w * 0.7f),  p(0.0f, w * 0.95f),   p(l * 0.15f, w),         p(l * 0.4f, w * 0.7f),
            p(l * 0.7f, w * 0.3f), p(l, 0.0f),          p(l * 0.7f, -w * 0.3f),  p(l * 0.4f, -w * 0.7f),
            p(l * 0.15f, -w),     p(0.0f, -w * 0.95f), p(-1.5f, -w * 0.7f)};
}

void drawFlame(Canvas& canvas, const Flame& f, Lcg& rng, int sparks)
{
    static const float kLength[4] = {1.0f, 0.74f, 0.5f, 0.26f};
    static const float kWidth[4] = {1.0f, 0.76f, 0.52f, 0.3f};
    for (int ring = 0; ring < 4; ++ring) {
        fillPolygon(canvas, flamePoly(f, kLength[ring], kWidth[ring]), f.rings[ring]);
    }
    Vec n{-f.direction.y, f.direction.x};
    for (int i = 0; i < sparks; ++i) {
        float along = f.length * rng.range(0.75f, 1.35f);
        float across = f.halfWidth * rng.range(-0.6f, 0.6f);
        int x = static_cast<int>(std::floor(f.origin.x + f.direction.x * along + n.x * across));
        int y = static_cast<int>(std::floor(f.origin.y + f.direction.y * along + n.y * across));
        Colour c = i % 3 == 0 ? f.rings[2] : f.rings[1];
        plot(canvas, x, y, c);
        if (i % 2 == 0) {
            plot(canvas, x + (f.direction.x > 0 ? 1 : -1), y, f.rings[0]);
        }
    }
}

// The player's trail cell is drawn 90 window pixels left of the ship at twice
// its size, so art pixels line up with the ship's and the flame's origin is
// the nozzle shifted 45 art pixels to the right.
constexpr float kTrailShift = 45.0f;

Canvas drawPlayerTrail()
{
    static const float kFrameLength[4] = {1.0f, 0.8f, 1.16f, 0.9f};
    static const float kFrameWidth[4] = {1.0f, 1.12f, 0.94f, 1.05f};
    Canvas sheet(256, 384);
    for (int pushed = 0; pushed < 2; ++pushed) {
        for (int tiltIndex = 0; tiltIndex < 3; ++tiltIndex) {
            Tilt tilt = static_cast<Tilt>(tiltIndex);
            Pose pose{kShipPivot, tiltAngle(tilt), {kTrailShift, 0}};
            Vec nozzle = pose.apply(kShipNozzle);
            float a = tiltAngle(tilt);
            for (int frame = 0; frame < 4; ++frame) {
                Canvas cell(64, 64);
                Lcg rng(static_cast<std::uint32_t>(100 + frame + 7 * tiltIndex + 31 * pushed));
                Flame f{{nozzle.x + 1.0f, nozzle.y},
                        {-std::cos(a), -std::sin(a)},
                        (pushed ? 48.0f : 26.0f) * kFrameLength[frame],
                        (pushed ? 7.0f : 5.5f) * kFrameWidth[frame],
                        {CyanDeep, Cyan, Ice, White}};
                drawFlame(cell, f, rng, pushed ? 7 : 4);
                if (pushed) {
                    // A hotter core for the boost.
                    Flame core = f;
                    core.length *= 0.55f;
                    core.halfWidth *= 0.55f;
                    core.rings[0] = Ice;
                    core.rings[1] = Ice;
                    core.rings[2] = White;
                    core.rings[3] = White;
                    drawFlame(cell, core, rng, 0);
                }
                stamp(sheet, cell, 64 * frame, 64 * (tiltIndex + 3 * pushed));
            }
        }
    }
    return sheet;
}

// The enemies' trail is stretched to the ship's size 94 window pixels right of
// the ship: for an ordinary enemy an art pixel of the cell is two window
// pixels and the cell's left 17 pixels lie under the ship. The boss stretches
// the same cell eight times wide, so only the faint far end shows behind it;
// the streak reaches the cell's right edge for that reason.
Canvas drawEnemyTrail()
{
    static const float kFrameLength[4] = {1.0f, 0.84f, 1.12f, 0.92f};
    static const float kFrameWidth[4] = {1.0f, 1.14f, 0.92f, 1.06f};
    Canvas sheet(256, 64);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(64, 64);
        Lcg rng(static_cast<std::uint32_t>(300 + frame));
        // A thin streak of exhaust trailing out to the cell's edge.
        for (int x = 20; x < 64; ++x) {
            int gap = (x + 3 * frame) % 7;
            if (gap < 4) {
                plot(cell, x, 32, x < 44 ? Red : Wine);
            }
            if (x < 40 && gap == 1) {
                plot(cell, x, 31, Wine);
                plot(cell, x, 33, Wine);
            }
        }
        Flame f{{10.0f, 32.0f}, {1.0f, 0.0f}, 26.0f * kFrameLength[frame], 5.0f * kFrameWidth[frame],
                {Red, Orange, Gold, White}};
        drawFlame(cell, f, rng, 5);
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Enemies: all face left, and each kind has its own outline and colour: the
// red patroller is a heavy gunboat, the magenta weaver a tall manta, the
// orange chaser a slim dart. Engines sit at the right, on the centre line,
// where their trail attaches; guns under the nose, where their shots leave.

Canvas drawPatroller()
{
    Canvas ship(64, 64);
    Canvas fins(64, 64);
    fillPolygon(fins, {{34, 22}, {50, 21}, {60, 6}, {52, 6}}, Wine);
    fillPolygon(fins, {{34, 44}, {50, 45}, {60, 59}, {52, 59}}, Wine);
    bevel(fins);
    stamp(ship, fins);

    Canvas engine(64, 64);
    fillRect(engine, 54, 24, 8, 17, Steel);
    bevel(engine);
    fillRect(engine, 61, 27, 2, 11, Orange);
    stamp(ship, engine);

    Canvas gun(64, 64);
    fillRect(gun, 3, 38, 14, 5, Steel);
    bevel(gun);
    fillRect(gun, 2, 39, 2, 3, Gold);
    stamp(ship, gun);

    Canvas hull(64, 64);
    fillPolygon(hull, {{11, 27}, {18, 19}, {44, 17}, {56, 22}, {58, 28}, {58, 38}, {56, 43}, {44, 47}, {18, 45}, {11, 38}},
                Red);
    shadeRound(hull);
    stamp(ship, hull);

    // Armour seams and a visor that glares forward.
    for (int y = 20; y < 45; ++y) {
        paint(ship, 30, y, Wine);
        paint(ship, 44, y, Wine);
    }
    Canvas visor(64, 64);
    fillPolygon(visor, {{12, 28}, {28, 24.5f}, {29, 29}, {13, 32}}, Ink);
    fillPolygon(visor, {{15, 29.2f}, {26.5f, 26.6f}, {27, 28.4f}, {15.5f, 30.8f}}, Gold);
    stamp(ship, visor);
    for (int x = 33; x < 42; x += 3) {
        paint(ship, x, 41, Orange);
    }
    outline(ship, Ink);
    return ship;
}

Canvas drawWeaver()
{
    Canvas ship(64, 64);
    Canvas wings(64, 64);
    Poly upper{{18, 29}, {36, 27}, {46, 16}, {56, 4}, {60, 2}, {54, 14}, {52, 22}, {50, 28}};
    fillPolygon(wings, upper, Magenta);
    fillPolygon(wings, mirroredY(upper, 32), Magenta);
    // Scalloped trailing edges.
    for (int i = 0; i < 3; ++i) {
        float cy = 11.0f + 7.0f * static_cast<float>(i);
        fillEllipse(wings, 56.0f - 2.0f * static_cast<float>(i), cy, 3.2f, 3.0f, Clear);
        fillEllipse(wings, 56.0f - 2.0f * static_cast<float>(i), 64.0f - cy, 3.2f, 3.0f, Clear);
    }
    bevel(wings);
    // Ribs across each wing.
    drawLine(wings, 42, 27, 57, 6, Plum, true);
    drawLine(wings, 42, 37, 57, 58, Plum, true);
    drawLine(wings, 47, 27, 54, 16, Plum, true);
    drawLine(wings, 47, 37, 54, 48, Plum, true);
    stamp(ship, wings);

    Canvas body(64, 64);
    fillPolygon(body, {{4, 32}, {14, 27}, {40, 26}, {54, 28}, {60, 30}, {60, 34}, {54, 36}, {40, 38}, {14, 37}}, Plum);
    bevel(body, 2);
    fillRect(body, 58, 29, 3, 6, Steel);
    stamp(ship, body);

    Canvas eye(64, 64);
    fillEllipse(eye, 16.0f, 31.5f, 4.0f, 2.6f, Ink);
    fillEllipse(eye, 15.5f, 31.5f, 2.4f, 1.4f, Lime);
    stamp(ship, eye);
    plot(ship, 14, 31, White);
    for (int x = 24; x < 52; x += 5) {
        paint(ship, x, 32, Pink);
    }
    outline(ship, Ink);
    return ship;
}

Canvas drawChaser()
{
    Canvas ship(64, 64);
    Canvas fins(64, 64);
    Poly upper{{30, 29}, {46, 27}, {58, 14}, {54, 13}};
    fillPolygon(fins, upper, Rust);
    fillPolygon(fins, mirroredY(upper, 32), Rust);
    bevel(fins);
    stamp(ship, fins);

    Canvas body(64, 64);
    fillPolygon(body, {{1, 33}, {18, 28}, {44, 27}, {56, 29}, {60, 31}, {60, 35}, {56, 37}, {44, 38}, {18, 38}}, Orange);
    bevel(body, 2);
    fillRect(body, 58, 30, 3, 6, Steel);
    stamp(ship, body);

    for (int x = 36; x < 52; ++x) {
        paint(ship, x, 33, Gold);
    }
    Canvas visor(64, 64);
    fillPolygon(visor, {{16, 31}, {30, 29}, {32, 32}, {18, 33}}, Wine);
    fillPolygon(visor, {{19, 30.5f}, {25, 29.8f}, {25.5f, 31}, {19.5f, 31.6f}}, Pink);
    stamp(ship, visor);
    outline(ship, Ink);
    return ship;
}

// The boss: a warship twice as tall and four times as long as the others,
// facing left, with its main gun on the line where its three shots leave
// (half-way down plus a shot's height). Its hull is solid across the middle so
// the stretched engine trail behind it only shows past its stern.
constexpr int kBossWidth = 256;
constexpr int kBossHeight = 128;

// Spikes, engines, the bridge on top and the keel below: everything that the
// hull covers at its edges.
void drawBossFittings(Canvas& boss)
{
    Canvas spikes(kBossWidth, kBossHeight);
    for (int i = 0; i < 5; ++i) {
        float x = 70.0f + 34.0f * static_cast<float>(i);
        float h = i == 2 ? 0.0f : 12.0f + static_cast<float>(i % 2) * 6.0f;
        fillPolygon(spikes, {{x, 30}, {x + 14, 28}, {x + 22, 28 - h}}, Wine);
        fillPolygon(spikes, {{x, 98}, {x + 14, 100}, {x + 22, 100 + h}}, Wine);
    }
    bevel(spikes);
    stamp(boss, spikes);

    Canvas engines(kBossWidth, kBossHeight);
    for (int i = 0; i < 3; ++i) {
        fillRect(engines, 232, 39 + 22 * i, 22, 17, Steel);
    }
    bevel(engines);
    for (int i = 0; i < 3; ++i) {
        int y = 42 + 22 * i;
        fillRect(engines, 252, y, 3, 11, Orange);
        fillRect(engines, 254, y + 2, 2, 7, Gold);
    }
    stamp(boss, engines);

    Canvas bridge(kBossWidth, kBossHeight);
    fillPolygon(bridge, {{104, 27}, {124, 9}, {168, 7}, {186, 12}, {196, 27}}, Plum);
    bevel(bridge, 2);
    for (int x = 128; x < 182; x += 6) {
        fillRect(bridge, x, 15, 3, 2, Gold);
    }
    Canvas keel(kBossWidth, kBossHeight);
    fillPolygon(keel, {{96, 101}, {112, 118}, {176, 120}, {194, 101}}, Plum);
    shadeRound(keel);
    stamp(boss, bridge);
    stamp(boss, keel);
}

// The rounded hull with its armour ribs, seams and the belt of lit ports.
void drawBossHull(Canvas& boss)
{
    Canvas hull(kBossWidth, kBossHeight);
    fillPolygon(hull, {{10, 58}, {40, 36}, {90, 26}, {170, 24}, {222, 30}, {240, 40}, {244, 64}, {240, 90}, {222, 100},
                       {170, 104}, {90, 102}, {40, 94}, {10, 74}},
                Red);
    shadeRound(hull);
    stamp(boss, hull);

    // Armour ribs with a lit edge, and seams along the length.
    for (int i = 0; i < 8; ++i) {
        int x = 62 + 22 * i;
        for (int y = 0; y < kBossHeight; ++y) {
            if (filled(hull, x, y)) {
                paint(boss, x, y, darker(at(hull, x, y).colour));
                paint(boss, x + 1, y, lighter(at(hull, x + 1, y).colour));
            }
        }
    }
    for (int x = 30; x < 240; ++x) {
        if (filled(hull, x, 44) && filled(hull, x, 43)) {
            paint(boss, x, 44, Wine);
        }
        if (filled(hull, x, 88) && filled(hull, x, 89)) {
            paint(boss, x, 88, Wine);
        }
    }
    // A dark belt along the middle with a row of lit ports.
    Canvas belt(kBossWidth, kBossHeight);
    fillRect(belt, 60, 58, 178, 11, Wine);
    bevel(belt);
    for (int x = 66; x < 230; x += 8) {
        if ((x / 8) % 4 != 0) {
            fillRect(belt, x, 61, 3, 4, Ink);
            fillRect(belt, x, 61, 2, 3, Gold);
        }
    }
    stamp(boss, belt);
}

// The face: a plated brow with a glaring eye over the main gun, and a turret
// above and below.
void drawBossArmament(Canvas& boss)
{
    Canvas brow(kBossWidth, kBossHeight);
    fillPolygon(brow, {{18, 58}, {42, 42}, {84, 38}, {100, 50}, {76, 56}, {34, 62}}, Plum);
    bevel(brow);
    stamp(boss, brow);
    Canvas eye(kBossWidth, kBossHeight);
    fillPolygon(eye, {{34, 55}, {60, 47}, {82, 46}, {74, 52}, {40, 58}}, Ink);
    fillPolygon(eye, {{40, 55}, {60, 49.5f}, {76, 48.5f}, {70, 51.5f}, {44, 56.5f}}, Gold);
    fillRect(eye, 58, 50, 6, 2, White);
    stamp(boss, eye);

    Canvas gun(kBossWidth, kBossHeight);
    fillRect(gun, 2, 66, 40, 12, Steel);
    fillRect(gun, 30, 62, 26, 20, Steel);
    shadeRound(gun);
    fillRect(gun, 12, 66, 2, 12, Night);
    fillRect(gun, 22, 66, 2, 12, Night);
    fillRect(gun, 0, 68, 4, 8, Orange);
    fillRect(gun, 0, 70, 3, 4, Gold);
    stamp(boss, gun);

    for (int i = 0; i < 2; ++i) {
        float cy = i == 0 ? 34.0f : 94.0f;
        Canvas turret(kBossWidth, kBossHeight);
        fillEllipse(turret, 66.0f, cy, 9.0f, 5.0f, Steel);
        fillRect(turret, 44, static_cast<int>(cy) - 1, 20, 3, Steel);
        bevel(turret);
        plot(turret, 44, static_cast<int>(cy), Gold);
        stamp(boss, turret);
    }
}

Canvas drawBoss()
{
    Canvas boss(kBossWidth, kBossHeight);
    drawBossFittings(boss);
    drawBossHull(boss);
    drawBossArmament(boss);
    outline(boss, Ink);
    return boss;
}

// ---------------------------------------------------------------------------
// Shots.

// The player's shot: four 64x16 cells; a long bright bolt flying right, with a
// white core and a dark rim so it reads against every layer. The shot starts
// at the ship's gun, a quarter down the shot's height.
Canvas drawPlayerShots()
{
    Canvas sheet(256, 16);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(64, 16);
        int tail = 6 + 2 * (frame % 2);
        Poly glow{{static_cast<float>(tail), 7}, {44, 4.5f}, {58, 6}, {63, 8}, {58, 10}, {44, 11.5f},
                  {static_cast<float>(tail), 9}};
        fillPolygon(cell, glow, CyanDeep);
        fillPolygon(cell, {{static_cast<float>(tail) + 8, 7}, {46, 5.5f}, {58, 7}, {62, 8}, {58, 9}, {46, 10.5f},
                           {static_cast<float>(tail) + 8, 9}},
                    Cyan);
        fillPolygon(cell, {{24, 7}, {50, 6.5f}, {60, 8}, {50, 9.5f}, {24, 9}}, Ice);
        fillRect(cell, 34, 7, 24, 2, White);
        // Pulses that run back along the bolt from frame to frame.
        for (int i = 0; i < 3; ++i) {
            int x = 44 - 12 * i - 3 * frame;
            fillRect(cell, x, 6, 3, 4, Ice);
            fillRect(cell, x, 7, 2, 2, White);
        }
        plot(cell, tail - 3 - frame % 2, 8, Cyan);
        plot(cell, tail - 6, 7 + frame % 2, CyanDeep);
        outline(cell, Ink);
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

// The enemies' shot is read through a 64x16 window that moves 16 pixels per
// frame and is squeezed into 32x32, so it is drawn at a quarter of its width
// (one art pixel is four image pixels across and one down) and stretched out
// afterwards. Each window shows a comet of beads shrinking to the right;
// later windows start further down the chain, so the head pulses from frame
// to frame.
constexpr int kEnemyShotStretchX = 4;

Canvas drawEnemyShot()
{
    Canvas strip(32, 16);
    struct Ring {
        float scale, shift;
        Colour colour;
        float minRadius;
    };
    // Rings are laid over the whole chain one colour at a time, so the hot
    // centres of the beads join into one core.
    const Ring rings[] = {{1.0f, 0.0f, Red, 0.0f},
                          {0.72f, 0.35f, Orange, 0.0f},
                          {0.46f, 0.5f, Gold, 1.8f},
                          {0.26f, 0.6f, White, 3.2f}};
    for (const Ring& ring : rings) {
        for (int i = 0; i < 8; ++i) {
            float cx = 5.0f + 4.0f * static_cast<float>(i);
            float r = 5.4f - 0.6f * static_cast<float>(i);
            if (r < 1.0f || r < ring.minRadius) {
                continue;
            }
            float rr = std::max(0.7f, r * ring.scale);
            fillEllipse(strip, cx - ring.shift * r, 8.0f, rr, rr * 1.25f, ring.colour);
        }
    }
    outline(strip, Ink);
    return strip;
}

// ---------------------------------------------------------------------------
// Explosion: nine 64x64 cells; a fireball that swells, cools to smoke and
// thins away. The last cell is the faintest wisp.

Canvas drawExplosion()
{
    struct Puff {
        float angle, distance, size;
    };
    Lcg rng(2024);
    std::vector<Puff> puffs;
    for (int i = 0; i < 11; ++i) {
        puffs.push_back({rng.range(0.0f, 6.283f), rng.range(0.2f, 1.0f), rng.range(0.55f, 1.0f)});
    }
    struct Spark {
        float angle, speed;
    };
    std::vector<Spark> sparks;
    for (int i = 0; i < 14; ++i) {
        sparks.push_back({rng.range(0.0f, 6.283f), rng.range(0.7f, 1.0f)});
    }

    Canvas sheet(576, 64);
    for (int frame = 0; frame < 9; ++frame) {
        Canvas cell(64, 64);
        float t = static_cast<float>(frame) / 8.0f;
        float spread = 4.0f + 16.0f * std::sqrt(t);
        float size = 7.0f + 9.0f * std::sqrt(t) - 5.0f * t * t;
        // Heat falls from white to smoke; rings from outside in.
        float heat = 1.0f - t * 1.15f;
        for (const Puff& p : puffs) {
            float cx = 32.0f + std::cos(p.angle) * p.distance * spread;
            float cy = 32.0f + std::sin(p.angle) * p.distance * spread - 4.0f * t * t * 6.0f * p.distance;
            float r = size * p.size;
            Colour outer = heat > 0.5f ? Red : (heat > 0.15f ? Wine : Slate);
            Colour mid = heat > 0.6f ? Orange : (heat > 0.3f ? Red : (heat > 0.0f ? Dusk : Haze));
            Colour inner = heat > 0.7f ? Gold : (heat > 0.45f ? Orange : (heat > 0.1f ? Rust : Haze));
            Colour core = heat > 0.8f ? White : (heat > 0.55f ? Gold : inner);
            fillEllipse(cell, cx, cy, r, r, outer);
            fillEllipse(cell, cx - r * 0.15f, cy - r * 0.15f, r * 0.75f, r * 0.75f, mid);
            fillEllipse(cell, cx - r * 0.25f, cy - r * 0.25f, r * 0.5f, r * 0.5f, inner);
            fillEllipse(cell, cx - r * 0.3f, cy - r * 0.3f, r * 0.25f, r * 0.25f, core);
        }
        // Late cells thin out with an ordered dither, so the fade stays crisp.
        int holes = frame < 5 ? 0 : (frame - 4) * 3 + (frame == 8 ? 2 : 0);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (filled(cell, x, y) && bayer4(x, y) < holes) {
                    plot(cell, x, y, Clear);
                }
            }
        }
        if (frame < 6) {
            outline(cell, frame < 3 ? Wine : Ink);
        }
        // Debris flung outward.
        for (const Spark& s : sparks) {
            if (frame == 0 || frame > 6) {
                continue;
            }
            float d = (6.0f + 26.0f * t * 1.4f) * s.speed;
            int x = static_cast<int>(32.0f + std::cos(s.angle) * d);
            int y = static_cast<int>(32.0f + std::sin(s.angle) * d);
            Colour c = frame < 3 ? Gold : (frame < 5 ? Orange : Red);
            plot(cell, x, y, c);
            plot(cell, x + 1, y, frame < 4 ? White : c);
        }
        // The whole cell also fades, the last ones most.
        std::uint8_t alpha = static_cast<std::uint8_t>(frame < 5 ? 255 : 255 - (frame - 4) * 40);
        for (Pixel& p : cell.pixels) {
            if (p.colour != Clear) {
                p.alpha = std::min(p.alpha, alpha);
            }
        }
        stamp(sheet, cell, 64 * frame, 0);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Ammo pack: four 34x40 cells; a power cell in a glowing halo that pulses.

Canvas drawAmmoPack()
{
    static const float kHalo[4] = {14.0f, 15.5f, 17.0f, 15.5f};
    static const Colour kHaloColour[4] = {Pine, Lime, Lime, Pine};
    static const Colour kCharge[4] = {Lime, Lime, White, Lime};
    Canvas sheet(136, 40);
    for (int frame = 0; frame < 4; ++frame) {
        Canvas cell(34, 40);
        // Halo ring drawn as a dotted ellipse so the pack shows on any ground.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 34; ++x) {
                float u = (static_cast<float>(x) + 0.5f - 17.0f) / kHalo[frame];
                float v = (static_cast<float>(y) + 0.5f - 21.0f) / (kHalo[frame] + 3.0f);
                float d = u * u + v * v;
                if (d <= 1.0f && d > 0.78f && (x + y + frame) % 2 == 0) {
                    plot(cell, x, y, kHaloColour[frame]);
                }
            }
        }
        Canvas body(34, 40);
        fillRect(body, 10, 9, 14, 24, Steel);
        fillRect(body, 13, 6, 8, 3, Mist);
        bevel(body);
        fillRect(body, 12, 12, 10, 18, Ink);
        // Charge bars, filling upward frame by frame.
        for (int bar = 0; bar < 4; ++bar) {
            int y = 26 - 4 * bar;
            Colour c = bar <= frame ? kCharge[frame] : Pine;
            fillRect(body, 13, y, 8, 3, c);
        }
        // A plus sign over the charge.
        fillRect(body, 16, 15, 2, 8, White);
        fillRect(body, 13, 18, 8, 2, White);
        outline(body, Ink, true);
        stamp(cell, body);
        stamp(sheet, cell, 34 * frame, 0);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Small pieces.

// One tick of the ship's power gauge, drawn 9x28 in the window.
Canvas drawPowerTick()
{
    Canvas tick(9, 28);
    fillRect(tick, 0, 0, 9, 28, CyanDeep);
    fillRect(tick, 1, 1, 7, 26, Cyan);
    fillRect(tick, 1, 1, 2, 26, Ice);
    fillRect(tick, 1, 1, 7, 2, White);
    fillRect(tick, 1, 22, 7, 5, CyanDeep);
    fillRect(tick, 3, 21, 5, 1, Cyan);
    return tick;
}

// One tick of an enemy's power gauge, drawn 12x34 (art pixels of two).
Canvas drawEnemyPowerTick()
{
    Canvas tick(6, 17);
    fillRect(tick, 0, 0, 6, 17, Wine);
    fillRect(tick, 1, 1, 4, 15, Red);
    fillRect(tick, 1, 1, 1, 15, Orange);
    fillRect(tick, 1, 1, 4, 1, Gold);
    fillRect(tick, 1, 13, 4, 3, Wine);
    return tick;
}

// The star sheet: the game reads only the top-left pixel.
Canvas drawStar()
{
    Canvas star(4, 1);
    plot(star, 0, 0, White);
    plot(star, 1, 0, Ice);
    plot(star, 2, 0, Gold);
    plot(star, 3, 0, Mist);
    return star;
}

// A ringed gas giant, lit from the upper left.
Canvas drawPlanet()
{
    Canvas planet(64, 64);
    const float cx = 32.0f;
    const float cy = 32.0f;
    const float r = 21.0f;
    const float tilt = 0.28f;
    auto ringAt = [&](float x, float y, bool front) {
        float dx = x - cx;
        float dy = y - cy;
        float along = dx * std::cos(tilt) + dy * std::sin(tilt);
        float across = -dx * std::sin(tilt) + dy * std::cos(tilt);
        float d = std::sqrt(along * along + across * across * 16.0f);
        bool isFront = across > 0.0f;
        return front == isFront && d > 25.0f && d < 31.0f && !(d > 27.5f && d < 28.5f);
    };
    auto ringColour = [&](float x, float y) {
        float dx = x - cx;
        float dy = y - cy;
        float along = dx * std::cos(tilt) + dy * std::sin(tilt);
        float across = -dx * std::sin(tilt) + dy * std::cos(tilt);
        float d = std::sqrt(along * along + across * across * 16.0f);
        return d < 27.5f ? Mist : Haze;
    };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            if (ringAt(px, py, false)) {
                plot(planet, x, y, ringColour(px, py) == Mist ? Haze : Slate);
            }
        }
    }
    static const Colour kBands[] = {Sand, Rust, Sand, Gold, Sand, Rust, Orange, Sand, Rust};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f - cx;
            float py = static_cast<float>(y) + 0.5f - cy;
            float d2 = px * px + py * py;
            if (d2 > r * r) {
                continue;
            }
            // Bands follow the ring's tilt and bend slightly with the sphere.
            float across = -px * std::sin(tilt) + py * std::cos(tilt);
            float bend = across + 0.02f * (px * std::cos(tilt)) * (px * std::cos(tilt)) / r;
            int band = static_cast<int>(std::floor((bend + r) / (2.0f * r) * 9.0f));
            band = std::clamp(band, 0, 8);
            Colour c = kBands[band];
            // Shadow on the lower right, with a dithered terminator.
            float light = (-px * 0.62f - py * 0.78f) / r + 0.35f;
            float threshold = static_cast<float>(bayer4(x, y)) / 16.0f;
            if (light < -0.55f + threshold * 0.35f) {
                c = Night;
            } else if (light < -0.2f + threshold * 0.3f) {
                c = darker(darker(c));
            } else if (light < 0.15f + threshold * 0.2f) {
                c = darker(c);
            } else if (light > 0.95f) {
                c = lighter(c);
            }
            plot(planet, x, y, c);
        }
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            float py = static_cast<float>(y) + 0.5f;
            if (ringAt(px, py, true)) {
                plot(planet, x, y, ringColour(px, py));
            }
        }
    }
    return planet;
}

// A test card with every palette colour; the game loads it and never draws it.
Canvas drawTestCard()
{
    Canvas card(64, 36);
    fillRect(card, 0, 0, 64, 36, Night);
    for (int i = 1; i < ColourCount; ++i) {
        int col = (i - 1) % 12;
        int row = (i - 1) / 12;
        fillRect(card, 2 + col * 5, 2 + row * 6, 5, 6, static_cast<Colour>(i));
    }
    for (int y = 15; y < 34; ++y) {
        for (int x = 2; x < 30; ++x) {
            plot(card, x, y, ((x / 2 + y / 2) % 2) ? White : Ink);
        }
    }
    fillEllipse(card, 47.0f, 24.5f, 9.5f, 9.5f, Cyan);
    fillEllipse(card, 47.0f, 24.5f, 5.0f, 5.0f, Gold);
    drawLine(card, 36, 15, 58, 33, Red);
    drawLine(card, 36, 33, 58, 15, Red);
    outline(card, White);
    return card;
}

// ---------------------------------------------------------------------------
// Background layers: 640x360 art (stretched to the window), each drawn on a
// wrapping canvas from periodic noise, so its right edge runs on into its
// left edge and two copies side by side show no seam. Skies stay clear for
// the stars and the planet; the ground reaches the bottom of every layer,
// because the layers shift up and down as the ship climbs and dives.

constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 360;

// Far mountains (the back layer): the palest and highest, with snowy peaks.
// Each peak is a cone; where cones overlap the nearer one hides the other, so
// every edge between two faces runs down a slope rather than straight down.
Canvas drawFarMountains()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    const float base = 244.0f;
    Lcg rng(5);
    struct Peak {
        float x, height, slope, nearness;
    };
    std::vector<Peak> peaks;
    for (int i = 0; i < 13; ++i) {
        peaks.push_back({w * static_cast<float>(i) / 13.0f + rng.range(-14.0f, 14.0f), rng.range(34.0f, 84.0f),
                         rng.range(0.6f, 1.0f), rng.unit()});
    }
    PeriodicNoise rough(11, 96, w);
    PeriodicNoise ridgeWander(12, 24, 360.0f);
    for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
            float fx = static_cast<float>(x) + 0.5f;
            float fy = static_cast<float>(y) + 0.5f;
            const Peak* owner = nullptr;
            float ownerDx = 0.0f;
            for (const Peak& peak : peaks) {
                float dx = fx - peak.x;
                dx -= w * std::round(dx / w); // nearest copy around the wrap
                float top = base - peak.height + std::fabs(dx) * peak.slope + 2.5f * rough.at(fx);
                if (fy >= top && (owner == nullptr || peak.nearness > owner->nearness)) {
                    owner = &peak;
                    ownerDx = dx;
                }
            }
            if (owner == nullptr) {
                if (fy >= base) {
                    plot(layer, x, y, Slate);
                }
                continue;
            }
            float peakTop = base - owner->height;
            float below = fy - peakTop;
            // The ridge from the summit leans right as it falls; left of it is
            // the lit face.
            float ridge = below * 0.3f + 3.0f * ridgeWander.at(fy + owner->x);
            bool lit = ownerDx < ridge;
            Colour c = lit ? Haze : Slate;
            float snowLine = 10.0f + owner->height * 0.22f + 3.0f * rough.at(fx * 3.0f);
            if (owner->height > 50.0f && below < snowLine) {
                c = lit ? Mist : Haze;
            }
            if (fy > base + 8.0f) {
                // The foot of the range sinks into haze.
                float fade = (fy - base - 8.0f) / 24.0f;
                if (fade * 16.0f > static_cast<float>(bayer4(x, y))) {
                    c = Slate;
                }
            }
            plot(layer, x, y, c);
        }
    }
    // A bright rim where each face meets the sky.
    for (int x = 0; x < kLayerWidth; ++x) {
        for (int y = 0; y < kLayerHeight; ++y) {
            if (filled(layer, x, y)) {
                Colour c = at(layer, x, y).colour;
                plot(layer, x, y, c == Slate ? Haze : (c == Haze ? Mist : c));
                break;
            }
        }
    }
    return layer;
}

// The third layer: flat-topped buttes with banded cliffs over a plain.
Canvas drawMesas()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    struct Butte {
        float x, top, halfWidth, cliff, nearness;
    };
    Lcg rng(21);
    std::vector<Butte> buttes;
    for (int i = 0; i < 7; ++i) {
        buttes.push_back({w * static_cast<float>(i) / 7.0f + rng.range(-20.0f, 20.0f), rng.range(196.0f, 238.0f),
                          rng.range(14.0f, 38.0f), rng.range(16.0f, 30.0f), rng.unit()});
    }
    PeriodicNoise plain(22, 16, w);
    PeriodicNoise crumble(23, 160, w);
    for (int y = 0; y < kLayerHeight; ++y) {
        for (int x = 0; x < kLayerWidth; ++x) {
            float fx = static_cast<float>(x) + 0.5f;
            float fy = static_cast<float>(y) + 0.5f;
            const Butte* owner = nullptr;
            float ownerDx = 0.0f;
            float ownerHalf = 0.0f;
            for (const Butte& b : buttes) {
                float dx = fx - b.x;
                dx -= w * std::round(dx / w);
                float depth = fy - (b.top + 1.5f * crumble.at(fx));
                if (depth < 0.0f) {
                    continue;
                }
                // Steep cliffs, then a spreading slope of scree at their foot.
                float half = b.halfWidth + depth * 0.2f + std::max(0.0f, depth - b.cliff) * 1.1f;
                if (std::fabs(dx) <= half && (owner == nullptr || b.nearness > owner->nearness)) {
                    owner = &b;
                    ownerDx = dx;
                    ownerHalf = half;
                }
            }
            float plainTop = 262.0f - 5.0f * plain.at(fx);
            if (fy >= plainTop) {
                owner = nullptr; // the plain runs in front of every foot
            } else if (owner == nullptr) {
                continue;
            }
            Colour c = Dusk;
            if (owner != nullptr) {
                float depth = fy - owner->top;
                bool scree = depth > owner->cliff;
                if (ownerDx < -ownerHalf + (scree ? 5.0f : 3.0f)) {
                    c = Slate;
                } else if (ownerDx > ownerHalf - 4.0f) {
                    c = Night;
                } else if (!scree && static_cast<int>(depth) % 7 == 4 && bayer4(x, y) < 10) {
                    c = Slate;
                } else if (scree && bayer4(x, y) < 3) {
                    c = Night;
                }
            } else if (static_cast<int>(fy - plainTop) % 9 == 5 && bayer4(x, y) < 6) {
                c = Slate;
            }
            if (y > 288 && bayer4(x, y) < (y - 288) / 3) {
                c = Night;
            }
            plot(layer, x, y, c);
        }
    }
    // Flat tops catch the light.
    for (int x = 0; x < kLayerWidth; ++x) {
        for (int y = 0; y < kLayerHeight; ++y) {
            if (filled(layer, x, y)) {
                plot(layer, x, y, Haze);
                if (at(layer, x, y + 1).colour == Dusk) {
                    plot(layer, x, y + 1, Slate);
                }
                break;
            }
        }
    }
    return layer;
}

// The second layer: rounded hills under a forest of pointed trees.
Canvas drawForestHills()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    PeriodicNoise hills(31, 7, w);
    PeriodicNoise bumps(32, 40, w);
    std::vector<int> ground(kLayerWidth);
    for (int x = 0; x < kLayerWidth; ++x) {
        float fx = static_cast<float>(x) + 0.5f;
        ground[static_cast<size_t>(x)] = static_cast<int>(272.0f - 22.0f * hills.at(fx) - 5.0f * bumps.at(fx));
    }
    // Trees stand on the ground; drawn first so the hill rim covers roots.
    Lcg rng(33);
    for (int x = 0; x < kLayerWidth; x += 3) {
        if (rng.below(10) < 4) {
            continue;
        }
        int height = 8 + rng.below(12);
        int base = ground[static_cast<size_t>(x)] + 2;
        for (int row = 0; row < height; ++row) {
            int half = (row * 4) / height + ((row % 3 == 2) ? 1 : 0);
            for (int dx = -half; dx <= half; ++dx) {
                Colour c = dx < 0 && row > 1 ? Dusk : Night;
                plot(layer, x + dx, base - height + row, c);
            }
        }
    }
    for (int x = 0; x < kLayerWidth; ++x) {
        int top = ground[static_cast<size_t>(x)];
        for (int y = top; y < kLayerHeight; ++y) {
            Colour c = Night;
            if (y - top < 2) {
                c = Dusk;
            } else if ((bayer4(x, y) == 0 && (x * 7 + y * 3) % 5 == 0)) {
                c = Dusk;
            }
            plot(layer, x, y, c);
        }
    }
    return layer;
}

// The front layer: the darkest, lowest ground: boulders and a few crooked
// spires, all lit along their sky-facing edges.
Canvas drawFrontRocks()
{
    Canvas layer(kLayerWidth, kLayerHeight, true);
    const float w = static_cast<float>(kLayerWidth);
    PeriodicNoise swell(41, 6, w);
    PeriodicNoise jag(42, 128, w);
    std::vector<int> ground(kLayerWidth);
    for (int x = 0; x < kLayerWidth; ++x) {
        float fx = static_cast<float>(x) + 0.5f;
        ground[static_cast<size_t>(x)] = static_cast<int>(296.0f - 14.0f * swell.at(fx) - 4.0f * std::fabs(jag.at(fx)));
        fillRect(layer, x, ground[static_cast<size_t>(x)], 1, kLayerHeight, Ink);
    }
    Lcg rng(43);
    auto groundAt = [&](float x) {
        int ix = static_cast<int>(std::floor(x));
        return static_cast<float>(ground[static_cast<size_t>(((ix % kLayerWidth) + kLayerWidth) % kLayerWidth)]);
    };
    // Every shape is drawn twice, a layer's width apart, so one that crosses
    // the right edge comes back in on the left.
    auto fillWrapped = [&](Poly shape) {
        fillPolygon(layer, shape, Ink);
        for (Vec& v : shape) {
            v.x -= w;
        }
        fillPolygon(layer, shape, Ink);
    };
    for (int i = 0; i < 22; ++i) {
        float x = rng.range(0.0f, w);
        float rx = rng.range(6.0f, 17.0f);
        float ry = rx * rng.range(0.5f, 0.8f);
        float y = groundAt(x) - ry * 0.25f;
        fillWrapped(ellipsePoly(x, y, rx, ry, 14));
    }
    for (int i = 0; i < 4; ++i) {
        float x = w * static_cast<float>(i) / 4.0f + rng.range(20.0f, 120.0f);
        float baseY = groundAt(x) + 6.0f;
        float height = rng.range(40.0f, 66.0f);
        float lean = rng.range(-10.0f, 10.0f);
        float half = rng.range(9.0f, 14.0f);
        fillWrapped({{x - half, baseY},
                     {x - half * 0.7f + lean * 0.3f, baseY - height * 0.35f},
                     {x - half * 0.35f + lean * 0.7f, baseY - height * 0.75f},
                     {x - half * 0.1f + lean, baseY - height},
                     {x + half * 0.25f + lean * 0.9f, baseY - height * 0.85f},
                     {x + half * 0.3f + lean * 0.6f, baseY - height * 0.5f},
                     {x + half * 0.7f + lean * 0.2f, baseY - height * 0.3f},
                     {x + half, baseY}});
    }
    rimLight(layer, Pine, Moss);
    // Below the lit rim the rock darkens gradually into the ground.
    for (int x = 0; x < kLayerWidth; ++x) {
        int open = 0;
        for (int y = 0; y < kLayerHeight; ++y) {
            if (!filled(layer, x, y)) {
                open = y + 1;
                continue;
            }
            int depth = y - open;
            if (at(layer, x, y).colour == Ink && depth < 9 && bayer4(x, y) < 9 - depth) {
                plot(layer, x, y, depth < 4 ? Moss : Night);
            }
        }
    }
    // Cracks and pebbles in the near ground.
    for (int i = 0; i < 120; ++i) {
        int x = rng.below(kLayerWidth);
        int y = ground[static_cast<size_t>(x)] + 6 + rng.below(50);
        if (at(layer, x, y).colour == Ink) {
            plot(layer, x, y, Night);
            plot(layer, x + 1, y, Night);
            if (i % 3 == 0) {
                plot(layer, x, y - 1, Moss);
            }
        }
    }
    return layer;
}

// ---------------------------------------------------------------------------
// HUD: a light frame over the whole window at 640x360, half the window's
// pixels. The gauge's tick row (window x 52..457, y 65..93) stays fully clear
// inside its frame; the score panel sits where the score is lettered (from
// window x 1060, y 70).

constexpr int kHudWidth = 640;
constexpr int kHudHeight = 360;

Canvas drawHud()
{
    Canvas hud(kHudWidth, kHudHeight);
    const std::uint8_t plate = 150;

    // Corner brackets.
    auto bracket = [&](int x, int y, int sx, int sy) {
        for (int i = 0; i < 28; ++i) {
            plot(hud, x + sx * i, y, Slate);
            plot(hud, x, y + sy * i, Slate);
        }
        for (int i = 0; i < 12; ++i) {
            plot(hud, x + sx * i, y + sy, Cyan);
            plot(hud, x + sx, y + sy * i, Cyan);
        }
    };
    bracket(4, 4, 1, 1);
    bracket(kHudWidth - 5, 4, -1, 1);
    bracket(4, kHudHeight - 5, 1, -1);
    bracket(kHudWidth - 5, kHudHeight - 5, -1, -1);

    // Gauge: a dark plate with a bolt icon, framed around the clear tick row.
    fillRect(hud, 8, 26, 228, 27, Ink, plate);
    fillRect(hud, 25, 31, 205, 17, Clear);
    for (int x = 23; x <= 231; ++x) {
        plot(hud, x, 29, Slate);
        plot(hud, x, 49, Slate);
    }
    for (int y = 29; y <= 49; ++y) {
        plot(hud, 23, y, Slate);
        plot(hud, 231, y, Slate);
    }
    // Notches every ten ticks (a tick is six art pixels apart).
    for (int tick = 0; tick <= 30; tick += 10) {
        int x = 26 + 6 * tick;
        plot(hud, x, 50, Cyan);
        plot(hud, x, 51, Cyan);
    }
    Canvas bolt(24, 24);
    fillPolygon(bolt, {{13, 2}, {5, 13}, {10, 13}, {8, 21}, {17, 9}, {12, 9}, {15, 2}}, Gold);
    outline(bolt, Wine);
    stamp(hud, bolt, 1, 28);

    // Score panel.
    fillRect(hud, 516, 26, 116, 28, Ink, plate);
    for (int x = 516; x < 632; ++x) {
        plot(hud, x, 25, Slate);
        plot(hud, x, 54, Slate);
    }
    for (int y = 25; y <= 54; ++y) {
        plot(hud, 515, y, Slate);
        plot(hud, 632, y, Slate);
    }
    Canvas star(12, 12);
    fillPolygon(star, {{6, 0.5f}, {7.5f, 4.5f}, {11.5f, 5}, {8.5f, 7.5f}, {9.5f, 11.5f}, {6, 9}, {2.5f, 11.5f},
                       {3.5f, 7.5f}, {0.5f, 5}, {4.5f, 4.5f}},
                Gold);
    stamp(hud, star, 518, 34);

    // Thin rails along the top and bottom edges.
    for (int x = 40; x < kHudWidth - 40; x += 2) {
        if (x < 240 || x > 510) {
            plot(hud, x, 4, Dusk, 200);
        }
        plot(hud, x, kHudHeight - 5, Dusk, 200);
    }
    return hud;
}

// ---------------------------------------------------------------------------
// Text, through SDL_ttf in solid mode from our own pixel font.

Canvas letter(TTF_Font* font, const std::string& text, Colour colour)
{
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text.c_str(), white);
    if (rendered == nullptr) {
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    Canvas out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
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

// Letters `text` with its ink's top edge at `y`, placed by `x` as `align`
// says; an optional shadow falls one font pixel down and to the right.
void placeText(Canvas& dest, TTF_Font* font, const std::string& text, Colour colour, int x, int y, Align align,
               Colour shadow = Clear)
{
    Canvas ink = trimmed(letter(font, text, colour));
    if (ink.width == 0) {
        return;
    }
    if (align == Align::Centre) {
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
    stamp(dest, ink, x, y);
}

// ---------------------------------------------------------------------------
// Start screen: shown over the frozen scene for the first five seconds; a
// dark veil, a panel with the title, the keys, and the one rule that matters.

Canvas drawStartScreen(const FontSet& fonts, const Canvas& playerShip, const Canvas& patroller)
{
    Canvas screen(kHudWidth, kHudHeight);
    fillRect(screen, 0, 0, kHudWidth, kHudHeight, Ink, 110);
    const int panelX = 110;
    const int panelY = 26;
    const int panelW = 420;
    const int panelH = 308;
    const int centre = kHudWidth / 2;
    fillRect(screen, panelX, panelY, panelW, panelH, Night, 236);
    for (int x = panelX; x < panelX + panelW; ++x) {
        plot(screen, x, panelY, Cyan);
        plot(screen, x, panelY + panelH - 1, Cyan);
        plot(screen, x, panelY + 2, CyanDeep);
        plot(screen, x, panelY + panelH - 3, CyanDeep);
    }
    for (int y = panelY; y < panelY + panelH; ++y) {
        plot(screen, panelX, y, Cyan);
        plot(screen, panelX + panelW - 1, y, Cyan);
    }

    placeText(screen, fonts.title, "ZEPHRANE", Ice, centre, panelY + 18, Align::Centre, CyanDeep);

    // The ship and one of its enemies, facing off under the title.
    stamp(screen, playerShip, panelX + 70, panelY + 58);
    stamp(screen, patroller, panelX + panelW - 134, panelY + 58);
    for (int x = panelX + 136; x < panelX + 200; x += 6) {
        fillRect(screen, x, panelY + 98, 3, 1, Ice);
    }

    struct KeyLine {
        const char* key;
        const char* action;
    };
    const KeyLine keys[] = {
        {"ARROWS", "STEER"},
        {"SPACE", "FIRE, RESTART"},
        {"ESCAPE", "QUIT"},
        {"F11, ALT+ENTER", "FULLSCREEN"},
    };
    int y = panelY + 126;
    for (const KeyLine& line : keys) {
        placeText(screen, fonts.large, line.key, Ice, centre - 40, y, Align::Right);
        placeText(screen, fonts.large, line.action, Mist, centre - 16, y, Align::Left);
        y += 20;
    }
    placeText(screen, fonts.small, "GAMEPAD: STICK OR D-PAD, A FIRES, START QUITS", Ice, centre, y + 2, Align::Centre);
    y += 20;
    placeText(screen, fonts.large, "POWER IS AMMUNITION", Gold, centre, y, Align::Centre, Wine);
    y += 22;
    placeText(screen, fonts.large, "AND LIFE", Gold, centre, y, Align::Centre, Wine);
    y += 22;
    placeText(screen, fonts.small, "EVERY SHOT AND EVERY HIT COSTS ONE", Sand, centre, y, Align::Centre);
    y += 14;
    placeText(screen, fonts.small, "WRECKS LEAVE POWER CELLS: FLY INTO THEM", Lime, centre, y, Align::Centre);
    return screen;
}

// ---------------------------------------------------------------------------
// Writing the files.

struct Asset {
    std::string file;
    Canvas art;
    int scaleX, scaleY; // art pixel to image pixel
    // How the game reads it, for the contact sheet: cells of cellW x cellH art
    // pixels, stepping stepX across; zero means drawn whole.
    int cellW = 0, cellH = 0, stepX = 0, frames = 0;
};

SDL_Surface* toSurface(const Canvas& art, int scaleX, int scaleY)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, art.width * scaleX, art.height * scaleY, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Pixel p = at(art, x / scaleX, y / scaleY);
            const Rgb& c = kPalette[p.colour];
            bool clear = p.colour == Clear;
            row[x * 4 + 0] = clear ? 0 : c.r;
            row[x * 4 + 1] = clear ? 0 : c.g;
            row[x * 4 + 2] = clear ? 0 : c.b;
            row[x * 4 + 3] = clear ? 0 : p.alpha;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

bool save(const Asset& asset, const std::string& folder)
{
    SDL_Surface* surface = toSurface(asset.art, asset.scaleX, asset.scaleY);
    std::string path = folder + "/" + asset.file;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), IMG_GetError());
    }
    return ok;
}

// ---------------------------------------------------------------------------
// The game's icon: the ship climbing across a round patch of night sky, for
// the window, the desktop menu and the package. Drawn once at art size and
// written at every size a desktop asks for.

constexpr int kIconArtSize = 64;
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr const char* kIconFolder = "icons";

Canvas drawIcon(const Canvas& climbingShip)
{
    Canvas icon(kIconArtSize, kIconArtSize);
    const float centre = static_cast<float>(kIconArtSize) / 2.0f;
    fillEllipse(icon, centre, centre, centre - 0.5f, centre - 0.5f, CyanDeep);
    fillEllipse(icon, centre, centre, centre - 2.5f, centre - 2.5f, Night);
    const int stars[][2] = {{14, 15}, {45, 11}, {52, 42}, {19, 49}, {31, 8}, {9, 33}};
    for (const auto& star : stars) {
        plot(icon, star[0], star[1], Mist);
    }
    // The ship's drawn pixels, centred on the badge.
    int left = climbingShip.width, right = -1, top = climbingShip.height, bottom = -1;
    for (int y = 0; y < climbingShip.height; ++y) {
        for (int x = 0; x < climbingShip.width; ++x) {
            if (filled(climbingShip, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    stamp(icon, climbingShip, (kIconArtSize - (right + left + 1)) / 2, (kIconArtSize - (bottom + top + 1)) / 2);
    return icon;
}

// Resamples the icon to `size` pixels a side: whole enlargements keep the
// pixels crisp; smaller sizes average each pixel's share of the art
// (weighted by alpha, so clear pixels lend no colour to the edge).
SDL_Surface* iconSurface(const Canvas& icon, int size)
{
    if (size % icon.width == 0) {
        return toSurface(icon, size / icon.width, size / icon.height);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    const double scale = static_cast<double>(icon.width) / size;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = static_cast<int>(y * scale); sy < std::ceil((y + 1) * scale); ++sy) {
                const double h = std::min<double>(sy + 1, (y + 1) * scale) - std::max<double>(sy, y * scale);
                for (int sx = static_cast<int>(x * scale); sx < std::ceil((x + 1) * scale); ++sx) {
                    const double w = std::min<double>(sx + 1, (x + 1) * scale) - std::max<double>(sx, x * scale);
                    const Pixel p = at(icon, sx, sy);
                    const Rgb& c = kPalette[p.colour];
                    const double weight = w * h * (p.colour == Clear ? 0 : p.alpha);
                    r += c.r * weight;
                    g += c.g * weight;
                    b += c.b * weight;
                    a += weight;
                }
            }
            const auto channel = [](double value) { return static_cast<std::uint8_t>(std::lround(value)); };
            row[x * 4 + 0] = a > 0 ? channel(r / a) : 0;
            row[x * 4 + 1] = a > 0 ? channel(g / a) : 0;
            row[x * 4 + 2] = a > 0 ? channel(b / a) : 0;
            row[x * 4 + 3] = channel(a / (scale * scale));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

// Writes <AssetsDir>/icons/zephrane_<size>.png for every size.
bool writeIcons(const Canvas& icon, const std::string& assetsFolder)
{
    bool ok = true;
    for (int size : kIconSizes) {
        SDL_Surface* surface = iconSurface(icon, size);
        const std::string path =
            assetsFolder + "/" + kIconFolder + "/zephrane_" + std::to_string(size) + ".png";
        if (IMG_SavePNG(surface, path.c_str()) != 0) {
            std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), IMG_GetError());
            ok = false;
        }
        SDL_FreeSurface(surface);
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Contact sheet: every picture on one page, sheets split into their cells
// (as the game reads them) with a frame around each, over a checkerboard
// that shows where they are transparent.

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Page {
    int width, height;
    std::vector<Rgba> pixels;
    void blend(int x, int y, Rgb c, int alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        Rgba& p = pixels[static_cast<size_t>(y * width + x)];
        p.r = static_cast<std::uint8_t>((c.r * alpha + p.r * (255 - alpha)) / 255);
        p.g = static_cast<std::uint8_t>((c.g * alpha + p.g * (255 - alpha)) / 255);
        p.b = static_cast<std::uint8_t>((c.b * alpha + p.b * (255 - alpha)) / 255);
        p.a = 255;
    }
};

constexpr int kPageWidth = 1316;
constexpr int kPageMargin = 10;
constexpr int kItemGap = 16;
constexpr int kCellGap = 3;

struct Placed {
    const Asset* asset;
    int zoom;
    int x, y, w, h;
};

// Size on the page of one cell and of the whole exploded sheet.
void pageSize(const Asset& asset, int zoom, int& w, int& h)
{
    int cellW = asset.cellW ? asset.cellW : asset.art.width;
    int cellH = asset.cellH ? asset.cellH : asset.art.height;
    int cols = asset.frames ? asset.frames : (asset.cellW ? asset.art.width / asset.cellW : 1);
    int rows = asset.cellH && !asset.frames ? asset.art.height / asset.cellH : 1;
    w = cols * (cellW * asset.scaleX * zoom + kCellGap) - kCellGap;
    h = rows * (cellH * asset.scaleY * zoom + kCellGap) - kCellGap;
}

void drawPlaced(Page& page, const Placed& placed)
{
    const Asset& asset = *placed.asset;
    int cellW = asset.cellW ? asset.cellW : asset.art.width;
    int cellH = asset.cellH ? asset.cellH : asset.art.height;
    int stepX = asset.stepX ? asset.stepX : cellW;
    int cols = asset.frames ? asset.frames : (asset.cellW ? asset.art.width / asset.cellW : 1);
    int rows = asset.cellH && !asset.frames ? asset.art.height / asset.cellH : 1;
    int pxW = asset.scaleX * placed.zoom;
    int pxH = asset.scaleY * placed.zoom;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            int ox = placed.x + col * (cellW * pxW + kCellGap);
            int oy = placed.y + row * (cellH * pxH + kCellGap);
            int w = cellW * pxW;
            int h = cellH * pxH;
            for (int y = -1; y <= h; ++y) {
                for (int x = -1; x <= w; ++x) {
                    bool frame = x < 0 || y < 0 || x == w || y == h;
                    if (frame) {
                        page.blend(ox + x, oy + y, kPalette[Gold], 255);
                        continue;
                    }
                    bool dark = ((x / 8) + (y / 8)) % 2 == 0;
                    page.blend(ox + x, oy + y, dark ? Rgb{40, 40, 46} : Rgb{58, 58, 66}, 255);
                    Pixel p = at(asset.art, col * stepX + x / pxW, row * cellH + y / pxH);
                    if (p.colour != Clear) {
                        page.blend(ox + x, oy + y, kPalette[p.colour], p.alpha);
                    }
                }
            }
        }
    }
}

void drawLabel(Page& page, TTF_Font* font, const std::string& text, int x, int y)
{
    Canvas ink = letter(font, text, Mist);
    for (int py = 0; py < ink.height; ++py) {
        for (int px = 0; px < ink.width; ++px) {
            if (filled(ink, px, py)) {
                page.blend(x + px, y + py, kPalette[Mist], 255);
            }
        }
    }
}

bool writeContactSheet(const std::vector<Asset>& assets, TTF_Font* labelFont, const std::string& path)
{
    // Small sprites are shown enlarged; the full-window pictures at art size.
    std::vector<Placed> placed;
    int x = kPageMargin;
    int y = kPageMargin;
    int rowHeight = 0;
    const int labelHeight = 16;
    for (const Asset& asset : assets) {
        int w = 0;
        int h = 0;
        pageSize(asset, 1, w, h);
        int zoom = 1;
        auto fits = [&](int z) {
            return (w * z <= 640 && h * z <= 400) || (w * z <= kPageWidth - 2 * kPageMargin && h * z <= 200);
        };
        while (zoom < 4 && fits(zoom + 1)) {
            ++zoom;
        }
        pageSize(asset, zoom, w, h);
        if (x + w > kPageWidth - kPageMargin) {
            x = kPageMargin;
            y += rowHeight + 20;
            rowHeight = 0;
        }
        placed.push_back({&asset, zoom, x, y + labelHeight, w, h});
        x += std::max(w, 160) + kItemGap;
        rowHeight = std::max(rowHeight, h + labelHeight);
    }
    Page page{kPageWidth, y + rowHeight + kPageMargin, {}};
    page.pixels.assign(static_cast<size_t>(page.width * page.height), Rgba{14, 12, 26, 255});
    for (const Placed& p : placed) {
        drawPlaced(page, p);
        std::string label = p.asset->file;
        if (p.zoom > 1) {
            label += "  x" + std::to_string(p.zoom);
        }
        drawLabel(page, labelFont, label, p.x, p.y - labelHeight);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, page.width, page.height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    for (int py = 0; py < page.height; ++py) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + py * surface->pitch;
        for (int px = 0; px < page.width; ++px) {
            const Rgba& c = page.pixels[static_cast<size_t>(py * page.width + px)];
            row[px * 4 + 0] = c.r;
            row[px * 4 + 1] = c.g;
            row[px * 4 + 2] = c.b;
            row[px * 4 + 3] = c.a;
        }
    }
    SDL_UnlockSurface(surface);
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), IMG_GetError());
    }
    return ok;
}

Canvas stackCells(const std::vector<Canvas>& cells)
{
    Canvas sheet(cells[0].width, cells[0].height * static_cast<int>(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        stamp(sheet, cells[i], 0, static_cast<int>(i) * cells[0].height);
    }
    return sheet;
}

constexpr const char* kFontPath = "Fonts/Thirteen-Pixel-Fonts.ttf";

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

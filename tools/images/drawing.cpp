/*
 * Draws pictures in palette colours on a Canvas whose pixels each hold a colour and an alpha.
 * Shapes are written through plot, which wraps x where the canvas asks for it and drops points
 * outside, so callers need not clip. The shading passes (bevel, shadeRound, rimLight, outline)
 * work on a shape already drawn: they read a copy taken at the start and write to the canvas
 * itself. A pixel counts as filled when its colour is not Clear.
 */
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace images {

namespace {

// One step darker and one step lighter for each colour, used by shading.
struct Ramp {
    Colour darker, lighter;
};

// Indexed by Colour, so the rows must keep the enum's order. The two steps are not inverses: Steel
// darkens to Night, but Night lightens to Dusk.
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

// Changes x in place on a wrapping canvas, so the caller indexes with the wrapped value; y never
// wraps. With width 8, x = -3 leaves remainder -3, and adding 8 gives 5.
bool locate(const Canvas& canvas, int& x, int y)
{
    if (canvas.wrapX) {
        x = ((x % canvas.width) + canvas.width) % canvas.width;
    }
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

} // namespace

Colour darker(Colour c) { return kRamps[c].darker; }
Colour lighter(Colour c) { return kRamps[c].lighter; }

Pixel at(const Canvas& canvas, int x, int y)
{
    if (!locate(canvas, x, y)) {
        return {};
    }
    return canvas.pixels[static_cast<size_t>(y * canvas.width + x)];
}

bool filled(const Canvas& canvas, int x, int y) { return at(canvas, x, y).colour != Clear; }

// Replaces the pixel rather than blending with it. Plotting Clear erases, whatever alpha is
// passed.
void plot(Canvas& canvas, int x, int y, Colour colour, std::uint8_t alpha)
{
    if (!locate(canvas, x, y)) {
        return;
    }
    Pixel& p = canvas.pixels[static_cast<size_t>(y * canvas.width + x)];
    p.colour = colour;
    p.alpha = colour == Clear ? 0 : alpha;
}

void paint(Canvas& canvas, int x, int y, Colour colour)
{
    if (filled(canvas, x, y)) {
        plot(canvas, x, y, colour, at(canvas, x, y).alpha);
    }
}

void fillRect(Canvas& canvas, int x, int y, int w, int h, Colour colour, std::uint8_t alpha)
{
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            plot(canvas, col, row, colour, alpha);
        }
    }
}

void fillEllipse(Canvas& canvas, float cx, float cy, float rx, float ry, Colour colour, std::uint8_t alpha)
{
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            // Tests the pixel's centre. With cx = 2 and rx = 1, u is -0.5, 0.5 and 1.5 for x = 1,
            // 2 and 3, so column 3 stays out.
            float u = (static_cast<float>(x) + 0.5f - cx) / rx;
            float v = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f) {
                plot(canvas, x, y, colour, alpha);
            }
        }
    }
}

// Bresenham's line, with both ends drawn. From (0, 0) to (4, 2) the error starts at 4 - 2 = 2 and
// the pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
void drawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Colour colour, bool overShapeOnly)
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
        // Both tests below use the error from before this step, so one pass can move in x and y
        // together.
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

void fillPolygon(Canvas& canvas, const Poly& poly, Colour colour, std::uint8_t alpha)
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
            // Each edge owns its upper end but not its lower one, so a corner on the sample line
            // is not counted twice where the outline passes through it. Horizontal edges never
            // qualify, which also keeps the division below from meeting zero.
            if ((a.y <= sampleY && b.y > sampleY) || (b.y <= sampleY && a.y > sampleY)) {
                crossings.push_back(a.x + (sampleY - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // A pixel is filled when its centre lies between the crossings. Crossings 2.0 and 5.0
            // give from = 2 and to = 5, so columns 2, 3 and 4; a shape starting at 5.0 begins at
            // column 5 without overlap.
            int from = static_cast<int>(std::ceil(crossings[i] - 0.5f));
            int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5f));
            for (int x = from; x < to; ++x) {
                plot(canvas, x, y, colour, alpha);
            }
        }
    }
}

Poly posed(const Poly& poly, const Pose& pose)
{
    Poly out;
    for (const Vec& v : poly) {
        out.push_back(pose.apply(v));
    }
    return out;
}

Poly ellipsePoly(float cx, float cy, float rx, float ry, int segments)
{
    Poly out;
    // The first point is not repeated at the end, since fillPolygon closes the outline itself.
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
    // Mirroring reverses the direction in which the points turn; walking them backwards restores
    // it.
    for (auto it = poly.rbegin(); it != poly.rend(); ++it) {
        out.push_back({it->x, 2 * axisY - it->y});
    }
    return out;
}

void stamp(Canvas& dest, const Canvas& part, int atX, int atY)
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

// Gives a threshold from 0 to 15, each once in a 4 x 4 block, so a test for < 8 picks half the
// pixels. Adding 4 before the second modulo keeps negative coordinates in the table.
int bayer4(int x, int y)
{
    static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kMatrix[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
}

void bevel(Canvas& canvas, int depth)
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
            // The lower edge wins, so a part too thin for both bands turns dark. The left side
            // gets a light edge one pixel wide whatever the depth.
            if (edgeBelow) {
                plot(canvas, x, y, darker(p.colour), p.alpha);
            } else if (edgeAbove || !filled(source, x - 1, y)) {
                plot(canvas, x, y, lighter(p.colour), p.alpha);
            }
        }
    }
}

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
            // Position down the column's span, from 0 to 1. In a span of 10, row 0 (0.05) is
            // lightened, row 7 (0.75) darkened once and row 9 (0.95) twice. Row 8 (0.85) goes down
            // two steps where dithered and one elsewhere, which softens the border between bands.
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

void rimLight(Canvas& canvas, Colour edge, Colour inner)
{
    Canvas source = canvas;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            if (!filled(source, x, y)) {
                continue;
            }
            // The light comes from the upper left. The inner colour is tried only when the pixel
            // is not on the rim itself, so it forms a second band behind the edge.
            if (!filled(source, x, y - 1) || !filled(source, x - 1, y - 1) || !filled(source, x - 1, y)) {
                plot(canvas, x, y, edge);
            } else if (!filled(source, x, y - 2) || !filled(source, x - 2, y - 1)) {
                plot(canvas, x, y, inner);
            }
        }
    }
}

void outline(Canvas& canvas, Colour colour, bool diagonals)
{
    // Neighbours must be read from the copy: a freshly outlined pixel would otherwise count as
    // filled, and the outline would spread across the row.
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

} // namespace images

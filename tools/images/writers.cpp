/*
 * Turns palette canvases into PNG files: pictures enlarged by whole factors, the icon resampled to
 * a set of sizes, and a contact sheet holding every picture. Plain pictures and whole-number icon
 * enlargements share one canvas-to-surface routine, while other icon sizes are averaged by area.
 * The contact sheet is laid out first, then painted into a pixel array in memory, and only copied
 * to an SDL surface at the end. No state is kept between calls. A failed write is reported on
 * stderr and comes back as false, so the caller can carry on and still fail overall.
 */
#include "writers.h"

#include "lettering.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace images {

namespace {

// Enlarges by dividing each surface coordinate back to its art pixel: at scaleX 2, columns 6 and 7
// both read art column 3. Both scales must be at least 1. The caller owns the surface and must
// free it.
SDL_Surface* toSurface(const Canvas& art, int scaleX, int scaleY)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, art.width * scaleX, art.height * scaleY, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found through pitch, since SDL may pad a row beyond width * 4 bytes. RGBA32
        // fixes the byte order as r, g, b, a on any machine.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Pixel p = at(art, x / scaleX, y / scaleY);
            const Rgb& c = kPalette[p.colour];
            // Clear pixels become four zero bytes, so the palette entry behind Clear never reaches
            // the file.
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

} // namespace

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
// The icon at every size a desktop asks for.

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr const char* kIconFolder = "icons";

// Resamples the icon to `size` pixels a side: whole enlargements keep the
// pixels crisp; smaller sizes average each pixel's share of the art
// (weighted by alpha, so clear pixels lend no colour to the edge).
SDL_Surface* iconSurface(const Canvas& icon, int size)
{
    // Only the width is tested, so the icon is taken to be square. The caller frees the surface
    // from either path.
    if (size % icon.width == 0) {
        return toSurface(icon, size / icon.width, size / icon.height);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(surface);
    // Art pixels per icon pixel: 64-pixel art at size 48 gives 1.333, so icon row 1 covers art
    // rows 1.333 to 2.667.
    const double scale = static_cast<double>(icon.width) / size;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = static_cast<int>(y * scale); sy < std::ceil((y + 1) * scale); ++sy) {
                // Height of the overlap between art row sy and this icon pixel. In the 64 to 48
                // case, icon row 1 takes 0.667 of art row 1 and 0.667 of art row 2, which add up
                // to the scale.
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
            // Dividing by the summed weight undoes the alpha weighting; a fully clear pixel has no
            // weight and would divide by zero.
            row[x * 4 + 0] = a > 0 ? channel(r / a) : 0;
            row[x * 4 + 1] = a > 0 ? channel(g / a) : 0;
            row[x * 4 + 2] = a > 0 ? channel(b / a) : 0;
            // Alpha is averaged over the whole area, clear parts included, so edges fade. At scale
            // 2, two opaque art pixels of four give 510 / 4, rounded to 128.
            row[x * 4 + 3] = channel(a / (scale * scale));
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

} // namespace

// One failed size does not stop the rest; the result is true only if every size was written. The
// icons folder must already exist, as IMG_SavePNG does not create it.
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

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Row-major pixels, which must number width * height before anything is blended. Drawing outside
// the page is dropped, so callers need not clip.
struct Page {
    int width, height;
    std::vector<Rgba> pixels;
    void blend(int x, int y, Rgb c, int alpha)
    {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        Rgba& p = pixels[static_cast<size_t>(y * width + x)];
        // Alpha runs from 0 to 255, and 255 replaces the old colour exactly. At alpha 128, 200
        // over 40 gives 30680 / 255, cut to 120.
        p.r = static_cast<std::uint8_t>((c.r * alpha + p.r * (255 - alpha)) / 255);
        p.g = static_cast<std::uint8_t>((c.g * alpha + p.g * (255 - alpha)) / 255);
        p.b = static_cast<std::uint8_t>((c.b * alpha + p.b * (255 - alpha)) / 255);
        p.a = 255;
    }
};

constexpr int kPageWidth = 1316;
constexpr int kPageMargin = 10;
constexpr int kItemGap = 16;
// Neighbouring frames each take one pixel of this gap, leaving one pixel of page between them.
constexpr int kCellGap = 3;

// Borrows its asset, so the vector of assets must stay unchanged until drawing is done. x and y
// are the picture's corner, below its label.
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
    // A frame count means a single row of windows that may overlap, so the sheet's width cannot
    // give the number of columns.
    int cols = asset.frames ? asset.frames : (asset.cellW ? asset.art.width / asset.cellW : 1);
    int rows = asset.cellH && !asset.frames ? asset.art.height / asset.cellH : 1;
    // The last cell has no gap after it: three cells 64 high at scale 2 and zoom 1 take 3 * 131 -
    // 3 = 390. drawPlaced must space its cells the same way.
    w = cols * (cellW * asset.scaleX * zoom + kCellGap) - kCellGap;
    h = rows * (cellH * asset.scaleY * zoom + kCellGap) - kCellGap;
}

void drawPlaced(Page& page, const Placed& placed)
{
    const Asset& asset = *placed.asset;
    int cellW = asset.cellW ? asset.cellW : asset.art.width;
    int cellH = asset.cellH ? asset.cellH : asset.art.height;
    // A step smaller than the cell width makes successive windows overlap on the art.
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
            // Runs one pixel past each side so that the frame lies outside the cell and hides no
            // art.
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

} // namespace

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
        // Allows either a block of up to 640 x 400 or a strip as wide as the page allows and up to
        // 200 high. Multiplying w and h also multiplies the gaps, which do not really grow, so the
        // estimate is never too small.
        auto fits = [&](int z) {
            return (w * z <= 640 && h * z <= 400) || (w * z <= kPageWidth - 2 * kPageMargin && h * z <= 200);
        };
        while (zoom < 4 && fits(zoom + 1)) {
            ++zoom;
        }
        // Measured again at the chosen zoom; fits reads w and h by reference and needs the zoom 1
        // values until here.
        pageSize(asset, zoom, w, h);
        if (x + w > kPageWidth - kPageMargin) {
            x = kPageMargin;
            y += rowHeight + 20;
            rowHeight = 0;
        }
        placed.push_back({&asset, zoom, x, y + labelHeight, w, h});
        // Narrow pictures still advance by 160, to leave space for the file name above them.
        x += std::max(w, 160) + kItemGap;
        rowHeight = std::max(rowHeight, h + labelHeight);
    }
    // The page height is known only once every picture is placed, hence the separate drawing pass.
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

} // namespace images

#include "tests/test_support.h"

#include "render/band_planning.h"
#include "render/cell_drawing.h"
#include "render/ink_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The boxes of an image's scattered ink are joined band by band looking only
// at the boxes that reached the band above; they must be exactly the boxes
// that searching every earlier box finds, in the same order. An image
// speckled all over gets the one box of all its ink instead of thousands.

namespace {

// Each run of a band looks through every box made so far, and the last one
// with the run's columns that reached the band above grows.
std::vector<SDL_Rect> searchingEveryBox(const InkMask& mask)
{
    const auto inkedColumn = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            if (mask.alpha[static_cast<std::size_t>(y * mask.width + x)] != 0) return true;
        }
        return false;
    };
    std::vector<SDL_Rect> boxes;
    for (int top = 0; top < mask.height; top += kInkRectangleBandRows) {
        const int bottom = std::min(top + kInkRectangleBandRows, mask.height);
        for (int x = 0; x < mask.width; ++x) {
            if (!inkedColumn(x, top, bottom)) continue;
            int right = x + 1;
            for (int probe = right; probe < mask.width && probe < right + kInkRectangleGapColumns; ++probe) {
                if (inkedColumn(probe, top, bottom)) right = probe + 1;
            }
            const SDL_Rect run = inkBox(mask, SDL_Rect{x, top, right - x, bottom - top});
            SDL_Rect* above = nullptr;
            for (SDL_Rect& box : boxes) {
                if (box.x == run.x && box.w == run.w && box.y + box.h > top - kInkRectangleBandRows) above = &box;
            }
            if (above != nullptr) {
                above->h = run.y + run.h - above->y;
            } else {
                boxes.push_back(run);
            }
            x = right - 1;
        }
    }
    return boxes;
}

std::vector<std::array<int, 4>> asRows(const std::vector<SDL_Rect>& boxes)
{
    std::vector<std::array<int, 4>> rows;
    for (const SDL_Rect& box : boxes) rows.push_back({box.x, box.y, box.w, box.h});
    return rows;
}

// Random rectangles of ink of every alpha, and single specks between them.
InkMask randomScatter(unsigned seed, int width, int height)
{
    std::mt19937 random(seed);
    InkMask mask = maskOf(width, height, [](int, int) { return std::uint8_t{0}; });
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int blob = 0; blob < 12; ++blob) {
        const int left = between(0, width - 1);
        const int top = between(0, height - 1);
        const int right = std::min(width, left + between(1, 20));
        const int bottom = std::min(height, top + between(1, 14));
        const auto alpha = static_cast<std::uint8_t>(between(1, 255));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) mask.alpha[static_cast<std::size_t>(y * width + x)] = alpha;
        }
    }
    for (int speck = 0; speck < 30; ++speck) {
        mask.alpha[static_cast<std::size_t>(between(0, height - 1) * width + between(0, width - 1))] = 255;
    }
    return mask;
}

// `count` specks that each make a box of their own: ten columns apart, two
// more than a gap that is bridged, one band of rows apart, and shifted by
// half the spacing from one band to the next so that none continues a box.
constexpr int kSpeckSpacing = 10;
InkMask specks(int width, int height, int count)
{
    InkMask mask = maskOf(width, height, [](int, int) { return std::uint8_t{0}; });
    const int perBand = width / kSpeckSpacing;
    for (int speck = 0; speck < count; ++speck) {
        const int band = speck / perBand;
        const int x = speck % perBand * kSpeckSpacing + band % 2 * (kSpeckSpacing / 2);
        const int y = band * kInkRectangleBandRows + band % kInkRectangleBandRows;
        mask.alpha[static_cast<std::size_t>(y * width + x)] = speck % 3 == 0 ? 128 : 255;
    }
    return mask;
}

TEST(InkRectangles, JoiningOnlyTheBoxesOfTheBandAboveFindsTheSameBoxes)
{
    struct Case {
        std::string what;
        InkMask mask;
        // The number of boxes where the case is built to give one; -1 where
        // only the reference knows.
        int boxes;
    };
    std::vector<Case> cases = {
        {"nothing", opaqueWhere(40, 30, [](int, int) { return false; }), 0},
        {"all ink", opaqueWhere(40, 30, [](int, int) { return true; }), 1},
        {"a bar through every band", opaqueWhere(40, 30, [](int x, int) { return x >= 12 && x < 20; }), 1},
        {"rows that are not a whole number of bands", opaqueWhere(40, 13, [](int x, int y) { return x == y; }), -1},
        {"a bar that widens and narrows again",
         opaqueWhere(40, 24, [](int x, int y) { return x >= 10 && x < (y >= 8 && y < 12 ? 24 : 20); }), 3},
        {"a bar broken by an empty band", opaqueWhere(40, 12, [](int x, int y) { return x < 6 && (y < 4 || y >= 8); }),
         2},
        {"gaps of seven columns bridged, of eight not",
         opaqueWhere(30, 4, [](int x, int) { return x == 0 || x == 8 || x == 17; }), 2},
        {"two bars side by side and one between them later",
         opaqueWhere(60, 32,
                     [](int x, int y) { return x < 5 || (x >= 50 && x < 55) || (y >= 16 && x >= 25 && x < 30); }),
         3},
        {"a staircase", opaqueWhere(64, 48, [](int x, int y) { return x >= y && x < y + 6; }), -1},
        {"a few specks of their own", specks(60, 40, 40), 40},
    };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        cases.push_back({"scatter from seed " + std::to_string(seed), randomScatter(seed, 96, 70), -1});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const std::vector<SDL_Rect> reference = searchingEveryBox(row.mask);
        EXPECT_EQ(asRows(inkRectangles(row.mask)), asRows(reference));
        if (row.boxes >= 0) {
            EXPECT_EQ(reference.size(), static_cast<std::size_t>(row.boxes));
        }
    }
}

TEST(InkRectangles, AnImageSpeckledAllOverGetsTheOneBoxOfAllItsInk)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    const int most = static_cast<int>(kMostInkRectangles);

    const InkMask atTheBound = specks(kWidth, kHeight, most);
    const std::vector<SDL_Rect> kept = inkRectangles(atTheBound);
    EXPECT_EQ(kept.size(), kMostInkRectangles);
    EXPECT_EQ(asRows(kept), asRows(searchingEveryBox(atTheBound)));

    const SDL_Rect whole{0, 0, kWidth, kHeight};
    for (const int count : {most + 1, kWidth / kSpeckSpacing * kHeight / kInkRectangleBandRows}) {
        SCOPED_TRACE(std::to_string(count) + " specks");
        const InkMask speckled = specks(kWidth, kHeight, count);
        ASSERT_GT(searchingEveryBox(speckled).size(), kMostInkRectangles);
        EXPECT_EQ(asRows(inkRectangles(speckled)), asRows({inkBox(speckled, whole)}));
    }
}

TEST(InkRectangles, TheOneBoxOfASpeckledImageDrawsWhatTheWholeCopyDraws)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    SoftwareCanvas canvas;
    const InkMask speckled = specks(kWidth, kHeight, kWidth / kSpeckSpacing * kHeight / kInkRectangleBandRows);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < kWidth; ++x) {
            const Uint32 alpha = speckled.alpha[static_cast<std::size_t>(y * kWidth + x)];
            row[x] = static_cast<Uint32>(x * 7 % 256) << 24 | static_cast<Uint32>(y % 256) << 16 | 0x9000u | alpha;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, image);
    ASSERT_NE(texture, nullptr);
    const SheetInk ink = measureScatteredImage(readInk(image, texture, TexelCopy::Skip));
    SDL_FreeSurface(image);
    ASSERT_EQ(ink.boxes.size(), 1u);

    const auto draw = [&](const std::function<void()>& body) {
        SDL_SetRenderDrawColor(canvas.renderer, 10, 20, 30, 255);
        SDL_RenderClear(canvas.renderer);
        body();
        SDL_RenderFlush(canvas.renderer);
        std::vector<Uint32> pixels;
        for (int y = 0; y < canvas.surface->h; ++y) {
            for (int x = 0; x < canvas.surface->w; ++x) pixels.push_back(canvas.pixelAt(x, y));
        }
        return pixels;
    };
    // Twice the size, as the HUD is drawn, and hanging out of the window.
    for (const SDL_Rect destination : {SDL_Rect{0, 0, 2 * kWidth, 2 * kHeight}, SDL_Rect{-333, 91, 1280, 720}}) {
        SCOPED_TRACE(std::to_string(destination.x) + "," + std::to_string(destination.y));
        const std::vector<Uint32> reference =
            draw([&] { SDL_RenderCopy(canvas.renderer, texture, nullptr, &destination); });
        const std::vector<Uint32> drawn = draw([&] { drawImage(canvas.renderer, texture, ink, destination); });
        const auto differing = std::mismatch(drawn.begin(), drawn.end(), reference.begin()).first;
        EXPECT_TRUE(differing == drawn.end()) << "pixel " << differing - drawn.begin() << " differs";
    }
    SDL_DestroyTexture(texture);
}

} // namespace

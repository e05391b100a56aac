#include "render/band_planning.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The cut of an image's rows into bands is found by growing each band's box
// row by row; it must be exactly the cut that recomputing every band's box
// from its pixels finds, ties and all.

namespace {

// Every band's box straight from the pixels of its rows, and of equal cuts
// the one whose last band begins highest.
std::vector<SDL_Rect> cubicBands(const InkMask& mask, const SDL_Rect& area)
{
    const SDL_Rect image{0, 0, mask.width, mask.height};
    SDL_Rect in{};
    if (!SDL_IntersectRect(&image, &area, &in)) return {};
    const auto box = [&](int first, int end) {
        SDL_Rect found{in.x, in.y + first, 0, 0};
        for (int y = in.y + first; y < in.y + end; ++y) {
            for (int x = in.x; x < in.x + in.w; ++x) {
                const SDL_Rect pixel{x, y, 1, 1};
                if (mask.alpha[static_cast<std::size_t>(y * mask.width + x)] == 0) continue;
                if (found.w == 0) found = pixel;
                SDL_UnionRect(&found, &pixel, &found);
            }
        }
        return found;
    };
    std::vector<long> cheapest(static_cast<std::size_t>(in.h) + 1, 0);
    std::vector<int> lastBand(cheapest.size(), 0);
    for (int end = 1; end <= in.h; ++end) {
        long& best = cheapest[static_cast<std::size_t>(end)];
        best = -1;
        for (int first = 0; first < end; ++first) {
            const long cost = cheapest[static_cast<std::size_t>(first)] + bandCost(box(first, end));
            if (best < 0 || cost < best) {
                best = cost;
                lastBand[static_cast<std::size_t>(end)] = first;
            }
        }
    }
    std::vector<SDL_Rect> bands;
    for (int end = in.h; end > 0; end = lastBand[static_cast<std::size_t>(end)]) {
        const SDL_Rect band = box(lastBand[static_cast<std::size_t>(end)], end);
        if (band.w > 0) bands.insert(bands.begin(), band);
    }
    return bands;
}

// Bands as plain rows of numbers, which a failure prints in full.
std::vector<std::array<int, 4>> asRows(const std::vector<SDL_Rect>& bands)
{
    std::vector<std::array<int, 4>> rows;
    for (const SDL_Rect& band : bands) rows.push_back({band.x, band.y, band.w, band.h});
    return rows;
}

// Random masks from fixed seeds: blobs of every alpha, and a ragged ridge
// with specks above it, as a background layer has.
InkMask randomBlobs(unsigned seed, int width, int height, int blobs)
{
    std::mt19937 random(seed);
    InkMask mask = maskOf(width, height, [](int, int) { return std::uint8_t{0}; });
    for (int blob = 0; blob < blobs; ++blob) {
        const int left = std::uniform_int_distribution<int>(0, width - 1)(random);
        const int top = std::uniform_int_distribution<int>(0, height - 1)(random);
        const int right = std::min(width, left + std::uniform_int_distribution<int>(1, width / 2)(random));
        const int bottom = std::min(height, top + std::uniform_int_distribution<int>(1, height / 4)(random));
        const auto alpha = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) mask.alpha[static_cast<std::size_t>(y * width + x)] = alpha;
        }
    }
    return mask;
}

InkMask randomRidge(unsigned seed, int width, int height)
{
    std::mt19937 random(seed);
    std::vector<int> ridge(static_cast<std::size_t>(width));
    int level = height / 2;
    for (int& top : ridge) {
        level = std::clamp(level + std::uniform_int_distribution<int>(-4, 4)(random), height / 3, height - 1);
        top = level;
    }
    InkMask mask = maskOf(width, height, [&](int x, int y) {
        return y >= ridge[static_cast<std::size_t>(x)] ? std::uint8_t{255} : std::uint8_t{0};
    });
    for (int speck = 0; speck < width / 4; ++speck) {
        const int x = std::uniform_int_distribution<int>(0, width - 1)(random);
        const int y = std::uniform_int_distribution<int>(0, height / 3)(random);
        mask.alpha[static_cast<std::size_t>(y * width + x)] = 90;
    }
    return mask;
}

TEST(InkBands, GrowingEachBandFindsTheSameCutAsRecomputingIt)
{
    struct Case {
        std::string what;
        InkMask mask;
        SDL_Rect area;
        // The number of bands where the case is built to give one; -1 where
        // only the reference knows.
        int bands;
    };
    // Two blocks 50 columns wide, 7 or 8 empty rows apart: with 7 one band
    // costs exactly as much as two, and the band beginning highest wins.
    const auto gapOf7 = [](int x, int y) { return x >= 5 && x < 55 && (y < 20 || y >= 27); };
    const auto gapOf8 = [](int x, int y) { return x >= 5 && x < 55 && (y < 20 || y >= 28); };
    const SDL_Rect cell{0, 0, 100, 128};
    std::vector<Case> cases = {
        {"nothing", opaqueWhere(40, 30, [](int, int) { return false; }), {0, 0, 40, 30}, 0},
        {"all ink", opaqueWhere(40, 30, [](int, int) { return true; }), {0, 0, 40, 30}, 1},
        {"a single row", opaqueWhere(50, 1, [](int x, int) { return x % 7 == 3; }), {0, 0, 50, 1}, 1},
        {"one inked row among empty ones", opaqueWhere(40, 30, [](int x, int y) { return y == 17 && x > 4; }),
         {0, 0, 40, 30}, 1},
        {"only the first and the last row", opaqueWhere(40, 90, [](int, int y) { return y == 0 || y == 89; }),
         {0, 0, 40, 90}, 2},
        {"a wedge widening downward", opaqueWhere(100, 128, [](int x, int y) { return x >= 10 && x < 10 + y * 3 / 4; }),
         cell, -1},
        {"a wedge narrowing downward", opaqueWhere(100, 128, [](int x, int y) { return x < 100 - y * 3 / 4; }), cell,
         -1},
        {"a diamond", opaqueWhere(100, 128, [](int x, int y) { return std::abs(x - 50) + std::abs(y - 64) < 50; }),
         cell, -1},
        {"two blobs far apart",
         opaqueWhere(100, 128, [](int x, int y) { return (y < 20 || y >= 100) && x >= 30 && x < 70; }), cell, 2},
        {"one band or two at the same cost", opaqueWhere(60, 47, gapOf7), {0, 0, 60, 47}, 1},
        {"two bands just cheaper than one", opaqueWhere(60, 48, gapOf8), {0, 0, 60, 48}, 2},
        {"empty rows between stripes", opaqueWhere(64, 96, [](int x, int y) { return y % 12 < 3 && x >= y / 2; }),
         {0, 0, 64, 96}, -1},
        {"a part of a sheet", randomBlobs(7u, 90, 120, 9), {23, 31, 40, 57}, -1},
        {"a part hanging out of the image", randomBlobs(8u, 90, 120, 9), {-12, 70, 60, 90}, -1},
        {"a part beside the image", randomBlobs(9u, 90, 120, 9), {100, 0, 20, 120}, 0},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const std::string from = " from seed " + std::to_string(seed);
        const int blobs = 2 + static_cast<int>(seed);
        cases.push_back({"blobs" + from, randomBlobs(seed, 64, 120, blobs), {0, 0, 64, 120}, -1});
        cases.push_back({"a ridge" + from, randomRidge(seed, 80, 140), {0, 0, 80, 140}, -1});
    }
    std::size_t cutSeveralWays = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const std::vector<SDL_Rect> reference = cubicBands(row.mask, row.area);
        EXPECT_EQ(asRows(inkBands(row.mask, row.area)), asRows(reference));
        if (row.bands >= 0) {
            EXPECT_EQ(reference.size(), static_cast<std::size_t>(row.bands));
        }
        if (reference.size() > 2) ++cutSeveralWays;
    }
    // The random shapes are meant to be cut into several bands, not kept whole.
    EXPECT_GE(cutSeveralWays, 6u);
}

} // namespace

// What measuring a background layer's ink costs at load, for layers as tall
// as a window at 2160 rows and as tall as a texture may be, and what gathering
// the scattered ink of a HUD image speckled all over costs.

#include "render/band_planning.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kLayerWidth = 3900;

// A mountain range: opaque below a ragged ridge that wanders over the lower
// half, specks of ink scattered above it, and rows of nothing at the top.
InkMask mountainMask(int height)
{
    InkMask mask;
    mask.width = kLayerWidth;
    mask.height = height;
    mask.alpha.assign(static_cast<std::size_t>(kLayerWidth) * static_cast<std::size_t>(height), 0);
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> step(-3, 3);
    std::uniform_int_distribution<int> column(0, kLayerWidth - 1);
    // Image rows, counted downward: the ridge never rises above the middle.
    const int highestRidge = height / 2;
    const int lowestRidge = height - height / 16;
    int ridge = (highestRidge + lowestRidge) / 2;
    for (int x = 0; x < kLayerWidth; ++x) {
        ridge = std::clamp(ridge + step(random) * (1 + height / 720), highestRidge, lowestRidge);
        for (int y = ridge; y < height; ++y) {
            mask.alpha[static_cast<std::size_t>(y) * kLayerWidth + static_cast<std::size_t>(x)] = 255;
        }
    }
    std::uniform_int_distribution<int> sky(height / 8, highestRidge);
    for (int speck = 0; speck < height / 4; ++speck) {
        const auto y = static_cast<std::size_t>(sky(random));
        mask.alpha[y * kLayerWidth + static_cast<std::size_t>(column(random))] = 255;
    }
    return mask;
}

// Masks are made once per height, outside the timed loops.
const InkMask& mountainOf(int height)
{
    static std::map<int, InkMask> made;
    auto found = made.find(height);
    if (found == made.end()) found = made.emplace(height, mountainMask(height)).first;
    return found->second;
}

void inkBandsOfLayer(benchmark::State& state)
{
    const InkMask& mask = mountainOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(inkBands(mask, SDL_Rect{0, 0, mask.width, mask.height}));
    }
}

void measureWholeLayer(benchmark::State& state)
{
    const InkMask& mask = mountainOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LayerInk ink = measureLayer(mask);
        benchmark::DoNotOptimize(ink.inkedBands.data());
    }
}

// A HUD image speckled all over, as a hostile file could be: a speck
// somewhere in every stretch of columns of every band of rows, nearly a
// million boxes at 16380 rows were their number not bounded.
constexpr int kSpeckStretch = 12;
InkMask speckledMask(int height)
{
    InkMask mask;
    mask.width = kLayerWidth;
    mask.height = height;
    mask.alpha.assign(static_cast<std::size_t>(kLayerWidth) * static_cast<std::size_t>(height), 0);
    std::mt19937 random(3900u);
    std::uniform_int_distribution<int> column(0, kSpeckStretch - 1);
    std::uniform_int_distribution<int> row(0, kInkRectangleBandRows - 1);
    for (int top = 0; top + kInkRectangleBandRows <= height; top += kInkRectangleBandRows) {
        for (int left = 0; left + kSpeckStretch <= kLayerWidth; left += kSpeckStretch) {
            const auto y = static_cast<std::size_t>(top + row(random));
            mask.alpha[y * kLayerWidth + static_cast<std::size_t>(left + column(random))] = 255;
        }
    }
    return mask;
}

const InkMask& speckledOf(int height)
{
    static std::map<int, InkMask> made;
    auto found = made.find(height);
    if (found == made.end()) found = made.emplace(height, speckledMask(height)).first;
    return found->second;
}

void inkRectanglesOfSpeckledHud(benchmark::State& state)
{
    const InkMask& mask = speckledOf(static_cast<int>(state.range(0)));
    std::size_t boxes = 0;
    for (auto _ : state) {
        const std::vector<SDL_Rect> found = inkRectangles(mask);
        boxes = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["boxes"] = static_cast<double>(boxes);
}

} // namespace

// A layer of 16384 rows is not cut into steps of the window's 720 rows, so
// measureLayer measures the tallest one that is, 16380 rows.
BENCHMARK(inkBandsOfLayer)->Arg(2160)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(measureWholeLayer)->Arg(2160)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(inkRectanglesOfSpeckledHud)->Arg(720)->Arg(16380)->Unit(benchmark::kMillisecond);

#include "tests/test_support.h"

#include "game/assets.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Files that try to hurt the game: images that declare a size no texture can
// have, and a font that opens but cannot draw.

namespace {

namespace fs = std::filesystem;

void appendBigEndian32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The signature and a header chunk declaring `width` x `height`, then a few
// bytes of nothing: all the check may read is the header.
void writePngHeader(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    std::vector<unsigned char> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    appendBigEndian32(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    appendBigEndian32(bytes, width);
    appendBigEndian32(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    bytes.resize(bytes.size() + 64, 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

struct LoadResult {
    SDL_Texture* texture;
    std::string out;
    std::string err;
};

LoadResult loadCapturingConsole(Game& game, const char* path)
{
    LoadResult result{};
    const CapturedOutput captured = captureOutputOf([&] { result.texture = loadTexture(game.renderer, path); });
    result.out = captured.out;
    result.err = captured.err;
    return result;
}

TEST(HostileAssets, ImagesDeclaringMoreThanATextureCanHoldAreRefusedByTheirHeader)
{
    struct Row {
        std::uint32_t width;
        std::uint32_t height;
        bool refused;
    };
    // The largest side is 16384 (the software renderer states no limit of its
    // own); the largest image 64 million pixels.
    const Row rows[] = {
        {40000, 40000, true}, {16385, 1, true},    {1, 16385, true},       {16384, 16, false},
        {8000, 8000, false},  {8001, 8000, true},  {0xffffffffu, 1, true}, {4, 4, false},
    };
    HeadlessGame headless;
    SoftwareCanvas canvas;
    for (const bool withRenderer : {false, true}) {
        headless.game->renderer = withRenderer ? canvas.renderer : nullptr;
        for (const Row& row : rows) {
            const std::string declared = std::to_string(row.width) + "x" + std::to_string(row.height);
            SCOPED_TRACE(declared + (withRenderer ? " with a renderer" : " without a renderer"));
            writePngHeader("big.png", row.width, row.height);
            const LoadResult result = loadCapturingConsole(*headless.game, "big.png");
            EXPECT_EQ(result.texture, nullptr);
            EXPECT_EQ(result.out, "Loading: big.png...\n");
            // A size within bounds goes on to the decoder, which finds no data.
            EXPECT_EQ(result.err.find(declared) != std::string::npos, row.refused) << result.err;
            // One line of ours (libpng may add its own).
            const std::string ours = "Could not load \"big.png\"";
            const std::size_t first = result.err.find(ours);
            EXPECT_NE(first, std::string::npos) << result.err;
            EXPECT_EQ(result.err.find(ours, first + 1), std::string::npos) << result.err;
        }
    }
}

TEST(HostileAssets, AnImageAtTheLargestSideStillLoads)
{
    HeadlessGame headless;
    SoftwareCanvas canvas;
    headless.game->renderer = canvas.renderer;
    SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 16384, 2, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_EQ(IMG_SavePNG(wide, "wide.png"), 0);
    SDL_FreeSurface(wide);

    const LoadResult result = loadCapturingConsole(*headless.game, "wide.png");
    EXPECT_NE(result.texture, nullptr);
    EXPECT_EQ(result.out, "Loading: wide.png...\nLoaded!\n");
    EXPECT_EQ(result.err, "");
    SDL_DestroyTexture(result.texture);
}

// The real font cut short keeps its tables' directory, so it opens, but its
// glyphs read past the end and draw blank: no score, no prompt, no error from
// the library. The game says so once, however many frames draw text.
TEST(HostileAssets, AFontThatDrawsNothingIsReportedOnceNotEveryFrame)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    fs::create_directories("Fonts");
    const fs::path source = fs::path(ZEPHRANE_SOURCE_DIR) / kFontPath;
    std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(source)));
    std::ifstream(source, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(kFontPath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));

    std::unique_ptr<Game> game;
    const std::string err = captureStreamOf(stderr, [&] {
        game = makeQuietGame();
        if (game->scoreFont == nullptr || game->promptFont == nullptr) return;
        // Frames in play draw the score; with the ship lost they draw the prompt.
        captureStdoutOf([&] {
            for (std::uint32_t ticks = 6000; ticks < 6100; ticks += 20) stepFrameAt(*game, ticks);
            game->player->power = -1;
            for (std::uint32_t ticks = 6100; ticks < 6200; ticks += 20) stepFrameAt(*game, ticks);
        });
    });
    ASSERT_NE(game->scoreFont, nullptr);
    ASSERT_NE(game->promptFont, nullptr);

    std::vector<std::string> fontLines;
    for (std::size_t start = 0; start < err.size();) {
        const std::size_t end = err.find('\n', start);
        const std::string line = err.substr(start, end - start);
        if (line.find(kFontPath) != std::string::npos) fontLines.push_back(line);
        start = end == std::string::npos ? err.size() : end + 1;
    }
    ASSERT_EQ(fontLines.size(), 1u) << err;
    EXPECT_NE(fontLines[0].find(std::string("\"") + kFontPath + "\""), std::string::npos) << fontLines[0];
}

} // namespace

#include "tests/test_support.h"

#include "game/assets.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Standard output of a start-up with every file in place, line by line.
const std::vector<std::string> kFullTranscript = {
    "loading main theme:",
    "Succesfully loaded music!",
    "Loading: Assets/ship.png...",
    "Loaded!",
    "Loading: Assets/player_projectile.png...",
    "Loaded!",
    "Loading: Assets/ship_trail.png...",
    "Loaded!",
    "Loading: Assets/enemy_ships.png...",
    "Loaded!",
    "Loading: Assets/enemy_ship_trail.png...",
    "Loaded!",
    "Loading: Assets/enemy_projectile.png...",
    "Loaded!",
    "Loading: Assets/hud.png...",
    "Loaded!",
    "Loading: Assets/power_tick.png...",
    "Loaded!",
    "Loading: Assets/background_test.png...",
    "Loaded!",
    "Loading: Assets/star.png...",
    "Loaded!",
    "Loading: Assets/background_01_small.png...",
    "Loaded!",
    "Loading: Assets/background_02_small.png...",
    "Loaded!",
    "Loading: Assets/background_03_small.png...",
    "Loaded!",
    "Loading: Assets/background_05_small.png...",
    "Loaded!",
    "Loading: Assets/planet.png...",
    "Loaded!",
    "Loading: Assets/explosion.png...",
    "Loaded!",
    "Loading: Assets/ammo_pack.png...",
    "Loaded!",
    "Loading: Assets/boss.png...",
    "Loaded!",
    "Loading: Assets/start_screen.png...",
    "Loaded!",
    "Loading: Assets/enemy_power_tick.png...",
    "Loaded!",
};

// The sound effects in the order they load, which is the order their
// failures are reported in.
const char* const kSoundEffectsInLoadOrder[] = {"Sound/player_shoot.wav", "Sound/enemy_explode.wav",
                                                "Sound/ammo_pack.wav", "Sound/player_explode.wav"};

// The image a "Loading: <path>..." line names; empty for any other line.
std::string imageLoadedBy(const std::string& line)
{
    const std::string prefix = "Loading: ";
    const std::string suffix = "...";
    if (line.rfind(prefix, 0) != 0) return {};
    return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// The images in load order, as the transcript names them.
std::vector<std::string> imagesInLoadOrder()
{
    std::vector<std::string> images;
    for (const std::string& line : kFullTranscript)
        if (const std::string image = imageLoadedBy(line); !image.empty()) images.push_back(image);
    return images;
}

// The full transcript less the music's success line when it failed, and less
// the "Loaded!" after the missing image, or after every image.
std::vector<std::string> transcriptWithout(bool musicLoads, const std::string& missingImage, bool anyImageLoads)
{
    std::vector<std::string> lines;
    std::string lastImage;
    for (const std::string& line : kFullTranscript) {
        if (line == "Succesfully loaded music!" && !musicLoads) continue;
        if (line == "Loaded!" && (!anyImageLoads || lastImage == missingImage)) continue;
        if (const std::string image = imageLoadedBy(line); !image.empty()) lastImage = image;
        lines.push_back(line);
    }
    return lines;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5])
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

void writePng(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(surface, nullptr, 0x3080c0ffu);
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
    SDL_FreeSurface(surface);
}

// A mono 16-bit PCM file holding a short ramp.
void writeWav(const std::string& path)
{
    constexpr std::uint32_t kSamples = 64;
    constexpr std::uint32_t kRate = 22050;
    std::vector<std::uint8_t> bytes;
    appendTag(bytes, "RIFF");
    appendLittleEndian(bytes, 36 + kSamples * 2, 4);
    appendTag(bytes, "WAVE");
    appendTag(bytes, "fmt ");
    appendLittleEndian(bytes, 16, 4);
    appendLittleEndian(bytes, 1, 2); // PCM
    appendLittleEndian(bytes, 1, 2); // mono
    appendLittleEndian(bytes, kRate, 4);
    appendLittleEndian(bytes, kRate * 2, 4);
    appendLittleEndian(bytes, 2, 2);
    appendLittleEndian(bytes, 16, 2);
    appendTag(bytes, "data");
    appendLittleEndian(bytes, kSamples * 2, 4);
    for (std::uint32_t i = 0; i < kSamples; ++i) appendLittleEndian(bytes, i * 256, 2);
    writeBytes(path, bytes);
}

// A few silent MPEG-1 Layer III frames: 32 kbit/s, 48 kHz, mono, so each
// frame is exactly 96 bytes; all-zero side information decodes to silence.
void writeMp3(const std::string& path)
{
    constexpr int kFrames = 8;
    constexpr std::size_t kFrameBytes = 96;
    std::vector<std::uint8_t> bytes;
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), {0xff, 0xfb, 0x14, 0xc0});
        bytes.resize(start + kFrameBytes, 0);
    }
    writeBytes(path, bytes);
}

// The committed font, when there is one; the transcript never depends on it.
bool placeRealFont()
{
    const fs::path source = fs::path(ZEPHRANE_SOURCE_DIR) / kFontPath;
    if (!fs::exists(source)) return false;
    fs::create_directories(fs::path(kFontPath).parent_path());
    fs::copy_file(source, kFontPath);
    return true;
}

// Writes every asset the game reads except `missing`; returns whether the
// font was placed.
bool writeAssetsExcept(const std::string& missing)
{
    if (missing != kMusicPath) writeMp3(kMusicPath);
    for (const char* path : kSoundEffectsInLoadOrder)
        if (missing != path) writeWav(path);
    for (const std::string& path : imagesInLoadOrder())
        if (missing != path) writePng(path);
    return missing != kFontPath && placeRealFont();
}

// A file that is there but holds nothing any loader can read.
void writeDamaged(const std::string& path)
{
    writeBytes(path, {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 's', 's', 'e', 't'});
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Each failed load leaves one stderr line naming its path, in load order.
void expectFailureLines(const std::string& err, const std::vector<std::string>& failedPaths)
{
    const std::vector<std::string> lines = linesOf(err);
    ASSERT_EQ(lines.size(), failedPaths.size()) << err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find(failedPaths[i]);
        ASSERT_NE(at, std::string::npos) << lines[i] << " should name " << failedPaths[i];
        // The library's reason follows the path.
        EXPECT_GT(lines[i].size(), at + failedPaths[i].size() + 2) << lines[i];
    }
}

// A game built from the current folder with a software renderer, so that
// textures can be made, and both console streams captured.
struct LoadedGame {
    SoftwareCanvas canvas;
    Drawing drawing;
    std::unique_ptr<Game> game;
    std::string out;
    std::string err;
    bool musicPlaying = false;

    LoadedGame()
    {
        Mix_HaltMusic();
        CapturedOutput captured = captureOutputOf([&] { game = std::make_unique<Game>(canvas.renderer, drawing); });
        err = std::move(captured.err);
        out = std::move(captured.out);
        musicPlaying = Mix_PlayingMusic() != 0;
    }
    ~LoadedGame()
    {
        Mix_HaltMusic();
        Mix_FreeMusic(game->music);
    }
};

TEST(SpineLoading, TranscriptAndFailuresFollowWhichFileIsMissing)
{
    struct Row {
        const char* missing;
        bool damaged; // present but unreadable rather than absent
    };
    const Row rows[] = {
        {"", false},
        {"Assets/ship.png", false},
        {"Assets/background_test.png", false},
        {"Assets/background_05_small.png", false},
        {"Assets/enemy_power_tick.png", false},
        {"Assets/star.png", true},
        {kMusicPath, false},
        {"Sound/ammo_pack.wav", false},
        {"Sound/player_shoot.wav", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.damaged ? "damaged: " : "missing: ") + row.missing);
        ScopedWorkingFolder folder;
        TestClock clock;
        const bool fontPlaced = writeAssetsExcept(row.missing);
        if (row.damaged) writeDamaged(row.missing);
        LoadedGame loaded;

        const bool musicLoads = row.missing != std::string(kMusicPath);
        EXPECT_EQ(linesOf(loaded.out), transcriptWithout(musicLoads, row.missing, true));
        EXPECT_EQ(loaded.musicPlaying, musicLoads);

        std::vector<std::string> failed;
        if (!musicLoads) failed.push_back(kMusicPath);
        for (const char* path : kSoundEffectsInLoadOrder)
            if (row.missing == std::string(path)) failed.push_back(path);
        if (!fontPlaced) failed.insert(failed.end(), 2, kFontPath);
        for (const std::string& path : imagesInLoadOrder())
            if (row.missing == path) failed.push_back(path);
        expectFailureLines(loaded.err, failed);
    }
}

TEST(SpineLoading, EveryPresentAssetFillsItsSlot)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    const bool fontPlaced = writeAssetsExcept("");
    LoadedGame loaded;
    const Game& game = *loaded.game;

    const SDL_Texture* const textures[] = {
        game.shipTexture, game.playerProjectileTexture, game.shipTrailTexture, game.enemyShipsTexture,
        game.enemyShipTrailTexture, game.enemyProjectileTexture, game.hudTexture, game.powerTickTexture,
        game.backgroundTestTexture, game.starTexture, game.backgroundLayers[0].texture,
        game.backgroundLayers[1].texture, game.backgroundLayers[2].texture, game.backgroundLayers[3].texture,
        game.planetTexture, game.explosionTexture, game.ammoPackTexture, game.bossTexture,
        game.startScreenTexture, game.enemyPowerTickTexture};
    const std::vector<std::string> images = imagesInLoadOrder();
    ASSERT_EQ(images.size(), std::size(textures));
    for (std::size_t i = 0; i < std::size(textures); ++i) {
        SCOPED_TRACE(images[i]);
        EXPECT_NE(textures[i], nullptr);
    }
    EXPECT_NE(game.music, nullptr);
    for (const Mix_Chunk* chunk :
         {game.shootSound, game.enemyExplodeSound, game.ammoPackSound, game.playerExplodeSound})
        EXPECT_NE(chunk, nullptr);
    if (fontPlaced) {
        EXPECT_NE(game.scoreFont, nullptr);
        EXPECT_NE(game.promptFont, nullptr);
        EXPECT_NE(game.scoreFont, game.promptFont);
    }
}

TEST(SpineLoading, WithoutAssetFoldersOnlyTheLoadingLinesAppear)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    LoadedGame loaded;

    EXPECT_EQ(linesOf(loaded.out), transcriptWithout(false, "", false));
    EXPECT_FALSE(loaded.musicPlaying);

    std::vector<std::string> failed{kMusicPath};
    failed.insert(failed.end(), std::begin(kSoundEffectsInLoadOrder), std::end(kSoundEffectsInLoadOrder));
    failed.insert(failed.end(), 2, kFontPath);
    const std::vector<std::string> images = imagesInLoadOrder();
    failed.insert(failed.end(), images.begin(), images.end());
    expectFailureLines(loaded.err, failed);

    // The game still runs its frames with every slot empty.
    stepFrameAt(*loaded.game, loaded.drawing, 6000);
    EXPECT_EQ(loaded.game->score, 10);
}

TEST(SpineLoading, ImagesMakeNoTextureWithoutARenderer)
{
    ScopedWorkingFolder folder;
    TestClock clock;
    const bool fontPlaced = writeAssetsExcept("");
    Drawing drawing;
    std::unique_ptr<Game> game;
    const CapturedOutput captured = captureOutputOf([&] { game = std::make_unique<Game>(nullptr, drawing); });
    const std::string& err = captured.err;
    const std::string& out = captured.out;
    Mix_HaltMusic();
    Mix_FreeMusic(game->music);

    // Every surface loads, but no texture can be made, so no "Loaded!"; and
    // no image is blamed for the renderer that is missing.
    EXPECT_EQ(linesOf(out), transcriptWithout(true, "", false));
    EXPECT_EQ(game->shipTexture, nullptr);
    std::vector<std::string> failed;
    if (!fontPlaced) failed.insert(failed.end(), 2, kFontPath);
    expectFailureLines(err, failed);
}

} // namespace

#include "core/picture_size.h"
#include "tests/draw_reference.h"
#include "tests/test_support.h"

#include "app/frame_step.h"
#include "render/sprite_atlas.h"
#include "game/phase.h"
#include "presentation/background.h"
#include "gameplay/background_scroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

// The game draws only the inked parts of its images and composes the frozen
// start screen once; whole frames of the real assets, drawn in software both
// that way and the straightforward way, must not differ by a single pixel.

namespace {

struct Capture {
    int width = 0;
    std::vector<Uint32> pixels;
};

Capture capture(SDL_Surface* surface)
{
    Capture shot;
    shot.width = surface->w;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        shot.pixels.insert(shot.pixels.end(), row, row + surface->w);
    }
    return shot;
}

// The window shows colour only. SDL's software blitters round the alpha they
// leave behind differently on their clipped and unclipped paths, so frames
// blended from partly transparent pixels are compared by colour.
constexpr Uint32 kColour = 0xffffff00u;
constexpr Uint32 kColourAndAlpha = 0xffffffffu;

std::size_t countDifferingPixels(const Capture& drawn, const Capture& reference, Uint32 channels,
                                 std::size_t* first = nullptr)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < drawn.pixels.size() && i < reference.pixels.size(); ++i) {
        if (((drawn.pixels[i] ^ reference.pixels[i]) & channels) == 0) continue;
        if (differing++ == 0 && first != nullptr) *first = i;
    }
    return differing;
}

// The number of differing pixels, and where the first one is.
void expectSamePixels(const Capture& drawn, const Capture& reference, Uint32 channels = kColourAndAlpha)
{
    ASSERT_EQ(drawn.pixels.size(), reference.pixels.size());
    std::size_t first = 0;
    const std::size_t differing = countDifferingPixels(drawn, reference, channels, &first);
    EXPECT_EQ(differing, 0u) << "first at x " << first % static_cast<std::size_t>(drawn.width) << ", y "
                             << first / static_cast<std::size_t>(drawn.width) << ": " << std::hex
                             << drawn.pixels[first] << " instead of " << reference.pixels[first];
}

struct RealAssetsGame {
    TestClock clock;
    Drawing drawing;
    std::unique_ptr<Game> game;
    explicit RealAssetsGame(SDL_Renderer* renderer)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(ZEPHRANE_SOURCE_DIR);
        game = makeQuietGame(renderer, drawing);
        std::filesystem::current_path(previous);
    }
};

void expectSameFrame(const Game& game, Drawing& drawing, SDL_Surface* surface)
{
    drawScene(game, drawing);
    const Capture drawn = capture(surface);
    drawReferenceScene(game, drawing);
    expectSamePixels(drawn, capture(surface));
}

// A software renderer over a surface of SDL's usual window format, the format
// the game composes its pictures in when it has no window: 1280x720 unless
// the output is another size.
struct WindowCanvas {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    explicit WindowCanvas(int width = kPictureWidth, int height = kPictureHeight)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface))
    {
    }
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;
    ~WindowCanvas()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

TEST(DrawIdentity, EveryPhaseAndSceneryStateDrawsTheSamePixels)
{
    for (const StagedScene& scene : kStagedScenes) {
        WindowCanvas canvas;
        RealAssetsGame real(canvas.renderer);
        Game& game = *real.game;
        Drawing& drawing = real.drawing;
        scene.stage(game);
        const float elapsedMs = game.elapsedMs;
        for (const SceneryState& state : kSceneryStates) {
            SCOPED_TRACE(testing::Message() << scene.name << ", " << state.scrollTicks << " scroll ticks");
            // The scenery changes only in play; a start screen begins afresh
            // after it, as after a restart.
            game.elapsedMs = kStartScreenMs;
            drawScene(game, drawing);
            placeScenery(game, state);
            game.elapsedMs = elapsedMs;
            expectSameFrame(game, drawing, canvas.surface);
            // A second start-screen frame shows the composed picture.
            if (inStartScreen(game)) expectSameFrame(game, drawing, canvas.surface);
        }
    }
}

// Every output size players have, fullscreen or in a window: the picture is
// drawn at the game's own size and scaled once, so the game's frame and the
// straightforward one, presented the same way, must not differ by a pixel.
TEST(DrawIdentity, EveryOutputSizeShowsTheSamePictureScaledOnce)
{
    const StagedScene scenes[] = {kStagedScenes[0], kStagedScenes[1], kStagedScenes[2]};
    for (const SDL_Point& size : kPlayerScreens) {
        WindowCanvas canvas(size.x, size.y);
        for (const StagedScene& scene : scenes) {
            RealAssetsGame real(canvas.renderer);
            Game& game = *real.game;
            Drawing& drawing = real.drawing;
            scene.stage(game);
            for (const SceneryState& moment : kSceneMoments) {
                SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << ", " << scene.name << ", "
                                                << moment.scrollTicks << " scroll ticks");
                advanceScene(game, drawing, moment);
                expectSameFrame(game, drawing, canvas.surface);
            }
        }
    }
}

// The picture fills the largest rectangle of its shape, centred; what is
// left of the output stays black.
TEST(DrawIdentity, ThePictureIsLetterboxedBetweenBlackBars)
{
    struct Case {
        SDL_Point output;
        SDL_Rect picture;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}},    {{1920, 1080}, {0, 0, 1920, 1080}},
        {{1600, 1200}, {0, 150, 1600, 900}}, {{1366, 768}, {0, 0, 1365, 768}},
        {{1000, 700}, {0, 69, 1000, 562}},   {{2000, 720}, {360, 0, 1280, 720}},
        {{1, 1}, {0, 0, 1, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.output.x << "x" << row.output.y);
        const SDL_Rect picture = letterbox(row.output.x, row.output.y);
        EXPECT_TRUE(SDL_RectEquals(&picture, &row.picture))
            << picture.x << "," << picture.y << " " << picture.w << "x" << picture.h;
    }

    WindowCanvas canvas(1600, 1200);
    RealAssetsGame real(canvas.renderer);
    stageHeavyPlay(*real.game);
    drawScene(*real.game, real.drawing);
    const Capture shot = capture(canvas.surface);
    auto rowIsBlack = [&](int y) {
        const auto row = shot.pixels.begin() + static_cast<std::ptrdiff_t>(y) * shot.width;
        return std::all_of(row, row + shot.width, [](Uint32 pixel) { return (pixel & 0xffffffu) == 0; });
    };
    auto blackRows = [&](int first, int end) {
        int black = 0;
        for (int y = first; y < end; ++y) black += rowIsBlack(y) ? 1 : 0;
        return black;
    };
    EXPECT_EQ(blackRows(0, 150), 150);
    EXPECT_EQ(blackRows(1050, 1200), 150);
    EXPECT_LT(blackRows(150, 156), 6) << "the picture starts right below the bar";
    EXPECT_LT(blackRows(1044, 1050), 6) << "the picture ends right above the bar";
}

// The faults the one scaled copy keeps away: with every copy scaled on its
// own, the game's cuts leave traces at a non-integer scale, and a band moved
// by one row shows through the scaled picture.
TEST(DrawIdentity, ScaledPicturesShowPlantedFaults)
{
    WindowCanvas canvas(1920, 1080);
    RealAssetsGame real(canvas.renderer);
    Game& game = *real.game;
    Drawing& drawing = real.drawing;
    stageHeavyPlay(game);
    auto differingPixels = [&] {
        drawScene(game, drawing);
        const Capture drawn = capture(canvas.surface);
        drawReferenceScene(game, drawing);
        return countDifferingPixels(drawn, capture(canvas.surface), kColour);
    };
    ASSERT_EQ(differingPixels(), 0u);

    SDL_Texture* frame = drawing.pictures.frame;
    drawing.pictures.frame = nullptr;
    SDL_RenderSetLogicalSize(canvas.renderer, kPictureWidth, kPictureHeight);
    EXPECT_GT(differingPixels(), 0u) << "every copy scaled on its own";
    SDL_RenderSetLogicalSize(canvas.renderer, 0, 0);
    drawing.pictures.frame = frame;
    ASSERT_EQ(differingPixels(), 0u);

    for (SheetInk* sheet : {&drawing.ink.ship, &drawing.ink.enemyShips, &drawing.ink.boss}) {
        for (SDL_Rect& band : sheet->bands) band.y += 1;
    }
    EXPECT_GT(differingPixels(), 0u) << "bands one row off";
}

// What a renderer says when it lost what its textures held, or the textures
// themselves; the game hears it through SDL's event watch.
void sendRendererEvent(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
    drainEvents();
}

// The picture is composed when the start screen begins, and again when the
// renderer says it lost what its targets held.
TEST(DrawIdentity, TheStartScreenPictureFollowsRestartAndLostTargets)
{
    WindowCanvas canvas;
    RealAssetsGame real(canvas.renderer);
    Game& game = *real.game;
    Drawing& drawing = real.drawing;
    stageStartScreen(game);
    expectSameFrame(game, drawing, canvas.surface);

    // Play, then back to the start screen with a changed scene, as restart does.
    game.elapsedMs = kStartScreenMs;
    expectSameFrame(game, drawing, canvas.surface);
    game.enemies.erase(game.enemies.begin());
    game.player->power = 10;
    game.elapsedMs = 0.0f;
    expectSameFrame(game, drawing, canvas.surface);

    game.score = 777770;
    sendRendererEvent(SDL_RENDER_TARGETS_RESET);
    expectSameFrame(game, drawing, canvas.surface);
}

// A lost device: every texture the game made is gone, its handle still held.
// A second renderer on the same surface stands for the device that comes
// back: the game's old textures cannot draw on it, exactly as a reset
// device's cannot. After the reset the game's frame must be the very picture
// it drew before, start screen and play, in the window and at another size.
TEST(DrawIdentity, EveryTextureComesBackAfterALostDevice)
{
    for (const SDL_Point& size : {SDL_Point{kPictureWidth, kPictureHeight}, SDL_Point{1600, 900}}) {
        for (const bool startScreen : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << (startScreen ? ", start screen" : ", play"));
            WindowCanvas canvas(size.x, size.y);
            RealAssetsGame real(canvas.renderer);
            Game& game = *real.game;
            Drawing& drawing = real.drawing;
            stageLightPlay(game);
            // Every kind of image on show: the boss and the planet too.
            addEnemy(game, EnemyKind::Boss, 200, 20, 5);
            placeScenery(game, kSceneryStates[1]);
            if (startScreen) game.elapsedMs = 1200.0f;
            // Frames at one clock reading: nothing moves between them.
            stepFrameAt(game, drawing, game.currentTicks);
            const Capture before = capture(canvas.surface);

            SDL_Renderer* comeBack = SDL_CreateSoftwareRenderer(canvas.surface);
            ASSERT_NE(SDL_RenderCopy(comeBack, game.shipTexture, nullptr, nullptr), 0) << "a texture survived";
            game.renderer = comeBack;
            SDL_FillRect(canvas.surface, nullptr, 0);
            sendRendererEvent(SDL_RENDER_DEVICE_RESET);
            stepFrameAt(game, drawing, game.currentTicks);
            expectSamePixels(capture(canvas.surface), before);
            EXPECT_FALSE(drawing.pictures.lost);
            EXPECT_NE(drawing.pictures.frame, nullptr);
            // Play goes on with the new textures: a later frame is still the
            // straightforward list's picture.
            game.elapsedMs = kStartScreenMs + 100.0f;
            stepFrameAt(game, drawing, game.currentTicks + 40);
            const Capture later = capture(canvas.surface);
            drawReferenceScene(game, drawing);
            expectSamePixels(later, capture(canvas.surface));
            SDL_DestroyRenderer(comeBack);
        }
    }
}

// Images of other sizes than the shipped ones: partly transparent ink in
// scattered strips, a hollow frame, opaque rows in several runs. Whatever the
// scale, the inked parts must draw what the whole image draws.
SDL_Surface* makePatternImage(int width, int height, bool translucent = true)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_FillRect(surface, nullptr, 0);
    auto fill = [&](int x, int y, int w, int h, Uint32 rgba) {
        const SDL_Rect box{x * width / 64, y * height / 36, w * width / 64 + 1, h * height / 36 + 1};
        SDL_FillRect(surface, &box, translucent ? rgba : rgba | 0xffu);
    };
    fill(1, 1, 62, 1, 0xd0a040ffu);   // frame top
    fill(1, 1, 1, 20, 0x40a0d0c0u);   // frame left, partly transparent
    fill(62, 1, 1, 20, 0x40a0d080u);  // frame right
    fill(5, 6, 3, 2, 0xff00ff30u);
    fill(30, 8, 20, 1, 0x00ff00ffu);
    fill(0, 24, 64, 3, 0x203040ffu);  // opaque rows
    fill(0, 28, 64, 2, 0x506070ffu);  // opaque rows again
    fill(10, 31, 40, 4, 0x908070a0u);
    for (int x = 0; x < width; x += 3) {
        const SDL_Rect dot{x, height - 1, 1, 1};
        SDL_FillRect(surface, &dot, translucent ? 0xffffff7fu : 0xffffffffu);
    }
    return surface;
}

struct ScaleCase {
    int imageWidth;
    int imageHeight;
    SDL_Rect destination;
};

const ScaleCase kScaleCases[] = {
    {640, 360, {0, 0, 1280, 720}},     // twice the size
    {1280, 720, {0, 0, 1280, 720}},    // as it is
    {960, 540, {0, 0, 1280, 720}},     // three texels onto four pixels
    {2560, 1440, {0, 0, 1280, 720}},   // half the size
    {97, 61, {0, 0, 1280, 720}},       // no exact step at all
    {640, 360, {-333, 91, 1280, 720}}, // hanging out of the window
    {320, 240, {0, 0, 960, 720}},      // three times the size, not an exact step
};

// Packs the pattern's measured inks into an atlas, after a taller image that
// takes the atlas's corner, so that every copy is made from elsewhere.
SDL_Texture* packPattern(SDL_Renderer* renderer, const InkMask& pattern, const std::vector<SheetInk*>& inks)
{
    SDL_Surface* image = makePatternImage(37, 1500);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    const InkMask other = readInk(image, texture);
    SDL_FreeSurface(image);
    TexelSource otherPlace;
    std::vector<AtlasItem> items{{other, &otherPlace}};
    for (SheetInk* ink : inks) items.push_back(AtlasItem{pattern, &ink->texels});
    SDL_Texture* atlas = packAtlas(renderer, items);
    EXPECT_NE(atlas, nullptr);
    for (const SheetInk* ink : inks) {
        EXPECT_EQ(ink->texels.texture, atlas);
        EXPECT_TRUE(ink->texels.origin.x > 0 || ink->texels.origin.y > 0);
    }
    SDL_DestroyTexture(texture);
    return atlas;
}

TEST(DrawIdentity, InkedPartsDrawTheWholeImageAtAnyScale)
{
    for (const ScaleCase& scale : kScaleCases) {
        for (const bool packed : {false, true}) {
            SCOPED_TRACE(testing::Message() << scale.imageWidth << "x" << scale.imageHeight << " at "
                                            << scale.destination.x << "," << scale.destination.y
                                            << (packed ? ", from an atlas" : ""));
            SoftwareCanvas canvas;
            SDL_Surface* image = makePatternImage(scale.imageWidth, scale.imageHeight);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, image);
            const InkMask mask = readInk(image, texture);
            SDL_FreeSurface(image);

            SheetInk scattered = measureScatteredImage(mask);
            SheetInk whole = measureImage(mask);
            const SheetLayout quarters{scale.imageWidth / 2, scale.imageHeight / 2, scale.imageWidth / 2,
                                       scale.imageHeight / 2, 2, 2};
            SheetInk sheet = measureSheet(mask, quarters);
            SDL_Texture* atlas = packed ? packPattern(canvas.renderer, mask, {&scattered, &whole, &sheet}) : nullptr;
            auto draw = [&](const std::function<void()>& body) {
                SDL_SetRenderDrawColor(canvas.renderer, 10, 20, 30, 255);
                SDL_RenderClear(canvas.renderer);
                body();
                SDL_RenderFlush(canvas.renderer);
                return capture(canvas.surface);
            };
            const Capture reference = draw([&] { SDL_RenderCopy(canvas.renderer, texture, nullptr, &scale.destination); });
            expectSamePixels(draw([&] { drawImage(canvas.renderer, texture, scattered, scale.destination); }), reference,
                             kColour);
            expectSamePixels(draw([&] { drawImage(canvas.renderer, texture, whole, scale.destination); }), reference,
                             kColour);

            // One quarter cell, drawn to the matching quarter of the destination.
            const SDL_Rect cell{quarters.strideX, quarters.strideY, quarters.cellWidth, quarters.cellHeight};
            const SDL_Rect quarter{scale.destination.x + scale.destination.w / 2,
                                   scale.destination.y + scale.destination.h / 2, scale.destination.w / 2,
                                   scale.destination.h / 2};
            expectSamePixels(draw([&] { copyCell(canvas.renderer, texture, sheet, 1, 1, cell, quarter); }),
                             draw([&] { SDL_RenderCopy(canvas.renderer, texture, &cell, &quarter); }), kColour);
            // A source reaching past the image's edge, which SDL cuts there.
            const SDL_Rect reaching{cell.x, cell.y, cell.w + 7, cell.h + 3};
            expectSamePixels(draw([&] { copyCell(canvas.renderer, texture, sheet, 1, 1, reaching, quarter); }),
                             draw([&] { SDL_RenderCopy(canvas.renderer, texture, &reaching, &quarter); }), kColour);
            SDL_DestroyTexture(atlas);
            SDL_DestroyTexture(texture);
        }
    }
}

// Shapes that leave much of their box empty are cut into bands of rows; each
// inked pixel lies in exactly one band, no pixel in two, and rows without ink
// in none.

TEST(DrawIdentity, InkBandsHoldEveryInkedPixelOnce)
{
    struct Shape {
        const char* what;
        bool (*inked)(int x, int y);
        std::size_t fewestBands;
        std::size_t mostBands;
    };
    const Shape shapes[] = {
        {"a solid block", [](int x, int y) { return x >= 10 && x < 90 && y >= 20 && y < 100; }, 1, 1},
        {"a wedge", [](int x, int y) { return x >= 10 && x < 10 + y * 3 / 4; }, 3, 128},
        {"two blobs far apart", [](int x, int y) { return (y < 20 || y >= 100) && x >= 30 && x < 70; }, 2, 2},
        {"nothing", [](int, int) { return false; }, 0, 0},
    };
    const SDL_Rect cell{0, 0, 100, 128};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const InkMask mask = opaqueWhere(cell.w, cell.h, shape.inked);
        const std::vector<SDL_Rect> bands = inkBands(mask, cell);
        EXPECT_GE(bands.size(), shape.fewestBands);
        EXPECT_LE(bands.size(), shape.mostBands);
        long area = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            area += static_cast<long>(bands[i].w) * bands[i].h;
            if (i > 0) {
                EXPECT_GE(bands[i].y, bands[i - 1].y + bands[i - 1].h);
            }
        }
        for (int y = 0; y < cell.h; ++y) {
            bool rowInked = false;
            for (int x = 0; x < cell.w; ++x) rowInked = rowInked || shape.inked(x, y);
            for (int x = 0; x < cell.w; ++x) {
                const SDL_Point pixel{x, y};
                const auto holding = std::count_if(bands.begin(), bands.end(),
                                                   [&](const SDL_Rect& band) { return SDL_PointInRect(&pixel, &band); });
                const bool right = shape.inked(x, y) ? holding == 1 : holding <= (rowInked ? 1 : 0);
                if (!right) ADD_FAILURE() << "pixel " << x << "," << y << " lies in " << holding << " bands";
            }
        }
        const SDL_Rect box = inkBox(mask, cell);
        EXPECT_LE(area, static_cast<long>(box.w) * box.h);
        if (shape.fewestBands > 1) {
            EXPECT_LT(area, static_cast<long>(box.w) * box.h * 3 / 4);
        }
    }
}

// Only images that draw exactly alike from the atlas go in: the same pixel
// format, blending and modulation, nearest-texel scaling, and texels known.
TEST(DrawIdentity, TheAtlasTakesOnlyImagesThatDrawAlikeThere)
{
    SoftwareCanvas canvas;
    SDL_Surface* image = makePatternImage(64, 36);
    SDL_Surface* otherFormat = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    struct Case {
        const char* what;
        SDL_Surface* image;
        void (*change)(SDL_Texture*);
        bool packed;
    };
    const Case cases[] = {
        {"as loaded", image, [](SDL_Texture*) {}, true},
        {"scaled smoothly", image, [](SDL_Texture* texture) { SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear); },
         false},
        {"not blended", image, [](SDL_Texture* texture) { SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE); }, false},
        {"tinted", image, [](SDL_Texture* texture) { SDL_SetTextureColorMod(texture, 200, 255, 255); }, false},
        {"faded", image, [](SDL_Texture* texture) { SDL_SetTextureAlphaMod(texture, 100); }, false},
        {"in another format", otherFormat, [](SDL_Texture*) {}, false},
        {"with no texels known", nullptr, [](SDL_Texture*) {}, false},
    };
    std::vector<SDL_Texture*> textures;
    std::vector<TexelSource> places(std::size(cases));
    std::vector<AtlasItem> items;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SDL_Surface* surface = cases[i].image != nullptr ? cases[i].image : image;
        textures.push_back(SDL_CreateTextureFromSurface(canvas.renderer, surface));
        cases[i].change(textures.back());
        places[i] = TexelSource{textures.back(), {0, 0}};
        items.push_back(AtlasItem{readInk(surface, cases[i].image != nullptr ? textures.back() : nullptr), &places[i]});
        items.back().image.texture = textures.back();
    }
    SDL_Texture* atlas = packAtlas(canvas.renderer, items);
    ASSERT_NE(atlas, nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(places[i].texture, cases[i].packed ? atlas : textures[i]);
    }
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(atlas);
    SDL_FreeSurface(otherFormat);
    SDL_FreeSurface(image);
}

// Background layers of the pattern, each shifted its own way: the rows the
// nearer layers cover are cut out of the farther ones without a trace. The
// farthest layer is partly transparent, the others are not.
TEST(DrawIdentity, PatternLayersDrawTheSameAtEveryShift)
{
    WindowCanvas canvas;
    RealAssetsGame real(canvas.renderer);
    Game& game = *real.game;
    Drawing& drawing = real.drawing;
    stageLightPlay(game);
    for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
        SDL_Surface* image = makePatternImage(640 - 64 * layer, 360, layer == kBackgroundLayerCount - 1);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, image);
        const InkMask mask = readInk(image, texture);
        SDL_FreeSurface(image);
        layerAt(game, layer).texture = mask.texture;
        drawing.ink.backgroundLayers[static_cast<std::size_t>(layer)] = measureLayer(mask);
    }
    for (int shift = -41; shift < 60; shift += 7) {
        SCOPED_TRACE(shift);
        for (int layer = 0; layer < kBackgroundLayerCount; ++layer) {
            layerAt(game, layer).offsetY = static_cast<float>(shift * (layer + 1)) * 1.5f;
        }
        expectSameFrame(game, drawing, canvas.surface);
        scrollBackground(game);
    }
}

} // namespace

/*
 * Draws the HUD into a software canvas and checks it by reading pixels back. Each test sets power,
 * score, font or frame texture on the fixture's game, calls draw(), then counts pixels of one
 * colour or compares them with text rendered separately. The tick, frame and text colours all
 * differ, so a count in one colour measures one kind of element. Every draw() starts from a
 * cleared canvas, so a test can draw repeatedly without earlier output leaking into later counts.
 */
#include "tests/test_support.h"

#include "presentation/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr Uint32 kTickColour = 0x40E0A0FF;
constexpr Uint32 kFrameColour = 0x202060FF;
constexpr Uint32 kWhite = 0xFFFFFFFF;
constexpr const char* kFontFile = ZEPHRANE_SOURCE_DIR "/Fonts/Thirteen-Pixel-Fonts.ttf";

// A game drawing into a software canvas, with a solid tick picture, no HUD
// frame and the committed font opened at the game's two sizes.
struct HudFixture : testing::Test {
    // Declaration order matters here: the game is built from the canvas's renderer and the
    // drawing, so both must come before it, and they outlive it on destruction.
    ScopedWorkingFolder folder;
    TestClock clock;
    SoftwareCanvas canvas;
    Drawing drawing;
    std::unique_ptr<Game> game = makeQuietGame(canvas.renderer, drawing);

    void SetUp() override
    {
        // A solid colour stays the same when stretched, so a 3 by 3 picture is enough for ticks
        // drawn at 9 by 28.
        game->powerTickTexture = makeSolidTexture(canvas.renderer, 3, 3, kTickColour);
        game->scoreFont = TTF_OpenFont(kFontFile, 30);
        game->promptFont = TTF_OpenFont(kFontFile, 60);
        ASSERT_NE(game->scoreFont, nullptr) << TTF_GetError();
        ASSERT_NE(game->promptFont, nullptr) << TTF_GetError();
    }

    // Runs before the members are destroyed, so the textures go while their renderer still exists.
    void TearDown() override
    {
        SDL_DestroyTexture(game->powerTickTexture);
        SDL_DestroyTexture(game->hudTexture);
        TTF_CloseFont(game->scoreFont);
        TTF_CloseFont(game->promptFont);
    }

    void draw()
    {
        SDL_FillRect(canvas.surface, nullptr, 0);
        drawHud(*game, drawing);
        // SDL may queue draw calls; without the flush, reading the surface directly could miss
        // them.
        SDL_RenderFlush(canvas.renderer);
    }

    // The area is clipped to the 1280 by 720 canvas, so parts hanging outside count as nothing.
    int countColour(SDL_Rect area, Uint32 colour) const
    {
        int count = 0;
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, 720); ++y) {
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, 1280); ++x) {
                count += canvas.pixelAt(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }
};

// Renders `text` on its own and checks that the canvas shows exactly its
// ink, white, with the text's top-left corner at (left, top); `band` is the
// stretch of the canvas where no other white may appear.
void expectTextAt(const SoftwareCanvas& canvas, TTF_Font* font, const char* text, int left, int top, SDL_Rect band)
{
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text, SDL_Color{255, 255, 255, 255});
    ASSERT_NE(rendered, nullptr);
    ASSERT_EQ(rendered->format->BytesPerPixel, 1);
    int ink = 0;
    int mismatches = 0;
    for (int y = 0; y < rendered->h; ++y) {
        // Rows are stepped by pitch, which can be larger than the width. In a solid rendering each
        // byte is a palette index, with 0 as background.
        const auto* row = static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch;
        for (int x = 0; x < rendered->w; ++x) {
            const bool inked = row[x] != 0;
            ink += inked ? 1 : 0;
            const bool white = canvas.pixelAt(left + x, top + y) == kWhite;
            mismatches += inked != white ? 1 : 0;
        }
    }
    SDL_FreeSurface(rendered);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(mismatches, 0);
    int white = 0;
    for (int y = band.y; y < band.y + band.h; ++y) {
        for (int x = band.x; x < band.x + band.w; ++x) white += canvas.pixelAt(x, y) == kWhite ? 1 : 0;
    }
    // With no mismatches, all the ink is already accounted for, so an equal total means no stray
    // white in the band. The band must therefore contain the whole text.
    EXPECT_EQ(white, ink);
}

TEST_F(HudFixture, OneTickPerUnitOfPowerInARow)
{
    const int powers[] = {1, 2, 10, 33, 34, 0, -1};
    for (int power : powers) {
        SCOPED_TRACE(testing::Message() << "power " << power);
        game->player->power = power;
        draw();
        const int ticks = std::max(power, 0);
        // Every tick is 9 by 28 with a gap of 3 to the next.
        for (int i = 0; i < 35; ++i) {
            const int left = 52 + 12 * i;
            const SDL_Rect tick{left, 65, 9, 28};
            EXPECT_EQ(countColour(tick, kTickColour), i < ticks ? 9 * 28 : 0) << "tick " << i;
        }
        // The slots checked above cover only the row itself; this total also catches ticks drawn
        // elsewhere. Power 2 gives 2 * 252 = 504 pixels.
        EXPECT_EQ(countColour(SDL_Rect{0, 0, 1280, 720}, kTickColour), ticks * 9 * 28);
    }
}

TEST_F(HudFixture, FullGaugeEndsAtTheRightEdgeOfTheRow)
{
    game->player->power = 34;
    draw();
    EXPECT_EQ(canvas.pixelAt(52, 65), kTickColour);
    // The 34th tick starts at 52 + 33 * 12 = 448 and its last column is 456.
    EXPECT_EQ(canvas.pixelAt(448, 65), kTickColour);
    EXPECT_EQ(canvas.pixelAt(456, 92), kTickColour);
    EXPECT_NE(canvas.pixelAt(457, 92), kTickColour);
    EXPECT_NE(canvas.pixelAt(51, 65), kTickColour);
    EXPECT_NE(canvas.pixelAt(52, 64), kTickColour);
    EXPECT_NE(canvas.pixelAt(52, 93), kTickColour);
}

TEST_F(HudFixture, ScoreIsLeftAlignedAtItsPanel)
{
    struct Row {
        int score;
        const char* text;
    };
    const Row rows[] = {{0, "0"}, {10, "10"}, {1234567, "1234567"}, {-40, "-40"}};
    // The game's text colour has alpha 0, which must not make the text vanish.
    ASSERT_EQ(game->textColor.a, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        game->score = row.score;
        draw();
        expectTextAt(canvas, game->scoreFont, row.text, 1060, 70, SDL_Rect{0, 0, 1280, 200});
    }
}

TEST_F(HudFixture, PromptIsCentredOnceTheShipIsLost)
{
    struct Row {
        int points;
        int power;
    };
    // The game's 60 points measures an even width; 59 and 61 measure odd
    // ones, where half the width must be truncated.
    const Row rows[] = {{60, 0}, {60, -1}, {59, 0}, {61, -1}};
    const SDL_Rect band{0, 200, 1280, 400};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.points << " points, power " << row.power);
        // The replaced font is closed here and the last one opened is closed by TearDown, so each
        // is closed once.
        TTF_CloseFont(game->promptFont);
        game->promptFont = TTF_OpenFont(kFontFile, row.points);
        int width = 0;
        int height = 0;
        ASSERT_EQ(TTF_SizeText(game->promptFont, kRestartPrompt, &width, &height), 0);
        game->player->power = row.power;
        draw();
        expectTextAt(canvas, game->promptFont, kRestartPrompt, 640 - width / 2, 300, band);
    }
}

TEST_F(HudFixture, NoPromptWhileTheShipIsAlive)
{
    const SDL_Rect band{0, 200, 1280, 400};
    game->player->power = 0;
    draw();
    // Proves the prompt does show up in this band, so that the zero count below means something.
    ASSERT_GT(countColour(band, kWhite), 0);
    game->player->power = 1;
    draw();
    EXPECT_EQ(countColour(band, kWhite), 0);
}

TEST_F(HudFixture, FrameCoversTheTicksAndTheTextsCoverTheFrame)
{
    game->hudTexture = makeSolidTexture(canvas.renderer, 4, 4, kFrameColour);
    // No power brings up the prompt, so both texts lie over the frame.
    game->player->power = 0;
    game->score = 0;
    draw();
    const int everything = 1280 * 720;
    const int white = countColour(SDL_Rect{0, 0, 1280, 720}, kWhite);
    EXPECT_GT(white, 0);
    EXPECT_EQ(countColour(SDL_Rect{0, 0, 1280, 720}, kFrameColour) + white, everything);
    game->player->power = 5;
    draw();
    // Five ticks would show 1260 pixels if the frame were drawn beneath them.
    EXPECT_EQ(countColour(SDL_Rect{0, 0, 1280, 720}, kTickColour), 0);
}

} // namespace

// The game's frame against the straightforward draw list, both presented the
// same way, in real windows filling screens of every size players have, with
// SDL's opengl renderer on Mesa's software rasteriser: the renderer Linux
// players without a GPU get, whose texel sampling at non-integer scales no
// software test shows.

#include "game/game.h"
#include "render/drawing.h"
#include "tests/draw_reference.h"
#include "tests/real_window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace {

TEST(RealWindowIdentity, EveryScreenShowsTheSamePictureScaledOnce)
{
    for (const SDL_Point& screen : kPlayerScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        VirtualDisplay display;
        ASSERT_TRUE(display.start(screen.x, screen.y)) << "Xvfb could not start";
        RealWindow window;
        ASSERT_TRUE(window.open(display, screen.x, screen.y)) << SDL_GetError();
        EXPECT_EQ(window.rendererName, "opengl");
        const SDL_Point output = window.outputSize();
        EXPECT_EQ(output.x, screen.x);
        EXPECT_EQ(output.y, screen.y);
        for (const StagedScene& scene : {kStagedScenes[0], kStagedScenes[1], kStagedScenes[2]}) {
            Drawing drawing;
            std::unique_ptr<Game> game = buildQuietGame(window.renderer, drawing, ZEPHRANE_SOURCE_DIR);
            scene.stage(*game);
            for (const SceneryState& moment : kSceneMoments) {
                SCOPED_TRACE(testing::Message() << scene.name << ", " << moment.scrollTicks << " scroll ticks");
                advanceScene(*game, drawing, moment);
                EXPECT_EQ(differingPixels(*game, drawing), 0);
            }
        }
        window.close();
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
    const int status = RUN_ALL_TESTS();
    SDL_Quit();
    return status;
}

#include "app/main_loop.h"

#include "app/frame_step.h"
#include "app/platform.h"
#include "game/game.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The browser calls this once per animation frame: a tab must never spin.
// Play that ends stops the loop and exits, which the page shows.
void stepBrowserFrame()
{
    stepFrame();
    if (theGame->running) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(0);
}

} // namespace
#endif

int runGame()
{
    const bool windowOpen = initPlatform();
    // The game is built even without a window, so its loads still run. It is
    // never destroyed: the process exit reclaims everything.
    theGame = new Game(thePlatform.renderer);
    if (!windowOpen) return kWindowFailureStatus;

#ifdef __EMSCRIPTEN__
    // Hands the frames to the browser and does not return.
    emscripten_set_main_loop(stepBrowserFrame, 0, true);
#else
    bool running = true;
    while (running) {
        stepFrame();
        running = theGame->running;
    }
#endif
    return 0;
}

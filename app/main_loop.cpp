#include "app/main_loop.h"

#include "app/frame_step.h"
#include "app/platform.h"
#include "game/game.h"
#include "render/drawing.h"

Game* theGame = nullptr;
Drawing* theDrawing = nullptr;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The browser calls this once per animation frame: a tab must never spin.
// Play that ends stops the loop and exits, which the page shows.
void stepBrowserFrame()
{
    stepFrame(*theGame, *theDrawing);
    if (theGame->running) return;
    emscripten_cancel_main_loop();
    emscripten_force_exit(0);
}

} // namespace
#endif

int runGame()
{
    const bool windowOpen = initPlatform();
    // The game and its drawing are built even without a window, so the loads
    // still run. Neither is destroyed: the process exit reclaims everything.
    theDrawing = new Drawing;
    theGame = new Game(thePlatform.renderer, *theDrawing);
    if (!windowOpen) return kWindowFailureStatus;

#ifdef __EMSCRIPTEN__
    // Hands the frames to the browser and does not return.
    emscripten_set_main_loop(stepBrowserFrame, 0, true);
#else
    bool running = true;
    while (running) {
        stepFrame(*theGame, *theDrawing);
        running = theGame->running;
    }
#endif
    return 0;
}

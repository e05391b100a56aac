#include "app/main_loop.h"

#include "app/frame_step.h"
#include "app/platform.h"
#include "game/game.h"
#include "render/drawing.h"

Game* theGame = nullptr;
Drawing* theDrawing = nullptr;

#ifdef __EMSCRIPTEN__
#include "app/browser_pacing.h"
#include "core/clock.h"

#include <emscripten.h>

namespace {

BrowserPacing thePacing{};

// The browser calls this once per animation frame: a tab must never spin.
// The frames come at the display's rate; the pacing turns them into the
// desktop's steady frame steps. Play that ends stops the loop and exits,
// which the page shows.
void stepBrowserFrame()
{
    runAnimationFrame(thePacing, emscripten_get_now(), *theGame, *theDrawing);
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
    // The first step counts the game's time from start-up, as the desktop's
    // first frame does.
    thePacing = startPacing(emscripten_get_now(), theClock.ticksMs());
    readTicksFrom(thePacing);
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

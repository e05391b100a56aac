#include "app/main_loop.h"

#include "app/frame_step.h"
#include "app/platform.h"
#include "game/game.h"

int runGame()
{
    const bool windowOpen = initPlatform();
    // The game is built even without a window, so its loads still run. It is
    // never destroyed: the process exit reclaims everything.
    theGame = new Game(thePlatform.renderer);
    if (!windowOpen) return kWindowFailureStatus;

    bool running = true;
    while (running) {
        stepFrame();
        running = theGame->running;
    }
    return 0;
}

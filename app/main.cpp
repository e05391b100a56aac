#include "app/data_folder.h"
#include "app/main_loop.h"

#include <SDL.h>

int main(int, char*[])
{
    // Before anything is loaded and before any window opens: without its
    // data the game would only show an empty black window.
    if (!enterDataFolder()) return kMissingDataStatus;
    return runGame();
}

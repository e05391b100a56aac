// Prints how many power ticks a screenshot of the game shows.
// Usage: read_gauge SCREENSHOT [TICK_PICTURE]; the tick picture defaults to
// Assets/power_tick.png under the working folder.
#include "tools/gauge_reader.h"

#include <SDL_image.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: read_gauge SCREENSHOT [TICK_PICTURE]\n");
        return 2;
    }
    const char* tickPath = argc == 3 ? argv[2] : "Assets/power_tick.png";
    SDL_Surface* shot = IMG_Load(argv[1]);
    SDL_Surface* tick = IMG_Load(tickPath);
    if (shot == nullptr || tick == nullptr) {
        std::fprintf(stderr, "read_gauge: %s\n", IMG_GetError());
        return 2;
    }
    std::printf("%d\n", countGaugeTicks(shot, tick));
    return 0;
}

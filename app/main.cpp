#include "app/main_loop.h"

#include <SDL.h>

int main(int, char*[])
{
    return runGame();
}

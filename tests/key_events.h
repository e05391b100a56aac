#pragma once

#include <SDL.h>

// Puts a key press or release on SDL's queue, as the keyboard would; a
// `repeat` of 1 marks the presses sent while a key stays down. The tests and
// the long-run tool's scripted player press keys this one way.
inline void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

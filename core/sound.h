#pragma once

#include <SDL_mixer.h>

// The one seam between the game and the speakers, as `theClock` is for time:
// the shipped game hands each effect to the mixer, tests listen in instead.
struct Sound {
    void (*playEffect)(Mix_Chunk* chunk);
};

extern Sound theSound;

// Plays an effect once on the first free channel; a missing effect is silence.
void mixerPlayEffect(Mix_Chunk* chunk);

inline void playEffect(Mix_Chunk* chunk) { theSound.playEffect(chunk); }

/*
 * Sends effects to SDL_mixer with zero repeats and no time limit.
 */
#include "core/sound.h"

void mixerPlayEffect(Mix_Chunk* chunk) { Mix_PlayChannelTimed(-1, chunk, 0, -1); }

Sound theSound{mixerPlayEffect};

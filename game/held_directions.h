#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

// The four steering directions, one bit each: a set of held directions is one
// unsigned.
enum HeldDirection : unsigned {
    kHoldLeft = 1u << 0,
    kHoldRight = 1u << 1,
    kHoldUp = 1u << 2,
    kHoldDown = 1u << 3,
};

// What one game controller holds: directions on its d-pad and its stick,
// and its fire buttons (A and Start), which repeat while held as a held key
// does. A slot that holds nothing is free, and its id means nothing any more.
struct ControllerHold {
    SDL_JoystickID id = 0;
    unsigned dpad = 0;
    unsigned stick = 0;
    // One bit per fire button held.
    unsigned fire = 0;
    // When the last fire button went down, on the game's clock, and how many
    // repeats of that press have been made.
    std::uint32_t firePressedMs = 0;
    std::uint32_t fireRepeats = 0;
};

// More controllers than this may be plugged in, but no more than this many
// can hold something at the same time; the rest are not heard until one
// lets go.
inline constexpr int kMaxHoldingControllers = 8;

// Every source that can hold a direction: the keyboard's arrows, and each
// controller that holds something, in a slot of its own from the first thing
// it holds until it holds nothing or is unplugged.
struct HeldDirections {
    unsigned keyboard = 0;
    std::array<ControllerHold, kMaxHoldingControllers> controllers{};
};

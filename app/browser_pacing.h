#pragma once

#include "core/pacing.h"

#include <cstdint>

struct Drawing;
struct Game;

// The game time each frame step stands for in the browser: the shortest whole
// millisecond frame that takes a kMovementTickMs accumulator strictly past its
// period, so every step is one movement tick, as on a desktop that keeps up.
inline constexpr std::uint32_t kPacedStepMs = static_cast<std::uint32_t>(kMovementTickMs) + 1;
static_assert(static_cast<float>(kPacedStepMs) > kMovementTickMs &&
                  static_cast<float>(kPacedStepMs - 1) <= kMovementTickMs,
              "a paced step is the first whole millisecond past the movement tick");

// The most steps one animation frame runs. The wall time owed beyond them is
// dropped, so a long frame (a tab brought back, a dragged window) or a machine
// drawing fewer than 1000 / (4 * 17), about 15, frames a second slows the game
// down rather than making it jump.
inline constexpr int kMostPacedSteps = 4;

// The browser's loop gets animation frames at the display's rate, with wall
// times that are neither whole milliseconds nor steady. It turns them into
// frame steps of kPacedStepMs each, read by the game through theClock, so
// every Part's rules see the frames of a desktop that keeps up.
struct BrowserPacing {
    // Wall time of the last animation frame, or of the loop's start.
    double previousFrameMs;
    // Wall time not yet paid for by a step: less than a step after each frame.
    double owedMs;
    // The game's clock, as its frame steps read it.
    std::uint32_t ticksMs;
};

// A pacing that starts at wall time `wallMs` with the game's clock at `ticksMs`.
BrowserPacing startPacing(double wallMs, std::uint32_t ticksMs);

// How many steps the animation frame at wall time `nowMs` runs; their time is
// paid from what is owed.
int takePacedSteps(BrowserPacing& pacing, double nowMs);

// Points theClock's ticks at `pacing`'s clock, which must outlive the use.
void readTicksFrom(const BrowserPacing& pacing);

// One animation frame: the steps it owes, each a whole frame step's logic on
// the paced clock, and one drawing after the last. A frame that owes none
// draws nothing, and the canvas keeps its picture. A step that ends play is
// the last, and is drawn, as the desktop finishes the frame that ends it.
void runAnimationFrame(BrowserPacing& pacing, double nowMs, Game& game, Drawing& drawing);

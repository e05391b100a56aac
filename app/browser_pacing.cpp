/*
 * Turns uneven animation-frame times into fixed game steps with at most one drawing per frame.
 * Wall time collects in owedMs and is paid out in whole steps, while ticksMs advances only as
 * steps run. readTicksFrom must come before the first frame, or the steps would not read this
 * clock.
 */
#include "app/browser_pacing.h"

#include "app/frame_step.h"
#include "core/clock.h"
#include "game/game.h"

#include <algorithm>

namespace {

const BrowserPacing* pacedClock = nullptr;

std::uint32_t pacedTicksMs() { return pacedClock->ticksMs; }

} // namespace

BrowserPacing startPacing(double wallMs, std::uint32_t ticksMs) { return BrowserPacing{wallMs, 0.0, ticksMs}; }

int takePacedSteps(BrowserPacing& pacing, double nowMs)
{
    const double stepMs = kPacedStepMs;
    // A clock that steps back owes nothing rather than taking time back.
    const double frameMs = std::max(0.0, nowMs - pacing.previousFrameMs);
    pacing.previousFrameMs = nowMs;
    pacing.owedMs = std::min(pacing.owedMs + frameMs, stepMs * kMostPacedSteps);
    // Truncation leaves the remainder owed: with 17 ms steps, 5 ms owed plus a 40 ms frame runs 2
    // steps and keeps 11 ms.
    const int steps = static_cast<int>(pacing.owedMs / stepMs);
    pacing.owedMs -= stepMs * steps;
    return steps;
}

void readTicksFrom(const BrowserPacing& pacing)
{
    pacedClock = &pacing;
    theClock.ticksMs = pacedTicksMs;
}

void runAnimationFrame(BrowserPacing& pacing, double nowMs, Game& game, Drawing& drawing)
{
    const int steps = takePacedSteps(pacing, nowMs);
    if (steps == 0) return;
    for (int step = 0; step < steps && game.running; ++step) {
        // Advanced before the step, since advanceFrame measures its frame delta from this clock.
        pacing.ticksMs += kPacedStepMs;
        advanceFrame(game);
    }
    drawFrame(game, drawing);
}

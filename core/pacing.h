#pragma once

// The pace of the game's periodic actions, each kept by its own millisecond
// accumulator.
inline constexpr float kMovementTickMs = 16.0f;
inline constexpr float kAnimationFrameMs = 100.0f;

// Every periodic action fires once its accumulator is strictly above the
// period, and then starts again from zero: the surplus is dropped, so a long
// frame slows the game down rather than making it jump.
inline bool takePeriod(float& timerMs, float periodMs)
{
    if (timerMs <= periodMs) return false;
    timerMs = 0.0f;
    return true;
}

// A looping animation: one frame further each time its timer passes the
// period, back to the first after the last of its `frameCount` frames.
inline void stepAnimation(float& timerMs, int& frame, int frameCount, float periodMs = kAnimationFrameMs)
{
    if (!takePeriod(timerMs, periodMs)) return;
    frame += 1;
    if (frame >= frameCount) frame = 0;
}

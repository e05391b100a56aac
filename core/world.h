#pragma once

#include <memory>
#include <vector>

// Facts about the world that every unit shares: the window the game is played
// in and the pace of its periodic actions.
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;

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

// A list of live objects: each created on its own, owned by the game, kept in
// the order of insertion.
template <class T>
using List = std::vector<std::unique_ptr<T>>;

// Removing an element closes the gap. Passes keep advancing their index after
// a removal, so the element that moved into the gap waits for the next frame.
template <class T>
void removeAt(List<T>& list, std::size_t index)
{
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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

#pragma once

#include <cstdint>

namespace engine {

// Counts every change anywhere that can move what an interface layout reads, apart from the
// placements of its children (their parent counts those): parents and child order, objects shown
// or hidden, components added or destroyed, and interface rectangles resized, re-anchored or
// re-pivoted. Main thread only. A layout that finds the count where it left it, and no child of
// its own moved, has nothing new to read in its children.
class LayoutChanges {
public:
    static std::uint64_t count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline std::uint64_t count_ = 0;
};

}  // namespace engine

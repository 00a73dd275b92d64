#pragma once

#include <cstddef>
#include <utility>

namespace core {

// Removes every entry of an insertion-ordered map (tsl::ordered_map) that `doomed(key, value)`
// names, keeping the order of the rest, in one pass. Erasing key by key shifts every later entry
// each time, which makes removing k of N entries cost k × N.
template <class OrderedMap, class Pred>
std::size_t EraseIfInOrder(OrderedMap& map, Pred doomed) {
    const std::size_t before = map.size();
    bool any = false;
    for (auto it = map.begin(); it != map.end() && !any; ++it) any = doomed(it->first, it->second);
    if (!any) return 0;
    OrderedMap kept;
    kept.reserve(before);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!doomed(it->first, it->second)) kept.insert({it->first, std::move(it.value())});
    }
    map = std::move(kept);
    return before - map.size();
}

}  // namespace core

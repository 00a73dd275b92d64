#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class GameObject;

// The ordered list of a parent's children or of a scene's top-level objects. Each object keeps
// its place in the list it is in (an object is in one list at a time), so a removal needs no
// search: it leaves a hole, and the holes go in one pass before the list is next read. Holes at
// either end cost nothing to skip, so taking objects off the front one by one while reading the
// list in between stays linear in all. Main thread only.
class SlotList {
public:
    void Add(const std::shared_ptr<GameObject>& go);
    // Takes the object out if it is in this list; false when it is not.
    bool Remove(const GameObject* go);

    // The objects in order, without holes. The span stays valid until the list next changes.
    std::span<const std::shared_ptr<GameObject>> Items() const;
    std::size_t Count() const { return items_.size() - lead_ - holes_; }
    bool Empty() const { return Count() == 0; }
    // The object at `index` of Items(); index < Count(). The first and the last cost no
    // compaction.
    const std::shared_ptr<GameObject>& At(std::size_t index) const;
    // The object's index in Items(), or Count() when it is not in this list.
    std::size_t IndexOf(const GameObject* go) const;
    // Moves the object at `from` to `to` (indices of Items()); the objects between move by one.
    void Move(std::size_t from, std::size_t to);

    // Every entry, holes (null) included: for walks that must not compact (they may run inside
    // a read of the list).
    const std::vector<std::shared_ptr<GameObject>>& Raw() const { return items_; }
    // Hands the whole list over and leaves this one empty.
    std::vector<std::shared_ptr<GameObject>> Take();

    // Objects moved inside lists by compaction and moves, for the tests of the cost of removals.
    static std::uint64_t moves() { return moves_; }

private:
    void Compact() const;

    // [0, lead_) are holes; holes_ counts those after lead_.
    mutable std::vector<std::shared_ptr<GameObject>> items_;
    mutable std::size_t lead_ = 0;
    mutable std::size_t holes_ = 0;
    static inline std::uint64_t moves_ = 0;
};

}  // namespace engine

/*
 * Keeps an ordered list whose removals leave null holes instead of shifting the rest. Each object
 * carries its slot, which is its raw index in items_ and not its index in Items(); Add, Compact
 * and Move keep it current. Compact is const and works on mutable members, so even a const read
 * can move entries and renumber slots.
 */
#include "platform/engine/SlotList.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

void SlotList::Add(const std::shared_ptr<GameObject>& go) {
    Transform::SlotOf(*go) = items_.size();
    items_.push_back(go);
}

bool SlotList::Remove(const GameObject* go) {
    if (go == nullptr) return false;
    std::size_t at = Transform::SlotOf(*go);
    // The slot is only a hint, as it may have been set by another list. The entry must be this
    // very object, or else the list is searched.
    if (at >= items_.size() || items_[at].get() != go) {
        at = std::find_if(items_.begin(), items_.end(), [go](const auto& e) { return e.get() == go; }) - items_.begin();
        if (at == items_.size()) return false;
    }
    items_[at].reset();
    // From [A, B, C], removing B gives holes_ 1. Removing A then moves lead_ to 1, and the loop
    // takes in B's hole: lead_ 2, holes_ 0.
    if (at == lead_) {
        ++lead_;
        // Holes just behind the front join it.
        while (lead_ < items_.size() && !items_[lead_]) {
            ++lead_;
            --holes_;
        }
    } else {
        ++holes_;
    }
    // Holes at the end go at once: removing from the back leaves none.
    while (items_.size() > lead_ && !items_.back()) {
        items_.pop_back();
        --holes_;
    }
    if (items_.size() == lead_) {
        items_.clear();
        lead_ = 0;
        holes_ = 0;
    }
    return true;
}

void SlotList::Compact() const {
    std::size_t kept = 0;
    for (std::size_t i = lead_; i < items_.size(); ++i) {
        if (!items_[i]) continue;
        // Entries before the first hole stay where they are and are not counted as moves.
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            ++moves_;
        }
        Transform::SlotOf(*items_[kept]) = kept;
        ++kept;
    }
    items_.resize(kept);
    lead_ = 0;
    holes_ = 0;
}

std::span<const std::shared_ptr<GameObject>> SlotList::Items() const {
    // Inner holes go at once; a front of holes only once it is half the list, so that the
    // objects behind it move a bounded number of times in all.
    if (holes_ != 0 || lead_ * 2 > items_.size()) Compact();
    return std::span<const std::shared_ptr<GameObject>>(items_).subspan(lead_);
}

const std::shared_ptr<GameObject>& SlotList::At(std::size_t index) const {
    if (holes_ == 0) return items_[lead_ + index];
    // Both ends are live whatever holes lie between: reading them compacts nothing.
    if (index == 0) return items_[lead_];
    if (index + 1 == Count()) return items_.back();
    return Items()[index];
}

std::size_t SlotList::IndexOf(const GameObject* go) const {
    if (go == nullptr) return Count();
    // Must come before the slot is read: it may compact, which changes both the slot and lead_.
    const auto items = Items();
    const std::size_t slot = Transform::SlotOf(*go);
    if (slot >= lead_ && slot < items_.size() && items_[slot].get() == go) return slot - lead_;
    const auto it = std::find_if(items.begin(), items.end(), [go](const auto& e) { return e.get() == go; });
    return static_cast<std::size_t>(it - items.begin());
}

void SlotList::Move(std::size_t from, std::size_t to) {
    // Without holes, indices of Items() and raw slots are the same, so from and to can be used on
    // items_ directly.
    if (lead_ != 0 || holes_ != 0) Compact();
    if (from >= items_.size() || to >= items_.size() || from == to) return;
    const auto base = items_.begin();
    // In [A, B, C, D], moving 3 to 1 gives [A, D, B, C], and moving 0 to 2 gives [B, C, A, D].
    if (to < from) {
        std::rotate(base + static_cast<std::ptrdiff_t>(to), base + static_cast<std::ptrdiff_t>(from),
                    base + static_cast<std::ptrdiff_t>(from) + 1);
    } else {
        std::rotate(base + static_cast<std::ptrdiff_t>(from), base + static_cast<std::ptrdiff_t>(from) + 1,
                    base + static_cast<std::ptrdiff_t>(to) + 1);
    }
    const std::size_t lo = std::min(from, to), hi = std::max(from, to);
    moves_ += hi - lo;
    for (std::size_t i = lo; i <= hi; ++i) Transform::SlotOf(*items_[i]) = i;
}

// The objects keep their old slot numbers, which does no harm here because Remove and IndexOf
// compare the entry itself.
std::vector<std::shared_ptr<GameObject>> SlotList::Take() {
    auto all = std::move(items_);
    items_.clear();
    lead_ = 0;
    holes_ = 0;
    return all;
}

}  // namespace engine

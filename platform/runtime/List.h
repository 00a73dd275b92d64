/*
 * Wraps a std::vector behind signed 32-bit counts and indexes. Indexed reads, writes and removals
 * pass through one bounds check before the index becomes unsigned, while iteration and Items()
 * reach the vector directly. Growth and removal follow the vector's rules, so adding or removing
 * elements can invalidate references and iterators taken earlier.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace platform {

// The platform's growable list: values in insertion order, a count and a capacity, indexed
// access checked against the count (ArgumentOutOfRangeException, never undefined behaviour).
// It travels as an Object.
template <class T>
class List : public Object {
public:
    List() = default;
    // Reserves room only: List<int>(5) has Count() 0, while List<int>{5} picks the initializer
    // list and holds the one element 5. A negative value would become a huge size_t, hence the
    // test before the cast.
    explicit List(std::int32_t capacity) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity");
        items_.reserve(static_cast<std::size_t>(capacity));
    }
    List(std::initializer_list<T> items) : items_(items) {}
    template <class It>
    List(It first, It last) : items_(first, last) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items_.capacity()); }
    // Zero and negative requests are ignored here, while the constructor throws for a negative
    // one.
    void Reserve(std::int32_t capacity) {
        if (capacity > 0) items_.reserve(static_cast<std::size_t>(capacity));
    }

    const T& operator[](std::int32_t index) const { return items_[Checked(index)]; }
    T& operator[](std::int32_t index) { return items_[Checked(index)]; }

    void Add(const T& v) { items_.push_back(v); }
    void Add(T&& v) { items_.push_back(std::move(v)); }
    template <class... Args>
    T& Emplace(Args&&... args) {
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    void Insert(std::int32_t index, T v) {
        // index == Count() is allowed and appends, so Checked, which refuses that value, does not
        // fit here.
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
        items_.insert(items_.begin() + index, std::move(v));
    }
    void RemoveAt(std::int32_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
    // Removes the first element equal to `v`; false when there is none.
    bool Remove(const T& v) {
        auto it = std::find(items_.begin(), items_.end(), v);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    // Linear search with T's ==; gives the first match, or -1.
    std::int32_t IndexOf(const T& v) const {
        auto it = std::find(items_.begin(), items_.end(), v);
        return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
    }
    bool Contains(const T& v) const { return IndexOf(v) >= 0; }
    // Count 0; the capacity stays.
    void Clear() noexcept { items_.clear(); }

    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

    const std::vector<T>& Items() const noexcept { return items_; }

protected:
    // Tests the signed value before the cast; on an empty list even index 0 throws.
    std::size_t Checked(std::int32_t index) const {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

}  // namespace platform

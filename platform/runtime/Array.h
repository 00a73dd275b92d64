#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

namespace platform {

// A fixed-length array that travels as an Object; indexed access is checked.
template <class T>
class Array final : public Object {
public:
    explicit Array(std::int32_t length) {
        if (length < 0) throw ArgumentOutOfRangeException("length");
        items_.resize(static_cast<std::size_t>(length));
    }
    Array(std::initializer_list<T> items) : items_(items) {}

    std::int32_t Length() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    const T& operator[](std::int32_t index) const { return items_[Checked(index)]; }
    T& operator[](std::int32_t index) { return items_[Checked(index)]; }

    auto begin() noexcept { return items_.begin(); }
    auto end() noexcept { return items_.end(); }
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

private:
    std::size_t Checked(std::int32_t index) const {
        if (index < 0 || index >= Length()) throw ArgumentOutOfRangeException("Index was outside the bounds of the array.");
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

}  // namespace platform

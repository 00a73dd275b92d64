#pragma once

#include <limits>
#include <type_traits>

namespace platform {

// Sums and differences of integers that stop at the type's ends instead of overflowing: for
// numbers from the server, where an extreme value must give a defined (if meaningless) result.
template <class T>
constexpr T SatAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

template <class T>
constexpr T SatSub(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace platform

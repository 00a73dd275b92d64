#pragma once

namespace platform {

namespace detail {
template <class T>
inline constexpr char kTypeKeyTag = 0;
}  // namespace detail

// A pointer that is unique per type T for the whole program: cheap exact type identity
// without RTTI name comparisons. Usable in constant expressions.
template <class T>
constexpr const void* TypeKey() noexcept {
    return &detail::kTypeKeyTag<T>;
}

}  // namespace platform

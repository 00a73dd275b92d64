#pragma once

#include <memory>
#include <typeinfo>

namespace platform {

// `object` as a `Kind` when it is exactly of that class, found by one type compare without a
// walk of the class tree; null otherwise (a class derived from `Kind` included).
template <class Kind, class Base>
[[gnu::always_inline]] inline Kind* ExactCast(Base* object) {
    if (object == nullptr || typeid(*object) != typeid(Kind)) return nullptr;
    return static_cast<Kind*>(object);
}

// `object` as a `Kind`, or null when it is none: the exact class (the common case on hot paths)
// by one type compare, any other by dynamic_cast.
template <class Kind, class Base>
[[gnu::always_inline]] inline Kind* ExactFirstCast(Base* object) {
    if (Kind* exact = ExactCast<Kind>(object)) return exact;
    return dynamic_cast<Kind*>(object);
}

// ExactFirstCast for a shared pointer: the result shares the owner of `object`, as
// std::dynamic_pointer_cast's does.
template <class Kind, class Base>
std::shared_ptr<Kind> ExactFirstPointerCast(const std::shared_ptr<Base>& object) {
    Kind* cast = ExactFirstCast<Kind>(object.get());
    return cast ? std::shared_ptr<Kind>(object, cast) : nullptr;
}

}  // namespace platform

#pragma once

#include <memory>
#include <string>

namespace platform {

// Root of every reference type that can travel as "an object". Type tests are
// std::dynamic_pointer_cast on ObjectPtr.
class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // The object's text form; by default the name of its own type.
    virtual std::string ToString() const;

    // Identity (a TypeKey) of the value carried by a boxed value, or of the text type for a
    // text object; null for every other object. Lets the hot type tests on boxed values and
    // texts compare one pointer instead of running dynamic_cast. Only Boxed<T> and String
    // override it: code that matches a key casts to that class.
    virtual const void* BoxedTypeKey() const noexcept { return nullptr; }
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace platform

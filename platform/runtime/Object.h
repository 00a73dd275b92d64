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
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace platform

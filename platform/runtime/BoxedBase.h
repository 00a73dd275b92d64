#pragma once

#include <cstdint>

#include "platform/runtime/Object.h"
#include "platform/runtime/PrimitiveValue.h"

namespace platform {

// Common base of every boxed value: a heap object holding a copy of a value of a value type.
// Its own type is that value type (BoxedTypeKey() is TypeKey<T>()).
class BoxedBase : public Object {
public:
    // TypeKey of the integer base when the boxed value is an enumeration, else null.
    virtual const void* EnumUnderlyingKey() const noexcept { return nullptr; }
    // The number of a boxed enumeration (sign- or zero-extended from its base); 0 otherwise.
    virtual std::int64_t EnumValue() const noexcept { return 0; }
    // The value as the general conversion sees it; false when the type supports no conversion.
    virtual bool GetPrimitive(PrimitiveValue& out) const noexcept = 0;
};

}  // namespace platform

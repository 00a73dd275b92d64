#pragma once

#include <cstdint>

#include "core/SimpleObjectPoolWithIRecycle.h"

namespace core {

class BoxedValueList;

// The pool of argument lists of the event bus's converting path.
class BoxedValueListPool : public SimpleObjectPoolWithIRecycle<BoxedValueList> {
public:
    constexpr BoxedValueListPool() noexcept = default;
    constexpr explicit BoxedValueListPool(std::int32_t initPoolSize) : SimpleObjectPoolWithIRecycle(initPoolSize) {}
};

}  // namespace core

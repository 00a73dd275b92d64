/*
 * Pools recyclable ObjList instances; ObjList stays forward-declared here because its own header
 * includes this one.
 */
#pragma once

#include <cstdint>

#include "core/SimpleObjectPoolWithIRecycle.h"

namespace core {

class ObjList;

class ObjListPool : public SimpleObjectPoolWithIRecycle<ObjList> {
public:
    constexpr ObjListPool() noexcept = default;
    constexpr explicit ObjListPool(std::int32_t initPoolSize) : SimpleObjectPoolWithIRecycle(initPoolSize) {}
};

}  // namespace core

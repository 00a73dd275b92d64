/*
 * Pools recyclable StrBoxedValueDict instances; the dictionary stays forward-declared because its
 * own header includes this one with the class incomplete.
 */
#pragma once

#include <cstdint>

#include "core/SimpleObjectPoolWithIRecycle.h"

namespace core {

class StrBoxedValueDict;

class StrBoxedValueDictPool : public SimpleObjectPoolWithIRecycle<StrBoxedValueDict> {
public:
    constexpr StrBoxedValueDictPool() noexcept = default;
    constexpr explicit StrBoxedValueDictPool(std::int32_t initPoolSize) : SimpleObjectPoolWithIRecycle(initPoolSize) {}
};

}  // namespace core

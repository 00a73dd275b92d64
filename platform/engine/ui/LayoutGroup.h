#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

// Padding of a layout group, in interface units.
struct RectOffset {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// What every layout group holds: the padding and where children align (0 upper left ... 8 lower
// right, row by row). Layout groups are data here: nothing arranges children from them.
class LayoutGroup : public Component {
public:
    LayoutGroup() { ExcludeFromFramePasses(); }
    LayoutGroup(const LayoutGroup&) = default;

    RectOffset padding;
    std::int32_t childAlignment = 0;

    // "padding": [left, right, top, bottom], "childAlignment" (0..8).
    void LoadFields(const nlohmann::json& fields) override;
};

}  // namespace engine

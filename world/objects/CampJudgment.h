#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace world {

// Colours the selection and direction rings: the "_Color" of the object's mesh renderer material
// becomes opaque white whatever the camp (1 ring released, 2 own direction ring, 3 troop target).
class CampJudgment : public engine::Component {
public:
    CampJudgment();
    void JudgmentColor(std::int32_t type);
};

}  // namespace world

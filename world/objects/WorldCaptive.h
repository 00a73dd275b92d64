#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/DateTime.h"

namespace world {

// One recorded place of a captive model (kept for its shape; nothing fills it).
struct WorldCaptiveData {
    platform::DateTime Time;
    engine::Vector3 Pos;
    engine::Vector3 Rot;
};

// The component of a captive model beside the own troop. It does nothing in any frame: the model
// stays where it was placed.
class WorldCaptive : public engine::Component {
public:
    WorldCaptive();

    std::weak_ptr<engine::Transform> Target;  // the captor troop
    std::int32_t Index = 0;                   // 1-based place in the captor's list
    float time = 0.0f;
    float wait_time = 0.0f;
    std::shared_ptr<engine::GameObject> Point;
    std::vector<WorldCaptiveData> ListWorldCaptiveData;
};

}  // namespace world

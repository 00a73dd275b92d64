#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Placement of a scene object and its place in the hierarchy.
class Transform : public Component {
public:
    Transform() = default;
};

}  // namespace engine

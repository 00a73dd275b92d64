#pragma once

#include "platform/engine/EngineObject.h"

namespace engine {

class GameObject;

// Behaviour or data attached to a scene object.
class Component : public EngineObject {
public:
    Component() = default;
};

}  // namespace engine

#pragma once

#include "platform/engine/EngineObject.h"

namespace engine {

// A scene object: name, active flag, transform and components. Nothing derives from it.
class GameObject final : public EngineObject {
public:
    GameObject() = default;
    explicit GameObject(std::string name) : EngineObject(std::move(name)) {}
};

}  // namespace engine

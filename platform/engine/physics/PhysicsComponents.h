#pragma once

namespace engine {

class ComponentRegistry;

// The collider, controller and terrain components, registered by name for templates.
class PhysicsComponents {
public:
    static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

// The engine's own component types, registered by name when the registry is first used.
class EngineComponents {
public:
    static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace engine

#pragma once

namespace engine {

class ComponentRegistry;

// The interface widgets: registers each component type under its type name, so that templates can
// carry them with their fields, and the asset kind "material". Safe to call more than once.
class UIWidgets {
public:
    static void RegisterAll(ComponentRegistry& registry);
    // The same on the engine's registry.
    static void RegisterAll();
};

}  // namespace engine

#pragma once

namespace features::itemsui {

// Puts the item screen parts where templates and bindings look them up (the class registry and
// the engine's component registry, by class name). Safe to repeat.
class ItemsUIRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::itemsui

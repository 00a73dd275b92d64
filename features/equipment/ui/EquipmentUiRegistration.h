#pragma once

namespace features::equipment {

// Puts the equipment screens and parts where templates and bindings look them up (the class
// registry and the engine's component registry, by class name). Safe to repeat.
class EquipmentUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::equipment

#pragma once

namespace ui {

// Puts the UI kit's screens and parts where templates and bindings look them up (the class
// registry by class name, the engine's component registry by type name). Programs and tests that
// open these screens call it once; safe to repeat.
class UIKitRegistration {
public:
    static void RegisterAll();
};

}  // namespace ui

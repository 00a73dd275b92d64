#pragma once

namespace app {

class UIClassRegistry;

// Puts the screen framework's types where templates and bindings look them up: the widget types,
// the bindings and LocalKeySetting in the engine's component registry (by type name), and app_ui's
// own screen and part classes in the class registry. Called when UIManager or the class registry
// is first used; programs that read screen templates before either call it first. Safe to repeat.
class UIRegistration {
public:
    static void RegisterAll();
    // app_ui's screen and part classes (CompositeScrollView, UICompositeContainer).
    static void RegisterClasses(UIClassRegistry& registry);
};

}  // namespace app

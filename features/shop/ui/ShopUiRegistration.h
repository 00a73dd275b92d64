#pragma once

namespace features::shop {

// Puts the market screen and its parts where templates and bindings look them up (the class
// registry and the engine's component registry, by class name). Safe to repeat.
class ShopUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::shop

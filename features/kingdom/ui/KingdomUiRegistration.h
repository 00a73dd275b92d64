#pragma once

namespace features::kingdom {

// Registers the kingdom screens' classes with the screen and component registries, so that their
// templates bind them by name.
class KingdomUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::kingdom

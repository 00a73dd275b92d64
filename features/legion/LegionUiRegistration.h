#pragma once

namespace features::legion {

// Registers the legion screens' classes with the screen and component registries, so that their
// templates bind them by name.
class LegionUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::legion

#pragma once

namespace features::country {

// Registers the kingdom settings and war details classes with the screen and component registries.
class CountryUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::country

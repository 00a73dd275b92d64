#pragma once

namespace features::cityservices {

// Registers the city service screens and their parts with the screen and component registries, so
// that their templates bind them by name.
class CityServicesUiRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::cityservices

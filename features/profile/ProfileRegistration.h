#pragma once

namespace features::profile {

// Registers the player info screen's classes and the family level tip with the screen and
// component registries, so that their templates bind them by name.
class ProfileRegistration {
public:
    static void RegisterAll();
};

}  // namespace features::profile

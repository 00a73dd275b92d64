#pragma once

namespace features::login {

// Registers the login screens' classes by name and, until the world map takes it over, the
// handler of the main troop's map entry (EnterMapNtf), which travels to "TheWorld".
class LoginRegistration {
public:
    static void RegisterAll();
    // Installs the map-entry handler on the global state (the login screen does, at its start),
    // unless LoginSettings::handleMapEntry is off because the world map handles the entry.
    static void InstallMapEntry();
};

}  // namespace features::login

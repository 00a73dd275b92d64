#pragma once

namespace features::troops {

// Registers the troop screens for bindings and templates. Called once at start-up (tests: per case).
struct TroopsRegistration {
    static void RegisterAll();
};

}  // namespace features::troops

#pragma once

namespace arena::screens {

// Registers the lobby, its pages, the reward list and its rows, and the result screen under
// their class names; fills the hooks through which the city store and the guide screens reach
// the open lobby. Called once at start-up.
struct ArenaLobbyRegistration {
    static void RegisterAll();
};

}  // namespace arena::screens

#pragma once

namespace features::heroes::ui {

// Registers the hero screens and their parts for bindings and templates, and fills the UI kit's
// hooks that they serve: the recruitment screen's revive-city flag before its show from the HUD,
// and the own troop's soldier counts from the troop store. Called once at start-up (tests: per case).
struct HeroesUiRegistration {
    static void RegisterAll();
    static void InstallHooks();
};

}  // namespace features::heroes::ui

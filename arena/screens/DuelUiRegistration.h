#pragma once

namespace arena::screens {

// The in-battle screen and its markers: registers their classes (UIDuel, ArenaTroopTips,
// ArenaTroopTip, SoldierTip) so that their templates bind them by name, and joins the arena module
// with the troop widgets and the markers (the widget's arena form reads the module's troops, its
// state and the crowd's powers), and the screen's skill button with the module's lightning.
// Called once at start-up.
class DuelUiRegistration {
public:
    static void RegisterAll();
    static void InstallHooks();
};

}  // namespace arena::screens

#pragma once

namespace world::hud {

// Puts the map HUD's parts in: registers their classes, and fills the UI kit's seams through which
// the HUD root hands its outer-city part over at each show (the button list is bound on its node
// there and shown) and others ask the button list for a new unlock pass. Run once at start-up
// (and by tests after a state reset).
void InstallHud();

}  // namespace world::hud

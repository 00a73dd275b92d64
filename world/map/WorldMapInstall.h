#pragma once

namespace world {

// Puts the world map in: the scene switcher's module factory, the notice and command handlers of
// the global state, and the seams through which the objects, the camera rig and the streamer reach
// the module. Run once at start-up (and by tests after a state reset).
void InstallWorldMap();

}  // namespace world

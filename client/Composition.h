#pragma once

namespace client {

// The client's composition: registers every screen, widget, binding and component class and
// installs every hook the features, the world map, the HUD and the arena fill into the layers
// below them. The program calls it once before the first scene; a test that runs the client's own
// composition calls it after each reset of the process state (the hooks are process state). It
// leaves the account SDK, the settings and the run's scripted plays to the caller.
void ComposeClient();

// The world map's part of it: the map module and handlers, and the hooks the map, its HUD, its
// full-screen map and its widgets take from the kingdom, city, task and item stores.
void InstallWorldMap();

}  // namespace client

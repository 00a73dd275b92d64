#pragma once

#include <functional>

namespace client {

// The client's composition: registers every screen, widget and component type of the layers and
// installs the features' hooks into the layers below, as the program runs them. `installRuns` runs
// at the point where a scripted run (the map's play, the arena duel) subscribes its own handlers.
// Main thread, once per process, before the first scene loads. The content check calls it too, so
// that it holds the shipped templates against the registrations the program makes.
// A test that runs the client's own composition calls it after each reset of the process state
// (the hooks are process state).
void Compose(const std::function<void()>& installRuns = {});

// The world map's part of it: the map module and handlers, and the hooks the map, its HUD, its
// full-screen map and its widgets take from the kingdom, city, task and item stores.
void InstallWorldMap();

}  // namespace client

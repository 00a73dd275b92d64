#pragma once

#include <functional>

namespace client {

// The client's composition: registers every screen, widget and component type of the layers and
// installs the features' hooks into the layers below, as the program runs them. `installRuns` runs
// at the point where a scripted run (the map's play, the arena duel) subscribes its own handlers.
// Main thread, once per process, before the first scene loads. The content check calls it too, so
// that it holds the shipped templates against the registrations the program makes.
void Compose(const std::function<void()>& installRuns = {});

}  // namespace client

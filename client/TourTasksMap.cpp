#include "client/Tour.h"

#include "client/TourKit.h"

namespace client {
using namespace tourkit;

// The tasks, the map, the arena and the kingdom.
void Tour::BuildTaskMapArenaActions() {}

}  // namespace client

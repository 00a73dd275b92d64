#include "world/objects/WorldCaptive.h"

namespace world {

// It has no work of its own in any frame.
WorldCaptive::WorldCaptive() { ExcludeFromFramePasses(); }

}  // namespace world

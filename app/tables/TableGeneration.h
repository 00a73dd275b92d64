#pragma once

#include <cstdint>

namespace app {

// Changes whenever a table the TableManager caches may be replaced (a release, a new source, a
// reset) and never goes back to an earlier value, so that per-frame code may keep a value it read
// from a row until then instead of looking the row up every frame. Main thread only.
std::uint64_t TablesGeneration();

}  // namespace app

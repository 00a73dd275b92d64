#pragma once

#include <chrono>

namespace testsupport {

// How long a test waits for a state that another thread or process brings (a server's answer, a
// connect, a worker's result). A wait ends as soon as the state holds; the limit only ends one that
// hangs, so it lies far above the slowest loaded run, not near a quiet one.
inline constexpr std::chrono::seconds kStateWait{300};

}  // namespace testsupport

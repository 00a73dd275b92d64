#pragma once

#include <thread>

namespace engine {

// One short pause in a loop that waits for another thread's work: it tells the core a spin is
// running, which frees the core's other thread and saves power without giving up the time slice.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace engine

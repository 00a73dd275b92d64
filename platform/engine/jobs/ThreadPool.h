#pragma once

#include <cstdint>

namespace engine {

// The worker pool under JobSystem (private to it): the only code that touches the pool library.
// Its source is built without ThreadSanitizer, like the library itself, so that the library's
// internal hand-offs (invisible to the sanitizer) raise no reports; JobSystem's own atomics carry
// every hand-off of our data, and those stay checked. Only plain function pointers cross the
// boundary, so no object of ours is copied by unchecked code.
class ThreadPool {
public:
    using Entry = void (*)();

    // Starts a pool of `threads` workers (replacing any); Stop ends it.
    static void Start(int threads);
    static void Stop();
    static bool Running();

    // Runs `entry` once on a worker.
    static void Enqueue(Entry entry);
};

}  // namespace engine

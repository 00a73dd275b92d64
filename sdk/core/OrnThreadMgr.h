#pragma once

#include <functional>

#include "sdk/core/MainThreadQueue.h"

namespace sdk {

// The SDK's main-thread queue: timer threads, worker tasks and platform callbacks hand their work
// to the main thread through RunInMainThread; the SDK pump drains it every 0.1 s.
class OrnThreadMgr {
public:
    // Any thread.
    static void RunInMainThread(std::function<void()> action);
    // Main thread, from the pump only. An action that throws ends the drain (the exception
    // propagates); the rest run on the next pass.
    static void FixedUpdate();
    static std::size_t Count();

private:
    static MainThreadQueue& Queue();
};

}  // namespace sdk

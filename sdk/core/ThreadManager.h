#pragma once

#include <functional>

#include "sdk/core/MainThreadQueue.h"

namespace sdk {

// A second main-thread queue for the sign-in proxies and the profile listener. The SDK pump drains
// it right after OrnThreadMgr. Both operations swallow every exception.
class ThreadManager {
public:
    static void RunInMainThread(std::function<void()> action);
    static void Update();
    static std::size_t Count();

private:
    static MainThreadQueue& Queue();
};

}  // namespace sdk

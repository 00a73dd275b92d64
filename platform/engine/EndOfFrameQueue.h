#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/LifeToken.h"

namespace engine {

// Work for the end of the current frame on the main thread. Any thread may post (asynchronous
// completions reach the main thread this way); work posted while the queue drains runs at the
// end of the next frame. With an owner token, work whose owner is gone is dropped.
class EndOfFrameQueue {
public:
    static EndOfFrameQueue& Instance();

    void Post(std::function<void()> work);
    void Post(std::function<void()> work, LifeToken owner);
    std::size_t Pending() const;

    // Runs what was posted before the call, in posting order; called by the frame loop.
    void Drain();
    void Reset();

private:
    EndOfFrameQueue() = default;

    struct Item {
        std::function<void()> work;
        LifeToken owner;
        bool hasOwner;
    };

    mutable std::mutex lock_;
    std::vector<Item> items_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace client {

// The program's line for each screen it shows: "screen opened: NAME", once while the screen stays
// open, in the order screens open. The screen manager publishes CheckRedPoint with the name once an
// opened screen is handed to its opener (and after every close); screens opened without that event
// are caught by the look at the open screens of both layers after each frame, in name order.
// Main thread. An idle frame, where no screen opened or closed, reads only the screen manager's
// version of its open screens.
class ScreenReport {
public:
    explicit ScreenReport(std::FILE* out) : out_(out) {}
    // Subscribes to CheckRedPoint; once, after the screen manager exists.
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();

private:
    void OnRedPoint(const std::string& name);
    std::FILE* out_;
    std::set<std::string, std::less<>> shown_;
    std::vector<const std::string*> fresh_;  // kept between frames for its capacity
    std::uint64_t seenVersion_ = 0;           // the manager's versions start above 0
};

}  // namespace client

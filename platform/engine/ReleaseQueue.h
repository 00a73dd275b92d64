#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Keeps the memory of destroyed scene objects and components until no code of theirs can be
// running. Destroy happens at once in all that can be seen; the last references the engine held
// land here and go at the end of the frame (or when the process state is reset), so a callback
// that destroys its own object, its parent or a sibling may still read its fields until it
// returns. Main thread only.
class ReleaseQueue {
public:
    static ReleaseQueue& Instance();

    // Holds `obj` until the next Drain; a null pointer is ignored.
    void Keep(std::shared_ptr<const void> obj);
    std::size_t Pending() const { return held_.size(); }
    // Times the list of what is held has had to grow its storage (tests): a frame that destroys
    // no more than one before it already did needs none.
    std::size_t Growths() const { return growths_; }

    // Drops what is held; destructors that destroy more are drained in the same call. Called by
    // the frame loop once no object code runs, and by the process state reset.
    void Drain();

private:
    ReleaseQueue() = default;

    // What is held, and the storage of the last batch let go, kept for the next: a frame that
    // destroys thousands of objects neither grows the list again nor touches fresh pages.
    std::vector<std::shared_ptr<const void>> held_;
    std::vector<std::shared_ptr<const void>> spare_;
    std::size_t growths_ = 0;
    bool draining_ = false;
};

}  // namespace engine

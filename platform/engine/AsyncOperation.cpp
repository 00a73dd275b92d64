/*
 * Ties a completion callback to the done state; a later callback replaces one still waiting.
 */
#include "platform/engine/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_ = std::move(callback);
}

void AsyncOperation::Complete(bool failed) {
    if (done_) return;
    done_ = true;
    failed_ = failed;
    progress_ = 1.0f;
    // Moved to a local, so what the callback captured is released when this call ends.
    auto cb = std::move(completed_);
    completed_ = nullptr;
    if (cb) cb(*this);
}

}  // namespace engine

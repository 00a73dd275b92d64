#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace app {

// A request's wait for its answer: a one-shot timer of game time that runs the timeout unless
// the answer ends the wait first (Stop). A later Await replaces the earlier wait. The timeout
// never runs once the wait is destroyed (its timer then runs empty), and may start a new wait
// itself. Main thread only.
class AnswerWait {
public:
    AnswerWait() = default;
    // A copy (a screen made from its template) waits for nothing.
    AnswerWait(const AnswerWait&) {}
    AnswerWait& operator=(const AnswerWait&) = delete;

    void Await(float seconds, std::function<void()> onTimeout);
    void Stop();
    bool Waiting() const { return *timer_ >= 0; }

private:
    // The running timer's id (-1: none), shared with the timer so that it can tell the wait is
    // gone; ids are reused once a one-shot timer has run.
    std::shared_ptr<std::int32_t> timer_ = std::make_shared<std::int32_t>(-1);
};

}  // namespace app

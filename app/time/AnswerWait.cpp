/*
 * Keeps at most one pending TimeInstance timer and shares its id with the timer's action.
 */
#include "app/time/AnswerWait.h"

#include "app/time/TimeInstance.h"

namespace app {

void AnswerWait::Await(float seconds, std::function<void()> onTimeout) {
    Stop();
    std::weak_ptr<std::int32_t> slot = timer_;
    *timer_ = TimeInstance::Instance().AddTimerCallback(
        seconds,
        [slot, onTimeout = std::move(onTimeout)] {
            auto timer = slot.lock();
            if (!timer) return;
            *timer = -1;
            // The id is already -1 here, so an Await made by the timeout removes nothing and keeps
            // its new timer's id.
            if (onTimeout) onTimeout();
        },
        false);
}

void AnswerWait::Stop() {
    if (*timer_ < 0) return;
    TimeInstance::Instance().RemoveCallback(*timer_);
    *timer_ = -1;
}

}  // namespace app

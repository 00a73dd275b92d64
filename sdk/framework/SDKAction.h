#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Object.h"

namespace kmw {

// An action for the main thread with the object it is given.
class SDKAction {
public:
    using Action = std::function<void(const std::shared_ptr<platform::Object>& userData)>;

    SDKAction(Action action, std::shared_ptr<platform::Object> userData)
        : mAction(std::move(action)), mUserData(std::move(userData)) {}

    // Calls the action with its object; nothing without an action.
    void Run() const {
        if (mAction) mAction(mUserData);
    }

    Action mAction;
    std::shared_ptr<platform::Object> mUserData;
};

}  // namespace kmw

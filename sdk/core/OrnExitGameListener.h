#pragma once

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/V3SDKManager.h"

namespace sdk {

// The channel SDK's exit listener: onSuccess calls back (true, "exit game success", ""), onFailed(msg)
// (false, "exit game fail, msg=" + msg, ""), on the channel SDK's thread.
class OrnExitGameListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvnorn.listener.IExitListener";
    explicit OrnExitGameListener(V3SDKManager::ManagerCallback callback);

private:
    V3SDKManager::ManagerCallback callback_;
};

}  // namespace sdk

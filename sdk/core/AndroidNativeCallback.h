#pragma once

#include <functional>
#include <string>

#include "platform/android/AndroidJavaProxy.h"

namespace sdk {

// Completion of a native channel call: (success, error code, error message, data).
template <class T>
using OnOrnSDKFinish = std::function<void(bool success, int errorCode, const std::string& errMsg, const T& data)>;

// The Java interface "com.cvn.sdk.core.OnAndroidNativeCallback" around a completion with text data:
// OnAndroidNativeCallback(code, msg, data) calls it with (true, code, msg, data), on the caller's
// (Java) thread.
class AndroidNativeCallback : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvn.sdk.core.OnAndroidNativeCallback";
    explicit AndroidNativeCallback(OnOrnSDKFinish<std::string> callback);

private:
    OnOrnSDKFinish<std::string> callback_;
};

}  // namespace sdk

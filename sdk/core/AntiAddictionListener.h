#pragma once

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/LoginResultCode.h"

namespace sdk {

// The channel SDK's "com.cvnorn.listener.IAntiAddictionListener": onAntiAddiction writes its diagnostic line and calls the login exit callback with
// AntiAddiction and the empty text, on the channel SDK's thread.
class AntiAddictionListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvnorn.listener.IAntiAddictionListener";
    explicit AntiAddictionListener(LoginExitCallBack exitCallBack);

private:
    LoginExitCallBack exitCallBack_;
};

}  // namespace sdk

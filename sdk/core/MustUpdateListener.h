#pragma once

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/LoginResultCode.h"

namespace sdk {

// The channel SDK's "com.cvnorn.listener.IMustUpdateListener": onMustUpdate writes its diagnostic line and calls the login exit callback with
// MustUpdate and the empty text, on the channel SDK's thread.
class MustUpdateListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvnorn.listener.IMustUpdateListener";
    explicit MustUpdateListener(LoginExitCallBack exitCallBack);

private:
    LoginExitCallBack exitCallBack_;
};

}  // namespace sdk

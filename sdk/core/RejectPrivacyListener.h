#pragma once

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/LoginResultCode.h"

namespace sdk {

// The channel SDK's "com.cvnorn.listener.IRejectPrivacyListener": onRejectPrivacy writes its diagnostic line and calls the login exit callback with
// RejectPrivacyProtocol and the empty text, on the channel SDK's thread.
class RejectPrivacyListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvnorn.listener.IRejectPrivacyListener";
    explicit RejectPrivacyListener(LoginExitCallBack exitCallBack);

private:
    LoginExitCallBack exitCallBack_;
};

}  // namespace sdk

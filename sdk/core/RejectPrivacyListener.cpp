#include "sdk/core/RejectPrivacyListener.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

RejectPrivacyListener::RejectPrivacyListener(LoginExitCallBack exitCallBack) : AndroidJavaProxy(kInterface), exitCallBack_(std::move(exitCallBack)) {
    Bind("onRejectPrivacy", [this](const android::JavaArgs&) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk onRejectPrivacy.");
        if (exitCallBack_) exitCallBack_(LoginResultCode::RejectPrivacyProtocol, std::string());
        return android::JavaValue();
    });
}

}  // namespace sdk

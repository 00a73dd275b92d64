/*
 * Turns the channel SDK's onMustUpdate call into a log line and the login exit callback; an empty
 * callback is skipped and Java gets an empty value.
 */
#include "sdk/core/MustUpdateListener.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

MustUpdateListener::MustUpdateListener(LoginExitCallBack exitCallBack) : AndroidJavaProxy(kInterface), exitCallBack_(std::move(exitCallBack)) {
    Bind("onMustUpdate", [this](const android::JavaArgs&) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk onMustUpdate.");
        if (exitCallBack_) exitCallBack_(LoginResultCode::MustUpdate, std::string());
        return android::JavaValue();
    });
}

}  // namespace sdk

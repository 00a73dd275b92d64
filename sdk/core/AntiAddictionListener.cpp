/*
 * Binds the listener's Java method to a handler that ignores the arguments, logs when a log
 * exists, then reports through the exit callback.
 */
#include "sdk/core/AntiAddictionListener.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

AntiAddictionListener::AntiAddictionListener(LoginExitCallBack exitCallBack) : AndroidJavaProxy(kInterface), exitCallBack_(std::move(exitCallBack)) {
    Bind("onAntiAddiction", [this](const android::JavaArgs&) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk onAntiAddiction.");
        // With an empty callback the call ends after the log line.
        if (exitCallBack_) exitCallBack_(LoginResultCode::AntiAddiction, std::string());
        return android::JavaValue();
    });
}

}  // namespace sdk

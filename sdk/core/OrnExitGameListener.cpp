/*
 * Passes both outcomes of the channel SDK's exit to one callback, after logging them; an empty
 * callback is skipped and Java gets an empty value.
 */
#include "sdk/core/OrnExitGameListener.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

OrnExitGameListener::OrnExitGameListener(V3SDKManager::ManagerCallback callback)
    : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {
    Bind("onSuccess", [this](const android::JavaArgs&) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk exit success.");
        if (callback_) callback_(true, "exit game success", std::string());
        return android::JavaValue();
    });
    Bind("onFailed", [this](const android::JavaArgs& args) {
        // Read once, so the log line and the callback carry the same text.
        const std::string msg = android::ArgText(args, 0);
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk exit fail.msg=" + msg);
        if (callback_) callback_(false, "exit game fail, msg=" + msg, std::string());
        return android::JavaValue();
    });
}

}  // namespace sdk

/*
 * Logs the outcome of the channel SDK's start, with the first argument as the reason for a
 * failure; OrnSdk::Init passes it on and learns no result.
 */
#include "sdk/core/OrnInitListener.h"

#include "sdk/services/LogUtil.h"

namespace sdk {

OrnInitListener::OrnInitListener() : AndroidJavaProxy(kInterface) {
    Bind("onSuccess", [](const android::JavaArgs&) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk init success.");
        return android::JavaValue();
    });
    Bind("onFailed", [](const android::JavaArgs& args) {
        if (auto* log = LogUtil::I()) log->Log("Android channel sdk init fail.msg=" + android::ArgText(args, 0));
        return android::JavaValue();
    });
}

}  // namespace sdk

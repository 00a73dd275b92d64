/*
 * Turns a Java call on the proxy into a C++ completion by binding a handler that picks the
 * arguments out by position.
 */
#include "sdk/core/AndroidNativeCallback.h"

#include <variant>

namespace sdk {

AndroidNativeCallback::AndroidNativeCallback(OnOrnSDKFinish<std::string> callback)
    : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {
    Bind("OnAndroidNativeCallback", [this](const android::JavaArgs& args) {
        int code = 0;
        if (!args.empty()) {
            // A missing first argument, or one that is not a 32-bit integer, leaves the code at 0.
            if (const auto* i = std::get_if<std::int32_t>(&args[0])) code = *i;
        }
        if (callback_) callback_(true, code, android::ArgText(args, 1), android::ArgText(args, 2));
        return android::JavaValue();
    });
}

}  // namespace sdk

#pragma once

#include "platform/android/AndroidJavaProxy.h"

namespace sdk {

// The channel SDK's init listener: onSuccess and onFailed(msg) only write diagnostic lines.
class OrnInitListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvnorn.listener.IInitListener";
    OrnInitListener();
};

}  // namespace sdk

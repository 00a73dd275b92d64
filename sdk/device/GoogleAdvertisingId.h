#pragma once

#include <functional>
#include <string>

#include "platform/android/AndroidJavaProxy.h"

namespace sdk {

// The maker's Android advertising-id loader, reached through the Java bridge: a second way to read
// the advertising id, used by the UDID store. The Java side answers on its own thread; the answer
// reaches the callback on the main thread through the SDK's main-thread queue. Where the class is
// absent or the call fails, the callback gets the empty text at once.
class GoogleAdvertisingId {
public:
    static constexpr const char* kClass = "com.cvn.google.ads.AdvertisingId";

    static void LoadAdvertisingId(std::function<void(const std::string&)> callback);
};

// The Java-interface side of a load: "onAdvertisingIdLoad"(id) hands the id to the main thread.
class AndroidAdvertisingIdListener : public android::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.cvn.google.ads.OnAdvertisingIdLoadListener";

    explicit AndroidAdvertisingIdListener(std::function<void(const std::string&)> callback);

private:
    std::function<void(const std::string&)> callback_;
};

}  // namespace sdk

#include "sdk/login/SDKLoginSettings.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {

SDKLoginSettings& SDKLoginSettings::Instance() {
    static SDKLoginSettings* instance = [] {
        auto* s = new SDKLoginSettings();
        platform::StateRegistry::Register("sdk.SDKLoginSettings", [] { Instance() = SDKLoginSettings(); });
        return s;
    }();
    return *instance;
}

}  // namespace sdk

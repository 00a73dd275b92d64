/*
 * Builds the one shared settings object on first use; a state reset assigns the defaults in place,
 * so references stay valid.
 */
#include "sdk/core/SdkSettings.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {

SdkSettings& SdkSettings::Instance() {
    static SdkSettings* instance = [] {
        auto* s = new SdkSettings();
        platform::StateRegistry::Register("sdk.SdkSettings", [] { Instance() = SdkSettings(); });
        return s;
    }();
    return *instance;
}

}  // namespace sdk

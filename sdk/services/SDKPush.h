#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/DeviceRegisterSNSArgs.h"
#include "sdk/services/PushProxy.h"

namespace sdk {

// Registers the device's push token with the message service, once per character and token within
// the gateway's token duration (the uploaded-token cache lives in the stored settings and is saved
// at once). Main thread only: platform completions are handed over by their proxy.
class SDKPush {
public:
    using InitCallBack = PushProxy::InitCallBack;
    static constexpr const char* kCacheKey = "uploadedPushToken";

    // Chooses the mode for the platform and starts push for the signed-in character. On a platform
    // other than Android or iPhone (this desktop build) nothing happens.
    static void PushAutoInit();
    static void Init(PushMode mode, const std::optional<DeviceRegisterSNSArgs>& args, InitCallBack cb,
                     const std::optional<std::string>& first, const std::optional<std::string>& second, bool debugMode);
    static bool AutoUploadToken(PushMode mode, const std::optional<DeviceRegisterSNSArgs>& args);
    static bool AutoUploadToken(const std::vector<PushMode>& modes, const std::optional<DeviceRegisterSNSArgs>& args);
    static void RegisterPushTokenToSNS(const DeviceRegisterSNSArgs& args, InitCallBack callBack);

    // Whole minutes since 1970 on the device's local clock.
    static std::int64_t LocalMinutes();
    static void Reset();

private:
    static void OnToken(PushMode mode, const std::string& characterId, const std::string& token);
};

}  // namespace sdk

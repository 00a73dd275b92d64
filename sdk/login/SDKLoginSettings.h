#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// Settings of the sign-in flow. The anonymous password is the fixed password of device-bound
// accounts; it is a secret and never logged. The game's boot may replace any of them before the
// first sign-in. Main thread only.
struct SDKLoginSettings {
    std::string anonymousPassword = "804937";
    // The social network's graph service (ends in "/").
    std::string socialGraphAddress = "https://graph.social.invalid/";
    // The interval of the token refresh.
    std::int64_t refreshIntervalMs = 3600000;

    static SDKLoginSettings& Instance();
};

}  // namespace sdk

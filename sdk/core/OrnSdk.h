#pragma once

#include <string>

#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk {

// The bridge to an Android distribution channel's SDK. This build carries no channel SDK, so every
// call does nothing, as the bridge does for a missing channel class.
class OrnSdk {
public:
    static void Init();
    static bool HasChannel() { return false; }
    // The login platform of the channel; without a channel, the default.
    static LoginPlatform GetPlatformFromCcn(LoginPlatform def) { return def; }
};

}  // namespace sdk

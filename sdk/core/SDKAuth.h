#pragma once

#include <map>
#include <optional>

#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk {

// The core's view of the sign-in flow's records. The sign-in flow records each platform it
// initialises (and its current one); until it does, nothing is recorded. Main thread only.
class SDKAuth {
public:
    // The record of a platform; Unknown stands for the current platform. None when nothing is recorded.
    static std::optional<SDKAuthInitparameter> GetSDKAuthInitialedParameter(LoginPlatform platform);
    // Records a platform's parameters and makes it the current one (the sign-in flow calls it).
    static void RecordInitialedParameter(const SDKAuthInitparameter& parameter);
    static void Clear();
};

}  // namespace sdk

#pragma once

#include "sdk/core/Names.h"
#include "sdk/core/SDKAppInfo.h"

namespace app {

// The account SDK's app info record and its environments, as the boot object builds them.
using SDKAppInfo = sdk::SDKAppInfo;
using SdkEnv = sdk::Names::Env;

}  // namespace app

#pragma once

#include <cstdint>
#include <string>

namespace app {

// The account service's environments.
enum class SdkEnv : std::int32_t {
    gold = 0,
    beta = 1,
    dev = 2,
};

// The account SDK's app info record, built by the boot object and handed to the SDK when the login
// screen starts it. ClientKey is a secret: it is never logged.
struct SDKAppInfo {
    std::string GameId;
    std::string GameVersion;
    std::string ClientKey;
    SdkEnv Env = SdkEnv::gold;
    std::string NameAddress;  // URL of the name service
    bool IsPublishedOnMainland = false;
    bool DisableNewUpdateRegister = false;
};

}  // namespace app

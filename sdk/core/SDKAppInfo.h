#pragma once

#include <optional>
#include <string>

#include "sdk/core/Names.h"

namespace sdk {

// Which game, version, environment and name service the SDK runs against. Built by the game and
// kept by V3SDKManager once Init accepts it. ClientKey is a secret: it is never logged.
struct SDKAppInfo {
    std::string GameId;
    std::string GameVersion;
    std::string ClientKey;
    Names::Env Env = Names::Env::gold;
    std::string NameAddress;
    bool IsPublishedOnMainland = false;
    std::optional<std::string> BaiduSppAppKey;
    std::optional<std::string> BaiduSppAppSec;
    bool DisableNewUpdateRegister = false;

    // GameId ":" GameVersion.
    std::string ClientId() const { return GameId + ":" + GameVersion; }
};

}  // namespace sdk

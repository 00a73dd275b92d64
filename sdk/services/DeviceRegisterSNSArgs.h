#pragma once

#include <optional>
#include <string>

namespace sdk {

// The device-registration record of push registration; every field none until set.
struct DeviceRegisterSNSArgs {
    std::optional<std::string> DeviceType;
    std::optional<std::string> DeviceToken;
    std::optional<std::string> Language;
    std::optional<std::string> UserID;
    std::optional<std::string> UserName;
    std::optional<std::string> UserAccount;
    std::optional<std::string> BaiduAppID;
    std::optional<std::string> BaiduUserID;
    std::optional<std::string> BaiduChannel;
    std::optional<std::string> Location;
    std::optional<std::string> BundleID;
    std::optional<std::string> DeviceID;
};

}  // namespace sdk

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nlohmann/json.hpp"

namespace sdk {

// The identity providers of the sign-in flow. Their names are also text: in log lines, in the
// platform field of uploaded events and, lower-cased, as the prefix of the account user name.
// There is no member with the value 6.
enum class LoginPlatform : std::int32_t {
    Default = 0,
    Facebook = 1,
    Apple = 2,
    GooglePlusV3 = 3,
    HuaweiHms = 4,
    OpenWeixin = 5,
    Anonymous = 7,
    Phone = 8,
    Email = 9,
    Line = 10,
    Twitter = 11,
    OneClickLogin = 12,
    GooglePlayGames = 13,
    Android = 14,
    XiaoMi = 15,
    Oppo = 16,
    NineGame = 17,
    Unknown = 18,
};

// The enumerator's name ("Anonymous"); the number as text for a value without a member.
std::string LoginPlatformName(LoginPlatform platform);
// The member of that exact name, or none.
std::optional<LoginPlatform> LoginPlatformFromName(const std::string& name);

// The sign-in parameters of one platform, given by the game. Texts that the game leaves unset are
// empty. The password and the verification code are secrets: ToString masks them.
struct SDKAuthInitparameter {
    LoginPlatform Platform = LoginPlatform::Default;
    std::optional<nlohmann::json> ClientInfo;
    std::string Account;
    std::string Password;
    std::string Udid;
    std::string AppId;
    std::string AppKey;
    std::string IsoCountryCode;
    std::string Permissions;
    bool InitSuccess = false;
    std::string Phone;
    std::string Code;
    std::string MailAddress;
    std::string BoundSns;
    std::string RedirectURL;
    std::string UniversalLink;
    // Platform arguments ("login_type", "phone_number", "verification_code", "account", "password").
    std::optional<nlohmann::json> Args;

    std::string ToString() const;
};

}  // namespace sdk

#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// Login platforms of the sign-in flow, as far as the core uses them.
enum class LoginPlatform : std::int32_t {
    HuaweiHms = 4,
    Anonymous = 7,
    XiaoMi = 15,
    Oppo = 16,
    NineGame = 17,
    Unknown = 18,
};

// The record of one initialised login platform; the core reads its Udid.
struct SDKAuthInitparameter {
    LoginPlatform Platform = LoginPlatform::Unknown;
    std::string Account;
    std::string Password;
    std::string Udid;
    std::string AppKey;
    std::string Permissions;
};

}  // namespace sdk

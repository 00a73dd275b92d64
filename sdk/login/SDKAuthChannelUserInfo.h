#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// The channel user record of a login proxy: what the provider reported of the last sign-in. The
// token is a secret; it is stored only protected (the local user table).
struct SDKAuthChannelUserInfo {
    std::int32_t LoginType = 0;
    std::int64_t LoginTimeStamp = 0;  // Unix seconds, UTC
    std::string Token;
    std::string UserId;
    std::string ServerAuthCode;
    std::string RefreshToken;
    std::string Email;
    std::string UserName;
    std::string FirstName;
    std::string LastName;
    std::string AvatarURL;
    std::string JsonString;
};

}  // namespace sdk

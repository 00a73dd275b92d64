#pragma once

#include <string>

namespace sdk {

// The account authorisation result that V3SDKManager keeps; the sign-in flow fills it.
struct SDKAuthResultInfo {
    std::string jwt;             // the account token, sent as "Bearer" credential
    std::string account_id_str;  // the account id
};

}  // namespace sdk

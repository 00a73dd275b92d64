#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nlohmann/json.hpp"

namespace sdk {

// The last account reply of the authorisation service as SDKAuth keeps it (a new record per
// parse); the sign-in flow reads its error code. Token and password are secrets: ToString masks
// the token and nothing writes the password.
struct AuthAccountInfo {
    std::string jwt;
    std::string account_id_str;
    std::int64_t account_id = 0;
    std::string account_name;
    std::string account_email;
    std::string acc_create_at;
    std::string phone_password;
    std::optional<nlohmann::json> allowed_scopes = nlohmann::json::array();
    std::int64_t expire_at = 0;
    std::string ext_info;
    std::string forbid_type;
    std::int64_t forbid_until = 0;
    std::int32_t error_code = 0;  // -1 when a parsed reply lacks it
    std::string error_msg;
    bool IsBindPhone = false;

    // From a reply text; an empty, unparsable or non-object text leaves the record as it is (logged).
    void SetAuthAccountInfo(const std::string& text);
    void SetAuth2Info(const nlohmann::json& dictionary);
    // account_name without "phone:" when it starts so; none otherwise.
    std::optional<std::string> GetAccountPhoneNumber() const;
    std::string ToString() const;
};

}  // namespace sdk

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nlohmann/json.hpp"
#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk {

// The account authorisation result that V3SDKManager keeps: filled from the authorisation
// service's replies by the sign-in flow and the token refresh. The token is a secret: ToString
// masks it and every token set here is registered with the redaction step.
struct SDKAuthResultInfo {
    std::string jwt;             // the account token, sent as "Bearer" credential
    std::string account_id_str;  // the account id
    std::int64_t account_id = 0;
    std::string account_name;
    // None when the reply's "allowed_scopes" was not a list.
    std::optional<nlohmann::json> allowed_scopes = nlohmann::json::array();
    std::int64_t expire_at = 0;  // Unix seconds
    std::string ext_info;
    bool IsBindPhone = false;
    bool is_cn_player = false;
    std::int32_t anti_status = -1;
    std::int32_t anti_fail_count = 0;
    bool anti_is_adult = false;
    std::int64_t anti_play_left_seconds = 0;
    std::int64_t anti_play_end_at = 0;
    std::string anti_session_id;
    bool anti_is_holiday = false;
    std::int32_t anti_status_latest = -1;
    bool isPlayAllowTime = false;

    // Fills the record from a reply, then stores the platform proxy's channel user in the local
    // user table. A reply that does not parse, or is no object, changes nothing (logged).
    void SetAuth2Info(LoginPlatform platform, const std::string& text);
    void SetAuth2Info(LoginPlatform platform, const nlohmann::json* reply);
    // Replaces the token and registers it as a secret.
    void SetJwt(const std::string& token);

    std::string ToString() const;
};

}  // namespace sdk

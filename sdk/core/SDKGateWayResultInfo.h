#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nlohmann/json_fwd.hpp"

namespace sdk {

// The gateway's character authorisation result. The reply is outside input: members of the wrong
// kind leave their field as it was.
struct SDKGateWayResultInfo {
    std::string character_jwt_token;
    std::string character_id_token;
    std::string account_id;
    std::int64_t expire_at = 0;
    std::int64_t device_token_duration = -1;

    // From the reply text; a text that is not a JSON object changes nothing.
    void SetGateway2Info(const std::string& reply);
    // From the parsed reply; none logs "SetAuth2Info is null" and changes nothing. The character
    // token also becomes GlobalUtil's.
    void SetGateway2Info(const nlohmann::json* reply);

    // One field a line; the token is masked.
    std::string ToString() const;
};

}  // namespace sdk

#include "sdk/core/SDKGateWayResultInfo.h"

#include "nlohmann/json.hpp"
#include "platform/runtime/TextParser.h"
#include "sdk/core/AuthJson.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

std::string TextMember(const nlohmann::json& reply, const char* key) {
    auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) return std::string();
    if (found->is_string()) return found->get<std::string>();
    return AuthJson::PlainJson(*found);
}

// A 64-bit integer from a JSON number or its text; none when it does not convert.
std::optional<std::int64_t> ToInt64(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!(d >= -9.2e18 && d <= 9.2e18)) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        std::int64_t n = 0;
        if (platform::TextParser::TryParseInt64(value.get<std::string>(), n)) return n;
    }
    return std::nullopt;
}

}  // namespace

void SDKGateWayResultInfo::SetGateway2Info(const std::string& reply) {
    const auto parsed = AuthJson::Parse(reply);
    if (!parsed || !parsed->is_object()) {
        SetGateway2Info(nullptr);
        return;
    }
    SetGateway2Info(&*parsed);
}

void SDKGateWayResultInfo::SetGateway2Info(const nlohmann::json* reply) {
    if (reply == nullptr || !reply->is_object()) {
        LogUtil::EngineError("SetAuth2Info is null");
        return;
    }
    character_jwt_token = AuthJson::TokenOf(*reply, "jwt");
    GlobalUtil::SetCharacterJwtToken(character_jwt_token);
    character_id_token = TextMember(*reply, "id_token");
    account_id = TextMember(*reply, "account_id");
    if (auto found = reply->find("device_token_duration"); found != reply->end() && !found->is_null()) {
        if (auto n = ToInt64(*found)) {
            device_token_duration = *n;
        } else {
            LogUtil::EngineError("Error parse device token duration.value does not convert: " + AuthJson::Describe(*found));
        }
    }
    if (auto found = reply->find("expire_at"); found != reply->end()) {
        if (found->is_null()) {
            expire_at = 0;
        } else if (auto n = ToInt64(*found)) {
            expire_at = *n;
        } else {
            LogUtil::EngineError("expire_at does not convert: " + AuthJson::Describe(*found));
        }
    }
}

std::string SDKGateWayResultInfo::ToString() const {
    return "character_jwt_token = " + std::string(character_jwt_token.empty() ? "" : "***") +
           "\ncharacter_id_token = " + character_id_token + "\naccount_id = " + account_id +
           "\nexpire_at = " + std::to_string(expire_at);
}

}  // namespace sdk

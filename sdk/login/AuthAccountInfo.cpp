#include "sdk/login/AuthAccountInfo.h"

#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

void AuthAccountInfo::SetAuthAccountInfo(const std::string& text) {
    if (text.empty()) {
        if (auto* log = LogUtil::I()) log->Log("Auth content is null while set auth account info.");
        return;
    }
    auto parsed = AuthJson::Parse(text);
    if (!parsed) {
        LogUtil::EngineError("Exception set auth account info.the reply is not JSON");
        return;
    }
    if (!parsed->is_object()) {
        LogUtil::EngineError("SetAuth2Info is null");
        return;
    }
    SetAuth2Info(*parsed);
}

void AuthAccountInfo::SetAuth2Info(const nlohmann::json& r) {
    if (!r.is_object()) {
        LogUtil::EngineError("SetAuth2Info is null");
        return;
    }
    jwt = AuthJson::TokenOf(r, "jwt");
    Redactor::AddSecret(jwt);
    account_id_str = AuthJson::TextOf(r, "account_id_str");
    account_name = AuthJson::TextOf(r, "account_name");
    account_email = AuthJson::TextOf(r, "account_email");
    acc_create_at = AuthJson::TextOf(r, "acc_create_at");
    phone_password = AuthJson::TextOf(r, "phone_password");
    Redactor::AddSecret(phone_password);
    ext_info = AuthJson::TextOf(r, "ext_info");
    try {
        if (r.contains("is_bind_phone_number")) IsBindPhone = AuthJson::Bool(r["is_bind_phone_number"]);
        if (r.contains("account_id")) account_id = AuthJson::Int64(r["account_id"]);
        if (r.contains("allowed_scopes")) {
            allowed_scopes = r["allowed_scopes"].is_array() ? std::optional<nlohmann::json>(r["allowed_scopes"]) : std::nullopt;
        }
        if (r.contains("expire_at")) expire_at = AuthJson::Int64(r["expire_at"]);
        forbid_type = r.contains("forbid_type") ? AuthJson::TextOf(r, "forbid_type") : std::string();
        forbid_until = r.contains("forbid_until") ? AuthJson::Int64(nlohmann::json(AuthJson::TextOf(r, "forbid_until"))) : 0;
        error_code = r.contains("error_code") ? AuthJson::Int32(nlohmann::json(AuthJson::TextOf(r, "error_code"))) : -1;
        if (r.contains("error_msg")) error_msg = AuthJson::TextOf(r, "error_msg");
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Exception set auth account info.") + e.what());
    }
}

std::optional<std::string> AuthAccountInfo::GetAccountPhoneNumber() const {
    constexpr const char* kPrefix = "phone:";
    if (!account_name.starts_with(kPrefix)) return std::nullopt;
    return account_name.substr(6);
}

std::string AuthAccountInfo::ToString() const {
    return std::string("jwt = ") + (jwt.empty() ? "" : Redactor::kMask) + "\naccount_id_str = " + account_id_str +
           "\naccount_id = " + std::to_string(account_id) + "\naccount_name = " + account_name +
           "\nallowed_scopes = " + (allowed_scopes ? allowed_scopes->dump() : std::string()) +
           "\nexpire_at = " + std::to_string(expire_at) + "\next_info = " + ext_info + "\n";
}

}  // namespace sdk

#include "sdk/core/SDKAuthResultInfo.h"

#include <memory>

#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"
#include "sdk/login/SdkUserTable.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

std::string ScopesText(const std::optional<nlohmann::json>& scopes) { return scopes ? scopes->dump() : std::string(); }

// Asks the platform's proxy for its channel user and keeps it in the local user table.
void UpdateUserTable(LoginPlatform platform) {
    auto* proxy = Login::Proxy::P(platform);
    if (proxy == nullptr) return;
    Diagnostic("GetUserInfoWithThirdChannel...platform: " + LoginPlatformName(platform));
    proxy->GetUserInfoWithThirdChannel(
        [platform](Login::ResultCode code, const std::string&, const Login::Data& data) {
            if (code != Login::ResultCode::OK) return;
            const auto* user = std::any_cast<std::shared_ptr<SDKAuthChannelUserInfo>>(&data);
            if (user == nullptr || !*user) {
                Diagnostic("GetUserInfoWithThirdChannel...Null SDKAuthChannelUserInfo");
                return;
            }
            (*user)->LoginType = static_cast<std::int32_t>(platform);
            (*user)->LoginTimeStamp = CommonUtil::Instance().CurrentTimeMillis() / 1000;
            SdkUserTable::Ins().UpdateInfo(user->get());
        },
        Login::Data());
}

}  // namespace

void SDKAuthResultInfo::SetJwt(const std::string& token) {
    jwt = token;
    Redactor::AddSecret(token);
}

void SDKAuthResultInfo::SetAuth2Info(LoginPlatform platform, const std::string& text) {
    auto parsed = AuthJson::Parse(text);
    if (!parsed) {
        LogUtil::EngineError("SetAuth2Info parse failure: the reply is not JSON");
        return;
    }
    SetAuth2Info(platform, &*parsed);
}

void SDKAuthResultInfo::SetAuth2Info(LoginPlatform platform, const nlohmann::json* reply) {
    if (reply == nullptr || !reply->is_object()) {
        LogUtil::EngineError("SetAuth2Info is null");
        return;
    }
    const auto& r = *reply;
    SetJwt(AuthJson::TokenOf(r, "jwt"));
    account_id_str = AuthJson::TextOf(r, "account_id_str");
    account_name = AuthJson::TextOf(r, "account_name");
    ext_info = AuthJson::TextOf(r, "ext_info");
    try {
        if (r.contains("is_bind_phone_number")) IsBindPhone = AuthJson::Bool(r["is_bind_phone_number"]);
        if (r.contains("account_id")) account_id = AuthJson::Int64(r["account_id"]);
        if (r.contains("allowed_scopes")) {
            allowed_scopes = r["allowed_scopes"].is_array() ? std::optional<nlohmann::json>(r["allowed_scopes"]) : std::nullopt;
        }
        if (r.contains("expire_at")) expire_at = AuthJson::Int64(r["expire_at"]);
        if (r.contains("is_cn_player")) is_cn_player = AuthJson::Bool(r["is_cn_player"]);
        if (r.contains("session_id")) anti_session_id = AuthJson::TextOf(r, "session_id");
        if (r.contains("anti_addiction_info")) {
            const auto& anti = r["anti_addiction_info"];
            if (!anti.is_object()) throw AuthJson::Failure("anti_addiction_info is not an object");
            auto need = [&anti](const char* key) -> const nlohmann::json& {
                auto found = anti.find(key);
                if (found == anti.end()) throw AuthJson::Failure(std::string("anti_addiction_info lacks ") + key);
                return *found;
            };
            anti_status = AuthJson::Int32(need("status"));
            anti_is_adult = AuthJson::Bool(need("is_adult"));
            anti_play_left_seconds = AuthJson::Int64(need("play_left_seconds"));
            anti_play_end_at = AuthJson::Int64(need("play_end_at"));
            anti_fail_count = AuthJson::Int32(need("fail_count"));
            anti_is_holiday = AuthJson::Bool(need("is_holiday"));
            anti_status_latest = AuthJson::Int32(need("status_latest"));
            isPlayAllowTime = AuthJson::Bool(need("is_play_allow_time"));
        }
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Parse auth info exception ") + e.what());
    }
    UpdateUserTable(platform);
}

std::string SDKAuthResultInfo::ToString() const {
    return std::string("jwt = ") + (jwt.empty() ? "" : Redactor::kMask) + "\naccount_id_str = " + account_id_str +
           "\naccount_id = " + std::to_string(account_id) + "\naccount_name = " + account_name +
           "\nallowed_scopes = " + ScopesText(allowed_scopes) + "\nexpire_at = " + std::to_string(expire_at) +
           "\next_info = " + ext_info + "\n";
}

}  // namespace sdk

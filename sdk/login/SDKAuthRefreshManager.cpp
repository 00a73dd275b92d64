#include "sdk/login/SDKAuthRefreshManager.h"

#include <memory>

#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SDKCore.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

std::unique_ptr<SDKAuthRefreshManager>& Holder() {
    static std::unique_ptr<SDKAuthRefreshManager>* holder = [] {
        auto* h = new std::unique_ptr<SDKAuthRefreshManager>();
        platform::StateRegistry::Register("sdk.SDKAuthRefreshManager", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

const char* Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

SDKAuthRefreshManager& SDKAuthRefreshManager::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new SDKAuthRefreshManager());
    return *holder;
}

SDKAuthRefreshManager::~SDKAuthRefreshManager() {
    if (refreshTokenTimer_ != 0) SdkTimers::Instance().Cancel(refreshTokenTimer_);
}

void SDKAuthRefreshManager::Init() {
    try {
        if (isInit_ && refreshTokenTimer_ != 0) return;
        const auto interval = SDKLoginSettings::Instance().refreshIntervalMs;
        // The timer thread only posts; the refresh itself runs on the main thread.
        refreshTokenTimer_ = SdkTimers::Instance().Schedule(interval, interval, [] {
            OrnThreadMgr::RunInMainThread([] { Instance().RefreshAccountToken(); });
        });
        V3SDKManager::Instance().RegisterEvent(
            "OnApplicationQuit", [](const V3SDKManager::EventArgs&) { Instance().OnDestroy(); }, this);
        isInit_ = true;
    } catch (...) {
    }
}

void SDKAuthRefreshManager::Stop() {
    try {
        if (isInit_ && refreshTokenTimer_ != 0) {
            SdkTimers::Instance().Cancel(refreshTokenTimer_);
            refreshTokenTimer_ = 0;
        }
    } catch (...) {
    }
}

void SDKAuthRefreshManager::OnDestroy() { Stop(); }

void SDKAuthRefreshManager::RefreshAccountToken() {
    const std::string token = V3SDKManager::Instance().AccountToken();
    if (token.empty()) {
        Diagnostic("RefreshAccountToken but AccountToken is empty, return, do nothing");
        return;
    }
    Diagnostic("RefreshAccountToken start");
    SdkParams query;
    query["client_id"] = SDKAuthImplement::Instance().ClientID();
    query["scopes"] = SDKAuthImplement::Instance().ScopeText();
    SDKCore::ORNAccountRequest(Names::ServerName::Auth, "/refresh/token", SDKCore::Method::Get, std::move(query),
                               [](bool success, const std::string& message, const std::optional<std::string>& data) {
                                   if (Holder()) Instance().RefreshAccountTokenCallback(success, message, data);
                               });
}

void SDKAuthRefreshManager::RefreshAccountTokenCallback(bool success, const std::string& message,
                                                        const std::optional<std::string>& data) {
    Diagnostic(std::string("RefreshAccountTokenCallback success:") + Bool(success) + ", message:" + message);
    if (!success) return;
    try {
        std::string jwt;
        std::string expireAt;
        auto parsed = AuthJson::Parse(data.value_or(std::string()));
        if (!parsed) throw AuthJson::Failure("the reply is not JSON");
        if (parsed->is_object()) {
            jwt = AuthJson::TokenOf(*parsed, "jwt");
            expireAt = AuthJson::TextOf(*parsed, "expire_at");
        }
        auto& auth = V3SDKManager::Instance().AuthResultInfo();
        if (!jwt.empty()) auth.SetJwt(jwt);
        if (!expireAt.empty()) auth.expire_at = AuthJson::Int64(nlohmann::json(expireAt));
    } catch (const std::exception& e) {
        Diagnostic(std::string("RefreshAccountTokenCallback parse failure: ") + e.what());
        return;
    }
    RefreshCharacterToken();
}

void SDKAuthRefreshManager::RefreshCharacterToken() {
    auto& manager = V3SDKManager::Instance();
    if (manager.AccountToken().empty()) {
        LogUtil::EngineError("Account token is empty!");
        return;
    }
    const std::int64_t now = CommonUtil::Instance().CurrentTimeMillis() / 1000;
    const std::int64_t expireAt = manager.AuthResultInfo().expire_at;
    if (now >= expireAt) {
        LogUtil::EngineError("Account token expire_at " + std::to_string(expireAt) + "!");
        return;
    }
    const std::string characterId = manager.CharacterInfo().CharacterId;
    if (characterId.empty()) {
        LogUtil::EngineError("characterId is empty!");
        return;
    }
    SDKGateway::CharacterAuthorize(characterId, SDKAuthImplement::Instance().ScopeText(),
                                   [](bool success, const std::string& message, const std::optional<std::string>& data) {
                                       if (Holder()) Instance().RefreshCharacterTokenCallback(success, message, data);
                                   },
                                   false, std::nullopt);
}

void SDKAuthRefreshManager::RefreshCharacterTokenCallback(bool success, const std::string& message,
                                                          const std::optional<std::string>& data) {
    Diagnostic(std::string("RefreshCharacterTokenCallback success:") + Bool(success) + ", message:" + message);
    if (!success) return;
    // Updated in place: a malformed reply leaves the held result as it was.
    V3SDKManager::Instance().GateWayResultInfo().SetGateway2Info(data.value_or(std::string()));
}

}  // namespace sdk

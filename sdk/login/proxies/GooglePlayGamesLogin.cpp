#include "sdk/login/proxies/GooglePlayGamesLogin.h"

#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Blank = &Login::ProxySupport::Blank;

GooglePlayGamesLogin* Self() {
    return dynamic_cast<GooglePlayGamesLogin*>(Login::Proxy::P(Login::Platform::GooglePlayGames));
}

Login::Data ResultData(const std::optional<nlohmann::json>& result) {
    return result ? Login::Data(result->dump()) : Login::Data();
}

}  // namespace

GooglePlayGamesLogin::GooglePlayGamesLogin() : Login::Proxy(Login::Platform::GooglePlayGames) {}

void GooglePlayGamesLogin::BootstrapInit() {
    Login::Proxy::RegisterDuringBootstrap(std::make_shared<GooglePlayGamesLogin>());
}

void GooglePlayGamesLogin::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    if (!_androidGooglePlayGames) _androidGooglePlayGames = std::make_unique<AndroidGooglePlayGames>();
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::GooglePlayGames);
    const std::string args = param && param->Args && param->Args->is_object() ? param->Args->dump() : std::string("{}");
    _androidGooglePlayGames->Init(args, [callback](int code, const std::string& message, const std::string& data) {
        OrnThreadMgr::RunInMainThread([callback, code, message, data] {
            if (callback) {
                callback(code == AndroidGooglePlayGames::kSuccess ? ResultCode::OK : ResultCode::Error, message, data);
            }
        });
    });
}

void GooglePlayGamesLogin::Login(Login::LoginCallBack callback, bool, const std::string&) {
    Diagnostic("Google play games login.");
    if (!_androidGooglePlayGames) _androidGooglePlayGames = std::make_unique<AndroidGooglePlayGames>();
    _androidGooglePlayGames->Login(
        [callback](int code, const std::string& message, const std::optional<nlohmann::json>& result) {
            Diagnostic("Finish login google play games." + std::string(code == AndroidGooglePlayGames::kSuccess ? "True" : "False") +
                       " " + std::to_string(code) + " " + message);
            OrnThreadMgr::RunInMainThread([callback, code, message, result] {
                if (auto* self = Self()) self->Finish(callback, code, message, result);
            });
        });
}

void GooglePlayGamesLogin::Finish(const Login::LoginCallBack& callback, int code, const std::string& message,
                                  const std::optional<nlohmann::json>& result) {
    const bool success = code == AndroidGooglePlayGames::kSuccess;
    const std::string token = result ? AuthJson::TextOf(*result, "token") : std::string();
    if (success && !Blank(token)) {
        SetCredentials(result ? AuthJson::TextOf(*result, "id") : std::string(),
                       nlohmann::json{{"server_auth_code", token}}.dump());
        if (callback) callback(ResultCode::OK, message, ResultData(result));
        return;
    }
    if (success) {
        Diagnostic("Fail login google play games while server auth code invalid.");
        if (callback) callback(ResultCode::Error, "server auth code invalid.errMsg=" + message, ResultData(result));
        return;
    }
    // The native callback always reports success; the error code tells.
    const std::string text = "success=True errorCode=" + std::to_string(code) + " errMsg=" + message + " ";
    Diagnostic("Fail login google play games." + text);
    if (callback) callback(ResultCode::Error, text, ResultData(result));
}

void GooglePlayGamesLogin::Logout(Login::LoginCallBack callback) {
    Diagnostic("Google play games logout");
    if (callback) callback(ResultCode::OK, std::string(), Login::Data());
}

void GooglePlayGamesLogin::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    if (callback) callback(ResultCode::Error, "Not support refresh token.GooglePlayGamesLogin", std::string());
}

}  // namespace sdk

#include "sdk/login/proxies/AMLoginProxy.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/PlayerPrefs.h"
#include "platform/keystore/KeyStore.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Blank = &Login::ProxySupport::Blank;
constexpr auto Answer = &Login::ProxySupport::Answer;
constexpr auto ForgetStoredSignIn = &Login::ProxySupport::ForgetStoredSignIn;

}  // namespace

void AMLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<AMLoginProxy>()); }

void AMLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    Diagnostic("Anonymous Init");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Anonymous);
    const auto& info = V3SDKManager::Instance().appInfo;
    struct Check {
        bool ok;
        const char* message;
        const char* error;
    };
    const Check checks[] = {
        {param.has_value(), "Anonymous init, config is empty.", "匿名账号初始化: 账号登录参数没有配置"},
        {param && !param->Account.empty(), "Anonymous init, account empty.", "匿名账号初始化: 账号不能为空"},
        {param && !param->Password.empty(), "Anonymous init, password is empty.", "匿名账号初始化: 密码不能为空"},
        {info && !info->GameId.empty(), "Anonymous init, game id is empty.Forgot init?",
         "匿名账号初始化: GameId 不能为空, 请先初始化 V3SDKManager"},
        {info && !info->GameVersion.empty(), "Anonymous init, game version is empty.Forgot init?",
         "匿名账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager"},
        {info && !info->ClientKey.empty(), "Anonymous init, client key is empty.", "匿名账号初始化: ClientKey 不能为空"},
        {param && !param->Udid.empty(), "Anonymous init, uuid is empty.", "匿名账号初始化: Udid 不能为空"},
    };
    for (const auto& check : checks) {
        if (!check.ok) {
            LogUtil::EngineError(check.error);
            Answer(callback, ResultCode::Error, check.message, std::string());
            return;
        }
    }
    Diagnostic("Anonymous Init...success");
    Answer(callback, ResultCode::OK, "Success", std::string());
}

void AMLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string&) {
    Diagnostic("Anonymous Login");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Anonymous);
    if (!param) {
        LogUtil::EngineError("匿名登录: 账号登录参数没有配置");
        Answer(callback, ResultCode::Error, "Anonymous login, config is empty.", std::string());
        return;
    }
    if (!param->InitSuccess) {
        Diagnostic("Anonymous Login...not init error");
        Answer(callback, ResultCode::Error, "Anonymous login,not initialed?", std::string());
        return;
    }
    const auto& info = V3SDKManager::Instance().appInfo;
    const std::string clientId = info ? info->ClientId() : std::string(":");
    const std::string account = param->Account;
    const std::string password = param->Password;
    Redactor::AddSecret(password);
    const std::string url =
        Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) + "/authorize/anonymous?client_id=" + clientId;
    SdkParams form;
    form["client_id"] = clientId;
    form["client_key"] = info ? info->ClientKey : std::string();
    form["device_id"] = Foundation::DeviceUniqueIdentifier();
    form["user"] = account;
    form["password"] = password;
    form["scope"] = SDKAuthImplement::Instance().ScopeText();
    form["udid"] = param->Udid;
    form["bundle_id"] = Foundation::BundleIdentifier();
    Diagnostic("Anonymous Login...do post");
    Http2::Post(url, Names::ServerName::Auth, form,
                [callback, account, password](bool success, const std::string& message, const std::optional<std::string>& content) {
                    Diagnostic(std::string("Anonymous Login...do post finish, success:") + (success ? "True" : "False") +
                               ", msg:" + message);
                    const Login::Data data = content ? Login::Data(*content) : Login::Data();
                    if (!success) {
                        Answer(callback, ResultCode::Error, "HTTP Error " + message, data);
                        return;
                    }
                    auto parsed = AuthJson::Parse(content.value_or(std::string()));
                    const std::string jwt = parsed ? Login::Proxy::SafeGetString(&*parsed, "jwt") : std::string();
                    if (jwt.empty()) {
                        Answer(callback, ResultCode::Error, "ORN Request error " + message, data);
                        return;
                    }
                    Redactor::AddSecret(jwt);
                    // The proxy lives until the process ends; look it up rather than hold it.
                    if (auto* self = dynamic_cast<AMLoginProxy*>(Login::Proxy::P(Login::Platform::Anonymous))) {
                        self->SignedIn(account, password);
                    }
                    engine::PlayerPrefs::SetString(kLastUserKey, account);
                    engine::PlayerPrefs::SetString(kLastTokenKey, platform::KeyStore::Sha256Hex(password));
                    engine::PlayerPrefs::Save();
                    Answer(callback, ResultCode::OK, "success " + message, data);
                });
    Diagnostic("Anonymous Login over");
}

void AMLoginProxy::SignedIn(const std::string& account, const std::string& password) {
    SetCredentials(account, password);
    UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
    UserInfo->UserId = account;
    UserInfo->Token = password;
}

void AMLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    Diagnostic("Anonymous RefreshAccessToken");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Anonymous);
    if (!param) {
        Diagnostic("Anonymous RefreshAccessToken...params not config");
        Answer(callback, ResultCode::Error, "Anonymous refresh token, config is empty.", std::string());
        return;
    }
    const std::string user = engine::PlayerPrefs::GetString(kLastUserKey);
    const std::string token = engine::PlayerPrefs::GetString(kLastTokenKey);
    if (user == param->Account && token == platform::KeyStore::Sha256Hex(param->Password)) {
        if (Blank(param->Password)) {
            Answer(callback, ResultCode::Error, "Token is empty", std::string());
        } else if (Blank(param->Account)) {
            Answer(callback, ResultCode::Error, "User id is empty", std::string());
        } else {
            SignedIn(param->Account, param->Password);
            Diagnostic("Anonymous RefreshAccessToken...success");
            Answer(callback, ResultCode::OK, std::string(), std::string());
        }
        return;
    }
    Diagnostic(std::string("Anonymous RefreshAccessToken...failed, msg:") + GlobalUtil::sAnonymousNotMatched);
    Answer(callback, ResultCode::Error, GlobalUtil::sAnonymousNotMatched, std::string());
}

void AMLoginProxy::Logout(Login::LoginCallBack callback) {
    Diagnostic("Anonymous Logout");
    mToken.clear();
    mUserId.clear();
    UserInfo.reset();
    ForgetStoredSignIn(kLastUserKey, kLastTokenKey);
    Answer(callback, ResultCode::OK, std::string(), Login::Data());
}

void AMLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    Answer(callback, ResultCode::OK, "success", UserInfo ? Login::Data(UserInfo) : Login::Data());
}

}  // namespace sdk

#include "sdk/login/proxies/MailboxLoginProxy.h"

#include <cstring>

#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/login/ProtectedPrefs.h"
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

// A word character: an ASCII letter, digit or underscore, or any character beyond ASCII (taken as
// a letter of another script).
bool Word(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c >= 0x80; }

// Word runs separated by single characters of `separators`; `needDot`: at least one '.' separator.
bool Runs(const std::string& s, const char* separators, bool needDot) {
    if (s.empty() || !Word(static_cast<unsigned char>(s.front())) || !Word(static_cast<unsigned char>(s.back()))) return false;
    bool dot = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (Word(c)) continue;
        if (std::strchr(separators, c) == nullptr || c == '\0') return false;
        if (!Word(static_cast<unsigned char>(s[i + 1]))) return false;  // no two separators in a row
        dot = dot || c == '.';
    }
    return !needDot || dot;
}

MailboxLoginProxy* Self() { return dynamic_cast<MailboxLoginProxy*>(Login::Proxy::P(Login::Platform::Email)); }

}  // namespace

MailboxLoginProxy::MailboxLoginProxy() : Login::Proxy(Login::Platform::Email) {}

void MailboxLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<MailboxLoginProxy>()); }

bool MailboxLoginProxy::IsMailboxPasswordSaved() { return !Blank(engine::PlayerPrefs::GetString(kPasswordKey)); }

bool MailboxLoginProxy::IsValidAddress(const std::string& address) {
    if (Blank(address)) return false;
    const auto at = address.find('@');
    if (at == std::string::npos || address.find('@', at + 1) != std::string::npos) return false;
    return Runs(address.substr(0, at), "-+.", false) && Runs(address.substr(at + 1), "-.", true);
}

void MailboxLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    Diagnostic("Mailbox Login Init Start.");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Email);
    auto fail = [&callback](const char* message, const char* error) {
        LogUtil::EngineError(error);
        Answer(callback, ResultCode::Error, message, std::string());
    };
    if (!param) return fail("Mailbox Login init, config is empty.", "邮箱登陆账号初始化: 账号登录参数没有配置");
    mUserId = engine::PlayerPrefs::GetString(kAddressKey);
    mToken = ProtectedPrefs::GetString(kPasswordKey);
    if (Blank(mUserId) || Blank(mToken)) {
        if (Blank(param->MailAddress)) return fail("Mailbox Login init, mail address is empty.", "邮箱登陆账号初始化: 邮箱不能为空");
        if (!IsValidAddress(param->MailAddress)) {
            return fail("Mailbox Login init, mail address is inValid.", "邮箱登陆账号初始化: 邮箱地址无效");
        }
        if (Blank(param->Code)) return fail("Mailbox Login init, code is empty.", "邮箱登陆账号初始化: 验证码不能为空");
    }
    const auto& info = V3SDKManager::Instance().appInfo;
    if (!info || Blank(info->GameId)) {
        return fail("Mailbox Login init, game id is empty.", "邮箱登陆账号初始化: GameId 不能为空, 请先初始化 V3SDKManager");
    }
    if (Blank(info->GameVersion)) {
        return fail("Mailbox Login init, game version is empty.",
                    "邮箱登陆账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager");
    }
    if (Blank(info->ClientKey)) return fail("Mailbox Login init, client key is empty.", "邮箱登陆账号初始化: ClientKey 不能为空");
    Diagnostic("Mailbox Login Init...success");
    Answer(callback, ResultCode::OK, "Success", std::string());
}

void MailboxLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string&) {
    Diagnostic("Mailbox Login Api Enter.");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Email);
    if (!param) {
        LogUtil::EngineError("邮箱登录: 账号登录参数没有配置");
        Answer(callback, ResultCode::Error, "Mailbox login, config is empty.", std::string());
        return;
    }
    if (!Blank(mUserId) && !Blank(mToken) && Blank(param->MailAddress) && Blank(param->Code)) {
        Answer(callback, ResultCode::OK, std::string(), std::string());
        return;
    }
    if (!param->InitSuccess) {
        LogUtil::EngineError("邮箱登录：初始化未完成");
        Answer(callback, ResultCode::Error, "Mailbox login, init failed.", std::string());
        return;
    }
    const std::string address = param->MailAddress;
    SDKAuthImplement::Instance().VerifyMailboxCode(
        address, param->Code,
        [callback, address](SDKAuth::AuthV3CallbackCode, const std::string& message, const std::optional<std::string>& data) {
            try {
                auto parsed = AuthJson::Parse(data.value_or(std::string()));
                const std::string password = parsed ? AuthJson::TextOf(*parsed, "email_password") : std::string();
                const Login::Data answerData = data ? Login::Data(*data) : Login::Data();
                if (Blank(password)) {
                    Diagnostic("VerifyMailboxCode failed. msg = " + message + ", data = " + data.value_or(std::string()));
                    Answer(callback, ResultCode::Error, message, answerData);
                    return;
                }
                Redactor::AddSecret(password);
                Diagnostic("VerifyMailboxCode succeed, address = " + address);
                if (auto* self = Self()) self->SaveMailboxInfo(address, password);
                Answer(callback, ResultCode::OK, std::string(), answerData);
            } catch (const std::exception& e) {
                Diagnostic(std::string("VerifyMailboxCode cause exception. e = ") + e.what());
                Answer(callback, ResultCode::Error, e.what(), Login::Data());
            }
        });
}

void MailboxLoginProxy::SaveMailboxInfo(const std::string& address, const std::string& password) {
    if (Blank(address) || Blank(password)) return;
    const std::string saved = nlohmann::json{{"password", password}}.dump();
    engine::PlayerPrefs::SetString(kAddressKey, address);
    ProtectedPrefs::SetString(kPasswordKey, saved);
    SetCredentials(address, saved);
}

void MailboxLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    Diagnostic("Mailbox RefreshAccessToken");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Email);
    if (!param) {
        Diagnostic("Mailbox Login RefreshAccessToken...params not config");
        Answer(callback, ResultCode::Error, "Mailbox Login refresh token, config is empty.", std::string());
        return;
    }
    if (!Blank(param->MailAddress)) {
        const char* text = "email address has already set, please call normal login";
        Diagnostic(text);
        Answer(callback, ResultCode::Error, text, Login::Data());
        return;
    }
    mUserId = engine::PlayerPrefs::GetString(kAddressKey);
    mToken = ProtectedPrefs::GetString(kPasswordKey);
    if (Blank(mUserId) || Blank(mToken)) {
        Diagnostic("Mailbox Login RefreshAccessToken...failed, msg:Not Exit Local Mailbox Login Data");
        Answer(callback, ResultCode::Error, "Not Exit Local Mailbox Login Data", std::string());
        return;
    }
    UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
    UserInfo->UserId = mUserId;
    UserInfo->Token = mToken;
    Diagnostic("Mailbox Login RefreshAccessToken...success");
    Answer(callback, ResultCode::OK, std::string(), std::string());
}

void MailboxLoginProxy::Logout(Login::LoginCallBack callback) {
    Diagnostic("Mailbox Logout");
    mToken.clear();
    mUserId.clear();
    UserInfo.reset();
    ForgetStoredSignIn(kAddressKey, kPasswordKey);
    Answer(callback, ResultCode::OK, std::string(), Login::Data());
}

void MailboxLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    Answer(callback, ResultCode::OK, "success", UserInfo ? Login::Data(UserInfo) : Login::Data());
}

}  // namespace sdk

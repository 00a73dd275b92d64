#include "sdk/login/proxies/PhoneLoginProxy.h"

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
constexpr auto Answer = &Login::ProxySupport::Answer;
constexpr auto ForgetStoredSignIn = &Login::ProxySupport::ForgetStoredSignIn;

void SdkError(const std::string& line) {
    if (auto* log = LogUtil::I()) log->LogError(line);
}

// The phone proxy's blank: missing or empty (white space counts as given).
bool Blank(const std::string& s) { return s.empty(); }

PhoneLoginProxy* Self() { return dynamic_cast<PhoneLoginProxy*>(Login::Proxy::P(Login::Platform::Phone)); }

}  // namespace

PhoneLoginProxy::PhoneLoginProxy() : Login::Proxy(Login::Platform::Phone) {}

void PhoneLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<PhoneLoginProxy>()); }

bool PhoneLoginProxy::CheckPassWordIsSaved() { return !Blank(engine::PlayerPrefs::GetString(kPasswordKey)); }

void PhoneLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    Diagnostic("Phone Login Init");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Phone);
    auto fail = [&callback](const char* message, const char* error) {
        LogUtil::EngineError(error);
        Answer(callback, ResultCode::Error, message, std::string());
    };
    if (!param) return fail("Phone Login init, config is empty.", "手机号登陆账号初始化: 账号登录参数没有配置");
    mUserId = engine::PlayerPrefs::GetString(kNumberKey);
    mToken = ProtectedPrefs::GetString(kPasswordKey);
    if (Blank(mUserId) || Blank(mToken)) {
        if (Blank(param->Phone)) return fail("Phone Login init, phone is empty.", "手机号登陆账号初始化: 本地缓存不存在，手机号不能为空");
        if (Blank(param->Code)) {
            return fail("Phone Login init, code is empty.", "手机号登陆账号初始化: 本地缓存不存在，验证码不能为空。");
        }
    }
    const auto& info = V3SDKManager::Instance().appInfo;
    if (!info || Blank(info->GameId)) {
        return fail("Phone Login init, game id is empty.Forgot init?", "手机号登陆账号初始化: GameId 不能为空, 请先初始化 V3SDKManager");
    }
    if (Blank(info->GameVersion)) {
        return fail("Phone Login init, game version is empty.Forgot init?",
                    "手机号登陆账号初始化: GameVersion 不能为空, 请先初始化 V3SDKManager");
    }
    if (Blank(info->ClientKey)) return fail("Phone Login init, client key is empty.", "手机号登陆账号初始化: ClientKey 不能为空");
    Diagnostic("Phone Login Init...success");
    Answer(callback, ResultCode::OK, "Success", std::string());
}

void PhoneLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string&) {
    Diagnostic("Phone Login");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Phone);
    if (!param) {
        SdkError("手机号登录: 账号登录参数没有配置");
        Answer(callback, ResultCode::Error, "Phone login, config is empty.", std::string());
        return;
    }
    if (!Blank(mUserId) && !Blank(mToken) && Blank(param->Phone) && Blank(param->Code)) {
        Answer(callback, ResultCode::OK, std::string(), std::string());
        return;
    }
    if (!param->InitSuccess) {
        SdkError("Phone Login...not init error");
        Answer(callback, ResultCode::Error, "Phone login,not initialed?", std::string());
        return;
    }
    const std::string phone = param->Phone;
    SDKAuthImplement::Instance().VerifyPhoneCode(
        phone, param->Code,
        [callback, phone](SDKAuth::AuthV3CallbackCode, const std::string& message, const std::optional<std::string>& data) {
            auto parsed = AuthJson::Parse(data.value_or(std::string()));
            const std::string password = parsed ? AuthJson::TextOf(*parsed, "phone_password") : std::string();
            const Login::Data answerData = data ? Login::Data(*data) : Login::Data();
            if (Blank(password)) {
                Diagnostic("Phone Login...error.msg=" + message + " data=" + data.value_or(std::string()));
                Answer(callback, ResultCode::Error, message, answerData);
                return;
            }
            Redactor::AddSecret(password);
            Diagnostic("Phone Login...succeed");
            if (auto* self = Self()) self->SavePhoneAndPassWord(phone, password);
            Answer(callback, ResultCode::OK, std::string(), answerData);
        });
}

void PhoneLoginProxy::SavePhoneAndPassWord(const std::string& phone, const std::string& password) {
    const std::string saved = nlohmann::json{{"password", password}}.dump();
    engine::PlayerPrefs::SetString(kNumberKey, phone);
    ProtectedPrefs::SetString(kPasswordKey, saved);
    SetCredentials(phone, saved);
}

void PhoneLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Phone);
    if (!param) {
        SdkError("Phone Login RefreshAccessToken...params not config");
        Answer(callback, ResultCode::Error, "Phone Login refresh token, config is empty.", std::string());
        return;
    }
    if (!param->Phone.empty() && !param->Code.empty()) {
        const char* text = "Phone Login refresh token,phone and code param is already set.";
        Diagnostic(text);
        Answer(callback, ResultCode::Error, text, std::string());
        return;
    }
    mUserId = engine::PlayerPrefs::GetString(kNumberKey);
    mToken = ProtectedPrefs::GetString(kPasswordKey);
    if (Blank(mUserId) || Blank(mToken)) {
        Diagnostic("Phone Login RefreshAccessToken...failed, msg:Not Exit Local Phone Login Data");
        Answer(callback, ResultCode::Error, "Not Exit Local Phone Login Data", std::string());
        return;
    }
    UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
    UserInfo->UserId = mUserId;
    UserInfo->Token = mToken;
    Diagnostic("Phone Login RefreshAccessToken...success");
    Answer(callback, ResultCode::OK, std::string(), std::string());
}

void PhoneLoginProxy::Logout(Login::LoginCallBack callback) {
    Diagnostic("Phone Logout");
    mToken.clear();
    mUserId.clear();
    UserInfo.reset();
    ForgetStoredSignIn(kNumberKey, kPasswordKey);
    Answer(callback, ResultCode::OK, std::string(), Login::Data());
}

void PhoneLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    Answer(callback, ResultCode::OK, "success", UserInfo ? Login::Data(UserInfo) : Login::Data());
}

}  // namespace sdk

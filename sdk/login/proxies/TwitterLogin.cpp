#include "sdk/login/proxies/TwitterLogin.h"

#include <variant>

#include "platform/android/AndroidJavaClass.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/proxies/JavaActivity.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;

TwitterLogin* Self() { return dynamic_cast<TwitterLogin*>(Login::Proxy::P(Login::Platform::Twitter)); }

class Listener : public android::AndroidJavaProxy {
public:
    explicit Listener(std::atomic<bool>* isInit) : AndroidJavaProxy(TwitterLogin::kListenerInterface) {
        Bind("onInitResult", [isInit](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            const std::string message = android::ArgText(args, 1);
            const std::string data = android::ArgText(args, 2);
            Diagnostic(std::string("SDKAuthTwitter onInitResult:") + (success ? "True" : "False"));
            *isInit = success;
            ThreadManager::RunInMainThread([success, message, data] {
                if (auto* self = Self()) self->AnswerInit(success ? ResultCode::OK : ResultCode::Error, message, data);
            });
            return android::JavaValue();
        });
        Bind("onLoginResult", [](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            const std::string message = android::ArgText(args, 1);
            const std::string token = android::ArgText(args, 2);
            Redactor::AddSecret(token);
            ThreadManager::RunInMainThread([success, message, token] {
                if (auto* self = Self()) self->AnswerLogin(success, message, token);
            });
            return android::JavaValue();
        });
    }
};

}  // namespace

TwitterLogin::TwitterLogin() : Login::Proxy(Login::Platform::Twitter) {}

void TwitterLogin::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<TwitterLogin>()); }

void TwitterLogin::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Twitter);
    const std::string clientId = param ? param->AppId : std::string();
    const std::string secret = param ? param->AppKey : std::string();
    const std::string redirect = param ? param->RedirectURL : std::string();
    Redactor::AddSecret(secret);
    mInitCallBack = callback;
    const char* missing = clientId.empty()  ? "Twitter Init error:AppId (Client Id) is Null"
                          : secret.empty()  ? "Twitter Init error:AppKey(Client Secret) is Null"
                          : redirect.empty() ? "Twitter Init error:RedirectURL is Null"
                                             : nullptr;
    if (missing != nullptr) {
        if (callback) callback(ResultCode::Error, missing, Login::Data());
        return;
    }
    if (!mListener) mListener = std::make_shared<Listener>(&isInit_);
    try {
        android::AndroidJavaClass manager(kManagerClass);
        manager.CallStatic("Initialize", {JavaActivity::Current(), clientId, redirect, secret, mListener});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Twitter Initialize error: ") + e.what());
    }
}

void TwitterLogin::Login(Login::LoginCallBack callback, bool, const std::string&) {
    Diagnostic("Twitter Start Login...");
    mLoginCallBack = std::move(callback);
    try {
        android::AndroidJavaClass manager(kManagerClass);
        manager.CallStatic("Login", {});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Twitter Login error: ") + e.what());
    }
}

void TwitterLogin::Logout(Login::LoginCallBack callback) {
    mLogOutCallBack = callback;
    if (callback) callback(ResultCode::OK, "success", std::string());
}

void TwitterLogin::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    if (callback) callback(ResultCode::Error, "Not support refresh token.", std::string());
}

void TwitterLogin::AnswerInit(ResultCode code, const std::string& message, const std::string& data) {
    if (mInitCallBack) mInitCallBack(code, message, data);
}

void TwitterLogin::AnswerLogin(bool success, const std::string& message, const std::string& accessToken) {
    if (success) {
        Diagnostic("SDKAuthTwitter onLoginResult success");
        SetCredentials("AUTH_BY_ACCESS_TOKEN", accessToken);
    } else {
        Diagnostic("SDKAuthTwitter onLoginResult Failed,message is : " + message);
    }
    auto callback = std::move(mLoginCallBack);
    mLoginCallBack = nullptr;
    if (callback) callback(success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

}  // namespace sdk

#include "sdk/login/proxies/LineLoginProxy.h"

#include <variant>

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Answer = &Login::ProxySupport::Answer;

LineLoginProxy* Self() { return dynamic_cast<LineLoginProxy*>(Login::Proxy::P(Login::Platform::Line)); }

class Listener : public android::AndroidJavaProxy {
public:
    explicit Listener(Login::LoginCallBack callback) : AndroidJavaProxy(LineLoginProxy::kListenerInterface) {
        Bind("onLoginSuccess", [callback](const android::JavaArgs& args) {
            std::vector<std::string> v;
            for (std::size_t i = 0; i < 5; ++i) v.push_back(android::ArgText(args, i));
            Redactor::AddSecret(v[0]);
            Redactor::AddSecret(v[4]);
            ThreadManager::RunInMainThread([callback, v] {
                if (auto* self = Self()) self->OnLoginSuccess(callback, v[0], v[1], v[2], v[3], v[4]);
            });
            return android::JavaValue();
        });
        Bind("onLoginFailure", [callback](const android::JavaArgs& args) {
            std::string code;
            if (!args.empty()) {
                if (const auto* i = std::get_if<std::int32_t>(&args[0])) code = std::to_string(*i);
            }
            const std::string message = android::ArgText(args, 1);
            ThreadManager::RunInMainThread([callback, code, message] {
                Diagnostic("SDKAuthLine Login Failed,code:" + code + ",messgae:" + message);
                Answer(callback, ResultCode::Error, message, std::string());
            });
            return android::JavaValue();
        });
        Bind("onLogoutResult", [callback](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            ThreadManager::RunInMainThread(
                [callback, success] { Answer(callback, success ? ResultCode::OK : ResultCode::Error, std::string(), Login::Data()); });
            return android::JavaValue();
        });
    }
};

}  // namespace

LineLoginProxy::LineLoginProxy() : Login::Proxy(Login::Platform::Line) {}

void LineLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<LineLoginProxy>()); }

void LineLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    Diagnostic("Line Start Init!");
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Line);
    std::string channel = param ? param->AppId : std::string();
    if (channel.empty()) channel = SDKAuthImplement::Instance().Extension();
    if (channel.empty()) {
        Diagnostic("Line SDK channelID is empty.");
        Answer(callback, ResultCode::Error, "Line SDK channelID is empty.", Login::Data());
        return;
    }
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("Setup", {channel, param ? param->UniversalLink : std::string()});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Line Setup error: ") + e.what());
    }
    isInit_ = true;
    Answer(callback, ResultCode::OK, std::string(), Login::Data());
    Diagnostic("Line End Init!");
}

void LineLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string&) {
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("Login", {std::string("profile openid"), std::make_shared<Listener>(callback)});
    } catch (const std::exception& e) {
        ThreadManager::RunInMainThread([callback, what = std::string(e.what())] { Answer(callback, ResultCode::Error, what, std::string()); });
    }
}

void LineLoginProxy::OnLoginSuccess(const Login::LoginCallBack& callback, const std::string& idToken, const std::string& userId,
                                    const std::string& displayName, const std::string& pictureUrl,
                                    const std::string& refreshToken) {
    Diagnostic("SDKAuthLine Login Success");
    std::string token = idToken;
    if (auto parsed = AuthJson::Parse(idToken); parsed && parsed->is_object()) token = AuthJson::TextOf(*parsed, "rawString");
    SetCredentials(userId, token);
    UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
    UserInfo->UserId = userId;
    UserInfo->Token = token;
    UserInfo->UserName = displayName;
    UserInfo->AvatarURL = pictureUrl;
    UserInfo->RefreshToken = refreshToken;
    Answer(callback, ResultCode::OK, "success", std::string());
}

void LineLoginProxy::Logout(Login::LoginCallBack callback) {
    if (!isInit_) {
        Answer(callback, ResultCode::OK, "None initialed.", std::string());
        return;
    }
    mToken.clear();
    mUserId.clear();
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("Logout", {std::make_shared<Listener>(callback)});
    } catch (const std::exception& e) {
        ThreadManager::RunInMainThread([callback] { Answer(callback, ResultCode::Error, std::string(), Login::Data()); });
    }
}

void LineLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    Diagnostic("OrnLog...Line...RefreshAccessToken not support");
    ThreadManager::RunInMainThread(
        [callback] { Answer(callback, ResultCode::Error, "OrnLog...Line...RefreshAccessToken not support", std::string()); });
}

void LineLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    ThreadManager::RunInMainThread([callback] {
        auto* self = Self();
        Answer(callback, ResultCode::OK, "success", self && self->UserInfo ? Login::Data(self->UserInfo) : Login::Data());
    });
}

}  // namespace sdk

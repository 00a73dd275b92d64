#include "sdk/login/proxies/SDKAuthGoogle.h"

#include <variant>

#include "platform/android/AndroidJavaClass.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/proxies/JavaActivity.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;

SDKAuthGoogle* Self() { return dynamic_cast<SDKAuthGoogle*>(Login::Proxy::P(Login::Platform::GooglePlusV3)); }

class Listener : public android::AndroidJavaProxy {
public:
    explicit Listener(std::atomic<bool>* isInit) : AndroidJavaProxy(SDKAuthGoogle::kListenerInterface) {
        Bind("onInitResult", [isInit](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            const std::string message = android::ArgText(args, 1);
            const std::string data = android::ArgText(args, 2);
            Diagnostic(std::string("SDKAuthGoogle onInitResult:") + (success ? "True" : "False"));
            *isInit = success;
            ThreadManager::RunInMainThread([=] {
                if (auto* self = Self()) self->AnswerInit(success, message, data);
            });
            return android::JavaValue();
        });
        Bind("onLoginResult", [](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            const std::string id = android::ArgText(args, 1);
            const std::string idToken = android::ArgText(args, 2);
            const std::string email = android::ArgText(args, 3);
            const std::string extension = android::ArgText(args, 4);
            Redactor::AddSecret(idToken);
            ThreadManager::RunInMainThread([=] {
                if (auto* self = Self()) self->AnswerLogin(success, id, idToken, email, extension);
            });
            return android::JavaValue();
        });
        Bind("onLogoutResult", [](const android::JavaArgs& args) {
            const bool success = android::ArgBool(args, 0);
            const std::string data = android::ArgText(args, 1);
            Diagnostic(std::string("SDKAuthGoogle onLogoutResult:") + (success ? "True" : "False"));
            ThreadManager::RunInMainThread([=] {
                if (auto* self = Self()) self->AnswerLogout(success, data);
            });
            return android::JavaValue();
        });
    }
};

}  // namespace

SDKAuthGoogle::SDKAuthGoogle() : Login::Proxy(Login::Platform::GooglePlusV3) {}

void SDKAuthGoogle::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<SDKAuthGoogle>()); }

void SDKAuthGoogle::Init(Login::LoginCallBack callback, const std::string& first, const std::string&, bool) {
    mClientId = first.empty() ? SDKAuthImplement::Instance().Extension() : first;
    mInitCallback = std::move(callback);
    Diagnostic("SDKAuthGoogle Init");
    if (!mListener) mListener = std::make_shared<Listener>(&isInit_);
    if (!activityRead_) {
        activity_ = JavaActivity::Current();
        activityRead_ = true;
    }
    try {
        android::AndroidJavaClass google(kInterfaceClass);
        google.CallStatic("Initialize", {activity_, mClientId, mListener});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Google Auth NativeInit error.e=") + e.what());
    }
}

bool SDKAuthGoogle::PlayServicesAvailable(const android::JavaValue& activity) const {
    if (!GlobalUtil::sGooglePlayServiceCheck()) return true;
    try {
        android::AndroidJavaClass check(kPlayServicesClass);
        if (!check.Present()) return true;
        const auto answer = check.CallStatic("isAvailable", {activity});
        if (const auto* b = std::get_if<bool>(&answer)) return *b;
        return true;
    } catch (...) {
        return true;  // a failing check counts as available
    }
}

void SDKAuthGoogle::Login(Login::LoginCallBack callback, bool force, const std::string&) {
    mLoginCallback = std::move(callback);
    Diagnostic("SDKAuthGoogle Login");
    if (!activityRead_) {
        activity_ = JavaActivity::Current();
        activityRead_ = true;
    }
    if (!PlayServicesAvailable(activity_)) {
        auto pending = std::move(mLoginCallback);
        mLoginCallback = nullptr;
        if (pending) pending(ResultCode::Error, GlobalUtil::sGoogleServiceNotAvailable, std::string());
        return;
    }
    try {
        android::AndroidJavaClass google(kInterfaceClass);
        google.CallStatic("Login", {force});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Google Auth NativeLogin error: ") + e.what());
    }
}

void SDKAuthGoogle::Logout(Login::LoginCallBack callback) {
    if (!isInit_) {
        if (callback) callback(ResultCode::OK, "None initialed.", std::string());
        return;
    }
    mLogoutCallback = std::move(callback);
    mToken.clear();
    mUserId.clear();
    Diagnostic("SDKAuthGoogle Logout");
    try {
        android::AndroidJavaClass google(kInterfaceClass);
        google.CallStatic("Logout", {});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Google Auth NativeLogout error: ") + e.what());
    }
}

void SDKAuthGoogle::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    if (callback) callback(ResultCode::Error, "Not support refresh token.", std::string());
}

void SDKAuthGoogle::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    if (callback) callback(ResultCode::OK, "success", UserInfo ? Login::Data(UserInfo) : Login::Data());
}

void SDKAuthGoogle::AnswerInit(bool success, const std::string& message, const std::string& data) {
    if (mInitCallback) mInitCallback(success ? ResultCode::OK : ResultCode::Error, message, data);
}

void SDKAuthGoogle::AnswerLogin(bool success, const std::string& id, const std::string& idToken, const std::string& email,
                                const std::string& extension) {
    std::string message = extension;
    if (success) {
        Diagnostic("SDKAuthGoogle onLoginResult success");
        const std::string userId = id + "@" + mClientId;
        SetCredentials(userId, idToken);
        UserInfo = std::make_shared<SDKAuthChannelUserInfo>();
        UserInfo->UserId = userId;
        UserInfo->Token = idToken;
        UserInfo->Email = email;
        UserInfo->JsonString = extension;
        if (auto parsed = AuthJson::Parse(extension); parsed && parsed->is_object()) {
            UserInfo->UserName = AuthJson::TextOf(*parsed, "displayName");
            UserInfo->FirstName = AuthJson::TextOf(*parsed, "givenName");
            UserInfo->LastName = AuthJson::TextOf(*parsed, "familyName");
            UserInfo->AvatarURL = AuthJson::TextOf(*parsed, "photoUrl");
        }
    } else {
        std::string digits;
        for (char c : extension) {
            if (c >= '0' && c <= '9') digits += c;
        }
        Diagnostic("SDKAuthGoogle onLoginResult failed:" + digits);
        if (digits == "12501") {
            message = "user canceled";
        } else if (digits == "12500" || digits == "10") {
            message = "Please check APP SHA1 signing certificates config and make sure SHA-1 fingerprints are added to the "
                      "firebase project settings";
        }
    }
    auto callback = std::move(mLoginCallback);
    mLoginCallback = nullptr;
    if (callback) callback(success ? ResultCode::OK : ResultCode::Error, message, std::string());
}

void SDKAuthGoogle::AnswerLogout(bool success, const std::string& data) {
    if (mLogoutCallback) mLogoutCallback(success ? ResultCode::OK : ResultCode::Error, data, std::string());
}

}  // namespace sdk

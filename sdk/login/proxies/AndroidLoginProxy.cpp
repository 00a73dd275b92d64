#include "sdk/login/proxies/AndroidLoginProxy.h"

#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/AndroidJavaProxy.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnSdk.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/login/ProtectedPrefs.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/SDKAuthImplement.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Blank = &Login::ProxySupport::Blank;
constexpr auto Answer = &Login::ProxySupport::Answer;

AndroidLoginProxy* Self() { return dynamic_cast<AndroidLoginProxy*>(Login::Proxy::P(Login::Platform::Android)); }

// Runs on the main thread.
void Post(std::function<void()> work) { OrnThreadMgr::RunInMainThread(std::move(work)); }

class InitListener : public android::AndroidJavaProxy {
public:
    explicit InitListener(Login::LoginCallBack cb) : AndroidJavaProxy("com.cvnorn.listener.ILoginInitListener") {
        Bind("onSuccess", [cb](const android::JavaArgs&) {
            Post([cb] { Answer(cb, ResultCode::OK, "Login init succeed.", Login::Data()); });
            return android::JavaValue();
        });
        Bind("onFailed", [cb](const android::JavaArgs& args) {
            const std::string msg = android::ArgText(args, 0);
            Post([cb, msg] { Answer(cb, ResultCode::Error, msg, Login::Data()); });
            return android::JavaValue();
        });
    }
};

class LoginListener : public android::AndroidJavaProxy {
public:
    explicit LoginListener(Login::LoginCallBack cb) : AndroidJavaProxy("com.cvnorn.listener.ILoginListener") {
        Bind("onSuccess", [cb](const android::JavaArgs& args) {
            std::string token;
            std::string uid;
            if (!args.empty()) {
                if (auto user = android::JavaObjectOf(args[0])) {
                    try {
                        token = android::JavaString(user->Call("getToken")).value_or(std::string());
                        uid = android::JavaString(user->Call("getUid")).value_or(std::string());
                    } catch (const std::exception& e) {
                        Diagnostic(std::string("OrnLoginListener user info error: ") + e.what());
                    }
                }
            }
            Redactor::AddSecret(token);
            Post([cb, token, uid] {
                if (auto* self = Self()) self->OnLoginSuccess(cb, token, uid);
            });
            return android::JavaValue();
        });
        Bind("onFailed", [cb](const android::JavaArgs& args) {
            const std::string msg = android::ArgText(args, 0);
            Post([cb, msg] { Answer(cb, ResultCode::Error, "login fail message: " + msg, std::string()); });
            return android::JavaValue();
        });
        Bind("onCancel", [cb](const android::JavaArgs&) {
            Post([cb] { Answer(cb, ResultCode::Error, "login cancel", std::string()); });
            return android::JavaValue();
        });
    }
};

class LogoutListener : public android::AndroidJavaProxy {
public:
    explicit LogoutListener(Login::LoginCallBack cb) : AndroidJavaProxy("com.cvnorn.listener.ILogoutListener") {
        Bind("onSuccess", [cb](const android::JavaArgs&) {
            Post([cb] { Answer(cb, ResultCode::OK, "LoginOut succeed.", Login::Data()); });
            return android::JavaValue();
        });
        Bind("onFailed", [cb](const android::JavaArgs& args) {
            const std::string msg = android::ArgText(args, 0);
            Post([cb, msg] { Answer(cb, ResultCode::Error, msg, Login::Data()); });
            return android::JavaValue();
        });
    }
};

class RefreshTokenListener : public android::AndroidJavaProxy {
public:
    explicit RefreshTokenListener(Login::LoginCallBack cb)
        : AndroidJavaProxy("com.cvnorn.listener.ILoginRefreshTokenListener") {
        Bind("onTokenRefreshed", [cb](const android::JavaArgs& args) {
            const std::string data = android::ArgText(args, 0);
            Post([cb, data] { Answer(cb, ResultCode::OK, "Token refreshed.", data); });
            return android::JavaValue();
        });
        Bind("onFailed", [cb](const android::JavaArgs& args) {
            const std::string msg = android::ArgText(args, 0);
            Post([cb, msg] { Answer(cb, ResultCode::Error, msg, Login::Data()); });
            return android::JavaValue();
        });
    }
};

}  // namespace

AndroidLoginProxy::AndroidLoginProxy() : Login::Proxy(Login::Platform::Android) {}

void AndroidLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<AndroidLoginProxy>()); }

void AndroidLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    try {
        OrnSdk::Call(OrnSdk::Action::LoginInit, std::make_shared<InitListener>(callback));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception init android login.e=") + e.what();
        Diagnostic(text);
        Answer(callback, ResultCode::Error, text, Login::Data());
    }
}

void AndroidLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string& extra) {
    Diagnostic("AndroidLoginProxy...Login, pers: " + extra);
    try {
        OrnSdk::Call(OrnSdk::Action::SetLoginExtraInfo, extra);
        OrnSdk::Call(OrnSdk::Action::Login, std::make_shared<LoginListener>(callback));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception login android.e=") + e.what();
        Diagnostic(text);
        Answer(callback, ResultCode::Error, text, Login::Data());
    }
}

void AndroidLoginProxy::OnLoginSuccess(const Login::LoginCallBack& callback, const std::string& token,
                                       const std::string& uid) {
    const auto platform = OrnSdk::GetPlatformFromCcn(Login::Platform::Unknown);
    Diagnostic("OrnLoginListener...onSuccess...platform: " + LoginPlatformName(platform));
    if (platform == Login::Platform::OpenWeixin) {
        GetWechatAccessToken(token, callback);
        return;
    }
    Login::Proxy* target = Login::Proxy::P(platform);
    if (target == nullptr) {
        Diagnostic("Proxies has no " + LoginPlatformName(platform));
        target = this;
    }
    target->SetCredentials(uid, token);
    Answer(callback, ResultCode::OK, "login success", token);
}

void AndroidLoginProxy::GetWechatAccessToken(const std::string& code, const Login::LoginCallBack& callback) {
    Diagnostic("OrnLoginListener...onSuccess...GetWechatAccessToken");
    auto& impl = SDKAuthImplement::Instance();
    const auto recorded = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Android);
    impl.BindAuthorize(impl.ClientID(), "AUTH_BY_CODE", code, recorded ? recorded->Udid : std::string(),
                       Login::Platform::OpenWeixin,
                       [callback](bool success, const std::string& message, const std::optional<std::string>& data) {
                           const Login::Data answerData = data ? Login::Data(*data) : Login::Data();
                           std::string ext;
                           if (success) {
                               if (auto parsed = AuthJson::Parse(data.value_or(std::string()))) ext = AuthJson::TextOf(*parsed, "ext_info");
                           }
                           if (!success || ext.size() < 2) {
                               Answer(callback, ResultCode::Error, message, answerData);
                               return;
                           }
                           std::string openid;
                           std::string accessToken;
                           if (auto inner = AuthJson::Parse(ext); inner && inner->is_object()) {
                               openid = AuthJson::TextOf(*inner, "openid");
                               accessToken = AuthJson::TextOf(*inner, "access_token");
                           }
                           Login::Proxy* target = Login::Proxy::P(Login::Platform::OpenWeixin);
                           if (target == nullptr) target = Self();
                           if (target != nullptr) target->SetCredentials(openid, accessToken);
                           const bool ok = openid.size() >= 2 && accessToken.size() >= 2;
                           Answer(callback, ok ? ResultCode::OK : ResultCode::Error, message, answerData);
                       },
                       std::nullopt);
}

void AndroidLoginProxy::Logout(Login::LoginCallBack callback) {
    try {
        OrnSdk::Call(OrnSdk::Action::Logout, std::make_shared<LogoutListener>(callback));
    } catch (const std::exception& e) {
        Answer(callback, ResultCode::Error, std::string("Exception logout android.e=") + e.what(), Login::Data());
    }
}

void AndroidLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    const std::string extension = SDKAuthImplement::Instance().Extension();
    Diagnostic("AndroidLoginProxy...RefreshAccessToken, pers: " + extension);
    try {
        OrnSdk::Call(OrnSdk::Action::SetLoginExtraInfo, extension);
        auto parsed = AuthJson::Parse(extension);
        if (parsed && parsed->is_object() && AuthJson::TextOf(*parsed, "login_type") == "OneClickLogin") {
            Login::Proxy* target = Login::Proxy::P(Login::Platform::OneClickLogin);
            if (target == nullptr) target = this;
            const std::string user = engine::PlayerPrefs::GetString(kOneClickAddressKey);
            const std::string password = ProtectedPrefs::GetString(kOneClickPasswordKey);
            target->SetCredentials(user, password);
            Diagnostic("One click login RefreshAccessToken...user: " + user);
            if (Blank(user) || Blank(password)) {
                Diagnostic("One click login RefreshAccessToken...failed, msg:Not Exit Local one click login data");
                Post([callback] { Answer(callback, ResultCode::Error, "Not Exit Local one click login data", Login::Data()); });
            } else {
                Diagnostic("One click login RefreshAccessToken...success");
                Post([callback, password] { Answer(callback, ResultCode::OK, "Token refreshed.", password); });
            }
            return;
        }
        OrnSdk::Call(OrnSdk::Action::LoginRefreshToken, std::make_shared<RefreshTokenListener>(callback));
    } catch (const std::exception& e) {
        const std::string text = std::string("Exception refresh android login access token.e=") + e.what();
        Diagnostic(text);
        Answer(callback, ResultCode::Error, text, Login::Data());
    }
}

void AndroidLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack, const Login::Data&) {}

}  // namespace sdk

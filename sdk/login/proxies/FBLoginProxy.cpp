#include "sdk/login/proxies/FBLoginProxy.h"

#include <variant>

#include "platform/android/AndroidJavaClass.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

using Login::ResultCode;
constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Answer = &Login::ProxySupport::Answer;

FBLoginProxy* Self() { return dynamic_cast<FBLoginProxy*>(Login::Proxy::P(Login::Platform::Facebook)); }

bool StaticBool(const char* method) {
    android::AndroidJavaClass sdkClass(FBLoginProxy::kSdkClass);
    const auto answer = sdkClass.CallStatic(method, {});
    const auto* b = std::get_if<bool>(&answer);
    return b != nullptr && *b;
}

// A listener whose one result method hands its JSON text to the proxy on the main thread.
class Listener : public android::AndroidJavaProxy {
public:
    using Handler = void (FBLoginProxy::*)(const Login::LoginCallBack&, const std::string&);
    Listener(Login::LoginCallBack callback, const char* method, Handler handler)
        : AndroidJavaProxy(FBLoginProxy::kListenerInterface) {
        Bind(method, [callback, handler](const android::JavaArgs& args) {
            const std::string result = android::ArgText(args, 0);
            ThreadManager::RunInMainThread([callback, handler, result] {
                if (auto* self = Self()) (self->*handler)(callback, result);
            });
            return android::JavaValue();
        });
        Bind("onHideUnity", [](const android::JavaArgs& args) {
            LogUtil::EngineError(std::string("Facebook visibility: ") + (android::ArgBool(args, 0) ? "True" : "False"));
            return android::JavaValue();
        });
        Bind("onInitComplete", [callback](const android::JavaArgs&) {
            ThreadManager::RunInMainThread([callback] {
                Diagnostic("Facebook FB Init! Success! Start Init Callback");
                Answer(callback, ResultCode::OK, std::string(), Login::Data());
            });
            return android::JavaValue();
        });
    }
};

}  // namespace

FBLoginProxy::FBLoginProxy() : Login::Proxy(Login::Platform::Facebook) {}

void FBLoginProxy::BootstrapInit() { Login::Proxy::RegisterDuringBootstrap(std::make_shared<FBLoginProxy>()); }

void FBLoginProxy::Init(Login::LoginCallBack callback, const std::string&, const std::string&, bool) {
    Diagnostic("Facebook Start Init!");
    try {
        if (StaticBool("IsInitialized")) {
            Answer(callback, ResultCode::OK, std::string(), Login::Data());
        } else {
            Diagnostic("Facebook FB Init!");
            android::AndroidJavaClass sdkClass(kSdkClass);
            sdkClass.CallStatic("Init", {std::make_shared<Listener>(callback, "onInitComplete", nullptr)});
        }
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("Facebook Init error: ") + e.what());
    }
    Diagnostic("Facebook End Init!");
}

void FBLoginProxy::Login(Login::LoginCallBack callback, bool, const std::string&) {
    const auto param = SDKAuth::GetSDKAuthInitialedParameter(Login::Platform::Facebook);
    if (!param || !param->InitSuccess) {
        Answer(callback, ResultCode::Error, "FB login,Parameter is empty", std::string());
        return;
    }
    nlohmann::json permissions = nlohmann::json::array();
    const std::string text = param->Permissions.empty() ? std::string("public_profile;email") : param->Permissions;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find(';', start);
        permissions.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("LogInWithReadPermissions",
                            {permissions.dump(), std::make_shared<Listener>(callback, "onLoginResult", &FBLoginProxy::OnLoginResult)});
    } catch (const std::exception& e) {
        Answer(callback, ResultCode::Error, std::string("Exception login FB.e=") + e.what(), std::string(e.what()));
    }
}

std::string FBLoginProxy::CustomUserId(const std::string& userId) {
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        const std::string ids = android::JavaString(sdkClass.CallStatic("AppIds", {})).value_or(std::string());
        std::vector<std::string> list;
        std::size_t start = 0;
        while (!ids.empty() && start <= ids.size()) {
            const auto end = ids.find(';', start);
            list.push_back(ids.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (list.size() <= 1) return userId;
        std::string joined;
        for (const auto& id : list) joined += (joined.empty() ? "" : "_") + id;
        return userId + ":" + joined;
    } catch (...) {
        return userId;
    }
}

void FBLoginProxy::OnLoginResult(const Login::LoginCallBack& callback, const std::string& result) {
    const auto parsed = AuthJson::Parse(result).value_or(nlohmann::json::object());
    const std::string token = AuthJson::TextOf(parsed, "access_token");
    const std::string error = AuthJson::TextOf(parsed, "error");
    const bool cancelled = parsed.is_object() && parsed.value("cancelled", false);
    std::string prefix;
    bool loggedIn = false;
    try {
        loggedIn = StaticBool("IsLoggedIn");
    } catch (...) {
    }
    if (loggedIn && !token.empty()) {
        prefix = "FB normal login while already login,Error=";
    } else if (cancelled) {
        Answer(callback, ResultCode::Error, "user canceled", result);
        return;
    } else if (!error.empty()) {
        Answer(callback, ResultCode::Error, "FB normal login, Unknown error=" + error, result);
        return;
    } else if (token.empty()) {
        // Neither an error, a cancellation nor a token: nothing to sign in with.
        Answer(callback, ResultCode::Error, "FB normal login, Unknown error=no access token", result);
        return;
    } else {
        prefix = "FB normal login,Error=";
    }
    SetCredentials(CustomUserId(AuthJson::TextOf(parsed, "user_id")), token);
    Answer(callback, ResultCode::OK, prefix + error, result);
}

void FBLoginProxy::Logout(Login::LoginCallBack callback) {
    try {
        if (StaticBool("IsLoggedIn")) {
            android::AndroidJavaClass sdkClass(kSdkClass);
            sdkClass.CallStatic("LogOut", {});
        }
    } catch (const std::exception& e) {
        Diagnostic(std::string("Facebook LogOut error: ") + e.what());
    }
    Answer(callback, ResultCode::OK, std::string(), std::string());
}

void FBLoginProxy::RefreshAccessToken(Login::LoginCallBack callback, bool) {
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("RefreshCurrentAccessToken",
                            {std::make_shared<Listener>(callback, "onRefreshResult", &FBLoginProxy::OnRefreshResult)});
    } catch (const std::exception& e) {
        Answer(callback, ResultCode::Error, std::string("FB refresh token with Unknown platform,Error=") + e.what(), Login::Data());
    }
}

void FBLoginProxy::OnRefreshResult(const Login::LoginCallBack& callback, const std::string& result) {
    const auto parsed = AuthJson::Parse(result).value_or(nlohmann::json::object());
    const std::string token = AuthJson::TextOf(parsed, "access_token");
    const std::string error = AuthJson::TextOf(parsed, "error");
    bool loggedIn = false;
    try {
        loggedIn = StaticBool("IsLoggedIn");
    } catch (...) {
    }
    if (loggedIn && !token.empty()) {
        SetCredentials(CustomUserId(AuthJson::TextOf(parsed, "user_id")), token);
        Answer(callback, ResultCode::OK, "FB refresh token while already login,Error=" + error, result);
    } else {
        Answer(callback, ResultCode::Error, "FB refresh token with Unknown platform,Error=" + error, result);
    }
}

void FBLoginProxy::GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data&) {
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        sdkClass.CallStatic("API", {std::string("/me?fields=first_name,last_name,email"), std::string("GET"), std::string("{}"),
                                    std::make_shared<Listener>(callback, "onApiResult", &FBLoginProxy::OnApiResult)});
    } catch (const std::exception& e) {
        Answer(callback, ResultCode::Error, std::string("FB call API exception = ") + e.what(), Login::Data());
    }
}

void FBLoginProxy::OnApiResult(const Login::LoginCallBack& callback, const std::string& result) {
    const auto parsed = AuthJson::Parse(result).value_or(nlohmann::json::object());
    const std::string error = AuthJson::TextOf(parsed, "error");
    if (!error.empty()) {
        Answer(callback, ResultCode::Error, "Fail get normal fb user info.Error=" + error, Login::Data());
        return;
    }
    try {
        android::AndroidJavaClass sdkClass(kSdkClass);
        const auto current = AuthJson::Parse(android::JavaString(sdkClass.CallStatic("CurrentAccessToken", {})).value_or("{}"))
                                 .value_or(nlohmann::json::object());
        const nlohmann::json dictionary =
            parsed.is_object() && parsed.contains("result") && parsed["result"].is_object() ? parsed["result"] : nlohmann::json::object();
        auto info = std::make_shared<SDKAuthChannelUserInfo>();
        info->UserId = AuthJson::TextOf(current, "user_id");
        info->Token = AuthJson::TextOf(current, "token");
        Redactor::AddSecret(info->Token);
        info->AvatarURL = SDKLoginSettings::Instance().socialGraphAddress + info->UserId + "/picture";
        info->FirstName = AuthJson::TextOf(dictionary, "first_name");
        info->LastName = AuthJson::TextOf(dictionary, "last_name");
        info->Email = AuthJson::TextOf(dictionary, "email");
        info->UserName = info->FirstName + ":" + info->LastName;
        info->JsonString = dictionary.dump();
        UserInfo = info;
        Answer(callback, ResultCode::OK, "success", info);
    } catch (const std::exception& e) {
        Answer(callback, ResultCode::Error, std::string("Exception get normal fb user info.e=") + e.what(), Login::Data());
    }
}

}  // namespace sdk

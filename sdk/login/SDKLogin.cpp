#include "sdk/login/SDKLogin.h"

#include <memory>

#include "sdk/device/GlobalUtil.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/UploadLogUtil.h"

namespace sdk {
namespace {

using Login::Platform;
using Login::ResultCode;

enum class Op { Init, Login, Logout, Refresh };

struct OpTexts {
    const char* start;
    const char* missing;
    const char* finish;
    const char* event;
};

OpTexts Texts(Op op) {
    switch (op) {
        case Op::Init:
            return {"SDKLogin third sdk platform:{0} init", "SDKLogin third sdk platform:{0} init error:method does not exist",
                    "SDKLogin third sdk platform:{0} init finished, code:{1}, msg:{2}", "channel_login_init"};
        case Op::Login:
            return {"SDKLogin Platform:{0} Login", "SDKLogin third sdk platform:{0} Login error:method does not exist",
                    "SDKLogin third sdk platform:{0} Login finished, code:{1}, msg:{2}", "channel_login"};
        case Op::Logout:
            return {"SDKLogin Platform:{0} Logout", "SDKLogin third sdk platform:{0} Logout error:method does not exist",
                    "SDKLogin third sdk platform:{0} Logout finished, code:{1}, msg:{2}", "channel_logout"};
        case Op::Refresh:
            return {"SDKLogin third sdk platform:{0} RefreshAccessToken",
                    "SDKLogin third sdk platform:{0} RefreshAccessToken error:method does not exist",
                    "SDKLogin third sdk platform:{0} RefreshAccessToken finished, code:{1}, msg:{2}",
                    "channel_refresh_token"};
    }
    return {"", "", "", ""};
}

std::string Format(std::string text, const std::string& a, const std::string& b = {}, const std::string& c = {}) {
    const std::string args[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (auto pos = text.find(mark); pos != std::string::npos) text.replace(pos, mark.size(), args[i]);
    }
    return text;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

void UploadError(Op op, Platform platform, const std::string& message) {
    UploadLogUtil::Instance().UploadCallback(Texts(op).event, "Error", message, LoginPlatformName(platform), std::nullopt);
}

// The proxy's answer, logged and passed on once; a second answer of the same call is dropped.
Login::LoginCallBack Wrap(Op op, Platform platform, Login::LoginCallBack callback) {
    auto answered = std::make_shared<bool>(false);
    return [op, platform, callback = std::move(callback), answered](ResultCode code, const std::string& msg,
                                                                    const Login::Data& data) {
        const std::string name = LoginPlatformName(platform);
        if (*answered) {
            Diagnostic(Format("SDKLogin third sdk platform:{0} answered twice, dropped", name));
            return;
        }
        *answered = true;
        Diagnostic(Format(Texts(op).finish, name, Login::ResultCodeName(code), msg));
        if (callback) {
            try {
                callback(code, msg, data);
            } catch (const std::exception& e) {
                LogUtil::EngineError(std::string("SDKLogin callback has exception:") + e.what());
            }
        }
        if (code != ResultCode::Error) return;
        if (op == Op::Refresh) {
            if (platform == Platform::GooglePlusV3) return;
            if (platform == Platform::Anonymous && msg == GlobalUtil::sAnonymousNotMatched) return;
        }
        UploadError(op, platform, msg);
    };
}

// The platform's proxy, or the missing-proxy answer (logged, delivered and uploaded).
Login::Proxy* Find(Op op, Platform platform, const Login::LoginCallBack& callback) {
    const std::string name = LoginPlatformName(platform);
    Diagnostic(Format(Texts(op).start, name));
    if (auto* proxy = Login::Proxy::P(platform)) return proxy;
    const std::string message = Format(Texts(op).missing, name);
    Diagnostic(message);
    if (callback) callback(ResultCode::Error, message, std::string());
    UploadError(op, platform, message);
    return nullptr;
}

}  // namespace

void SDKLogin::Init(Platform platform, LoginCallBack callback, const std::string& first, const std::string& second) {
    if (auto* proxy = Find(Op::Init, platform, callback)) proxy->Init(Wrap(Op::Init, platform, std::move(callback)), first, second, false);
}

void SDKLogin::Login(Platform platform, LoginCallBack callback, bool force, const std::string& extra) {
    if (auto* proxy = Find(Op::Login, platform, callback)) proxy->Login(Wrap(Op::Login, platform, std::move(callback)), force, extra);
}

void SDKLogin::Logout(Platform platform, LoginCallBack callback, const Login::Data&) {
    if (auto* proxy = Find(Op::Logout, platform, callback)) proxy->Logout(Wrap(Op::Logout, platform, std::move(callback)));
}

void SDKLogin::RefreshAccessToken(Platform platform, LoginCallBack callback, bool force, const Login::Data&) {
    if (auto* proxy = Find(Op::Refresh, platform, callback)) {
        proxy->RefreshAccessToken(Wrap(Op::Refresh, platform, std::move(callback)), force);
    }
}

}  // namespace sdk

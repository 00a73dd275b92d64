#include "sdk/login/proxies/AndroidGooglePlayGames.h"

#include "platform/android/AndroidJavaClass.h"
#include "sdk/core/AndroidNativeCallback.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/login/ProxySupport.h"
#include "sdk/login/proxies/JavaActivity.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

constexpr auto Diagnostic = &Login::ProxySupport::Diagnostic;
constexpr auto Blank = &Login::ProxySupport::Blank;

}  // namespace

AndroidGooglePlayGames::AndroidGooglePlayGames() {
    try {
        // The stand-in bridge constructs an object through the class's "<init>".
        android::AndroidJavaClass cls(kClass);
        object_ = android::JavaObjectOf(cls.CallStatic("<init>", {}));
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("GooglePlayGames construction error: ") + e.what());
    }
}

void AndroidGooglePlayGames::Init(const std::string& argsJson, InitFinish finish) {
    if (!object_) return;
    auto callback = std::make_shared<AndroidNativeCallback>(
        [finish](bool, int code, const std::string& message, const std::string& data) {
            if (finish) finish(code, message, data);
        });
    try {
        object_->Call("init", {JavaActivity::Current(), argsJson, callback});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("GooglePlayGames init error: ") + e.what());
    }
}

void AndroidGooglePlayGames::Login(Finish finish) {
    if (!object_) return;
    auto object = object_;
    auto access = std::make_shared<AndroidNativeCallback>(
        [object, finish](bool, int code, const std::string& message, const std::string& data) {
            if (code != kSuccess || Blank(data)) {
                if (code == kSuccess) Diagnostic("Fail login google play games while server side access requested none.");
                finish(code, message, std::nullopt);
                return;
            }
            Redactor::AddSecret(data);
            Diagnostic("Finish request server sidle access before login google play games.");
            auto result = std::make_shared<nlohmann::json>(nlohmann::json{{"token", data}});
            auto player = std::make_shared<AndroidNativeCallback>(
                [result, finish](bool, int code2, const std::string& message2, const std::string& data2) {
                    Diagnostic("Finish load current player while login google play games.");
                    auto parsed = AuthJson::Parse(data2);
                    (*result)["id"] = parsed && parsed->is_object() && parsed->contains("id") ? (*parsed)["id"] : nlohmann::json();
                    finish(code2, message2, *result);
                });
            try {
                object->Call("loadCurrentPlayer", {JavaActivity::Current(), player});
            } catch (const std::exception& e) {
                LogUtil::EngineError(std::string("GooglePlayGames loadCurrentPlayer error: ") + e.what());
            }
        });
    try {
        object_->Call("requestServerSideAccess", {JavaActivity::Current(), false, access});
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("GooglePlayGames requestServerSideAccess error: ") + e.what());
    }
}

}  // namespace sdk

/*
 * Calls the channel SDK's Java singleton by method name, with the current activity and one further
 * argument. Both Call overloads go through Invoke, which fetches the singleton anew and logs a
 * std::exception instead of passing it to the caller. The Java class and the activity are kept in
 * a mutex-guarded state that a reset empties. GetPlatformFromCcn asks the same singleton which
 * channel it is. Without the channel class Instance gives null, so calls do nothing and the
 * caller's default platform stands.
 */
#include "sdk/core/OrnSdk.h"

#include <charconv>
#include <exception>
#include <mutex>
#include <optional>

#include "nlohmann/json.hpp"
#include "platform/android/AndroidJavaClass.h"
#include "platform/android/JavaBridge.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnInitListener.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct Handles {
    std::mutex mutex;
    std::optional<android::AndroidJavaClass> channelClass;
    std::shared_ptr<android::AndroidJavaObject> activity;
};

Handles& State() {
    static Handles* handles = [] {
        auto* h = new Handles();
        platform::StateRegistry::Register("sdk.OrnSdk", [] {
            auto& s = State();
            std::lock_guard lock(s.mutex);
            s.channelClass.reset();
            s.activity.reset();
        });
        return h;
    }();
    return *handles;
}

const android::AndroidJavaClass& ChannelClass() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Kept even if the class is absent, which Instance then learns from Present(). The returned
    // reference outlives the lock and holds until a reset.
    if (!s.channelClass) s.channelClass.emplace(OrnSdk::kChannelClass);
    return *s.channelClass;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

std::string Trim(const std::string& s) { return std::string(platform::TextParser::Trim(s)); }

}  // namespace

// Invoke uses these texts as the Java method names, so they must match the Java side letter for
// letter.
const char* OrnSdk::ActionName(Action action) {
    switch (action) {
        case Action::Init: return "Init";
        case Action::LoginInit: return "LoginInit";
        case Action::Login: return "Login";
        case Action::LoginRefreshToken: return "LoginRefreshToken";
        case Action::Logout: return "Logout";
        case Action::IsChannelHasExitDialog: return "IsChannelHasExitDialog";
        case Action::Exit: return "Exit";
        case Action::InitLogin: return "InitLogin";
        case Action::SetLoginExtraInfo: return "SetLoginExtraInfo";
    }
    return "";
}

bool OrnSdk::HasChannel() { return Instance() != nullptr; }

std::shared_ptr<android::AndroidJavaObject> OrnSdk::Instance() {
    const auto& cls = ChannelClass();
    // An absent class gives null without a log line, unlike a getInstance that throws.
    if (!cls.Present()) return nullptr;
    try {
        return android::JavaObjectOf(cls.CallStatic("getInstance"));
    } catch (const std::exception& e) {
        Diagnostic(std::string("OrnSdk getInstance failed: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<android::AndroidJavaObject> OrnSdk::CurrentActivity() {
    auto& s = State();
    {
        // The lock is not held during the Java calls below. Two threads may therefore both fetch
        // the activity, and the later one's result is kept.
        std::lock_guard lock(s.mutex);
        if (s.activity) return s.activity;
    }
    std::shared_ptr<android::AndroidJavaObject> activity;
    try {
        android::AndroidJavaClass player(android::JavaBridge::kPlayerClass);
        activity = android::JavaObjectOf(player.GetStatic("currentActivity"));
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("OrnSdk current activity: ") + e.what());
        return nullptr;
    }
    // A missing activity is not remembered, so the next call asks again.
    if (!activity) {
        LogUtil::EngineError("OrnSdk current activity: none");
        return nullptr;
    }
    std::lock_guard lock(s.mutex);
    s.activity = activity;
    return activity;
}

void OrnSdk::Invoke(Action action, android::JavaValue argument) {
    try {
        auto instance = Instance();
        if (!instance) return;
        auto activity = CurrentActivity();
        // Without an activity the call still goes out with an empty value in first place, which
        // keeps the argument second.
        android::JavaValue activityValue;
        if (activity) activityValue = activity;
        instance->Call(ActionName(action), {activityValue, std::move(argument)});
    } catch (const std::exception& e) {
        Diagnostic(std::string("OrnSdk.Call ") + ActionName(action) + " failed: " + e.what());
    }
}

void OrnSdk::Init() {
    // Also catches what Invoke does not: a failure while the listener is made, or a throw that is
    // no std::exception.
    try {
        Call(Action::Init, std::make_shared<OrnInitListener>());
    } catch (...) {
    }
}

void OrnSdk::Call(Action action, std::shared_ptr<android::AndroidJavaProxy> listener) {
    // No listener becomes an empty value, so the Java method gets two arguments either way.
    android::JavaValue value;
    if (listener) value = std::move(listener);
    Invoke(action, std::move(value));
}

void OrnSdk::Call(Action action, const std::string& data) { Invoke(action, data); }

LoginPlatform OrnSdk::PlatformFromText(const std::string& text) {
    const std::string t = Trim(text);
    if (auto named = LoginPlatformFromName(t)) return *named;
    int number = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, number);
    // The whole text must be a number that fits an int: "12x" stops before its end and an
    // oversized number sets ec, so both give Unknown.
    if (!t.empty() && ec == std::errc() && ptr == end) {
        const auto platform = static_cast<LoginPlatform>(number);
        // The cast accepts any number, so it counts only if its name reads back as a known
        // platform.
        if (LoginPlatformFromName(LoginPlatformName(platform))) return platform;
    }
    return LoginPlatform::Unknown;
}

LoginPlatform OrnSdk::GetPlatformFromCcn(LoginPlatform def) {
    try {
        auto instance = Instance();
        if (!instance) return def;
        const auto ccn = android::JavaString(instance->Call("getCcn"));
        // Trimming serves the blank test alone; the comparisons below are exact.
        if (!ccn || Trim(*ccn).empty()) return def;
        if (*ccn == "huawei") return LoginPlatform::HuaweiHms;
        if (*ccn == "mi") return LoginPlatform::XiaoMi;
        if (*ccn == "oppo") return LoginPlatform::Oppo;
        if (*ccn == "jiuyou") return LoginPlatform::NineGame;
        // The internal channel names its platform in the login_type of its extra info. From here a
        // missing or unreadable value gives Unknown, not the caller's default.
        if (*ccn == "internal") {
            const auto extra = android::JavaString(instance->Call("getLoginExtraInfo"));
            if (!extra || Trim(*extra).empty()) return LoginPlatform::Unknown;
            const auto parsed = AuthJson::Parse(*extra);
            if (!parsed || !parsed->is_object()) return LoginPlatform::Unknown;
            const auto& info = *parsed;
            auto type = info.find("login_type");
            if (type == info.end()) return LoginPlatform::Unknown;
            if (type->is_string()) return PlatformFromText(type->get<std::string>());
            // An integer takes the same path as text, so 3 and "3" give the same platform; a
            // fraction falls through to Unknown.
            if (type->is_number_integer()) return PlatformFromText(type->dump());
            return LoginPlatform::Unknown;
        }
        Diagnostic("Fail parser ccn value 2 platform which not defined." + *ccn);
        return def;
    } catch (const std::exception& e) {
        Diagnostic(std::string("GetPlatformFromCcn failed: ") + e.what());
        return def;
    }
}

}  // namespace sdk

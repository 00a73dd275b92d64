/*
 * Gets a push token from the platform proxy and registers it with the message server for the
 * current character. PushAutoInit picks mode and keys, Init completes the registration fields, and
 * AutoUploadToken subscribes to the proxy before the proxy is started. Each token then comes to
 * OnToken, which skips a recent repeat or calls RegisterPushTokenToSNS and, on success, stores the
 * token with its time in PlayerPrefs. The subscription of each mode is kept in State, and OnToken
 * ignores a mode that has none.
 */
#include "sdk/services/SDKPush.h"

#include <cctype>
#include <memory>

#include "nlohmann/json.hpp"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/SDKCore.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/UploadLogUtil.h"

namespace sdk {
namespace {

// One live subscription: the registration fields, whose DeviceToken OnToken fills in, and the
// handle the proxy needs to remove the handler.
struct Packet {
    std::shared_ptr<DeviceRegisterSNSArgs> args;
    int handler = 0;
};

struct PushState {
    std::map<PushMode, Packet> packets;
};

PushState& State() {
    static PushState* state = [] {
        auto* s = new PushState();
        // The closure calls State() again, so it may run only after this initialiser has returned.
        platform::StateRegistry::Register("sdk.SDKPush", [] { State() = PushState(); });
        return s;
    }();
    return *state;
}

// Unset, empty and all-space values are treated alike, so a caller may leave a field out in any of
// these ways.
bool Blank(const std::optional<std::string>& s) {
    if (!s) return true;
    for (unsigned char c : *s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

void PushEvent(const std::string& message) {
    UploadLogUtil::Instance().UploadCallback(UploadLogUtil::CN_PUSH_REGISTER, "Error", message, "", std::nullopt);
}

const char* DeviceTypeOf(PushMode mode) {
    switch (mode) {
        case PushMode::BaiduSpp: return "baiduspp";
        case PushMode::APNS: return "apns";
        default: return "fcm";
    }
}

}  // namespace

// Forgets the packets without telling the proxies. Handlers still attached there find no packet in
// OnToken and do nothing.
void SDKPush::Reset() { State() = PushState(); }

std::int64_t SDKPush::LocalMinutes() {
    const auto now = engine::DeviceClock::Now();
    // Ten million ticks make a second, so a minute is 600,000,000 and the division drops the rest:
    // 90 seconds past the epoch gives 1. OnToken compares these values with stored ones, so a
    // change of unit would misread existing caches.
    return (now.Ticks() - platform::DateTime::UnixEpochTicks) / (10'000'000LL * 60);
}

void SDKPush::PushAutoInit() {
    // Only Android and iPhone builds have a push platform; the desktop build has neither.
    if (Foundation::PlatformName() != "ANDROID" && Foundation::PlatformName() != "IOS") return;
    const auto& info = V3SDKManager::Instance().appInfo;
    PushMode mode = PushMode::FCM;
    std::optional<std::string> first;
    std::optional<std::string> second;
    if (Foundation::PlatformName() == "IOS") {
        mode = PushMode::APNS;
    } else if (info && info->IsPublishedOnMainland) {
        mode = PushMode::BaiduSpp;
        first = info->BaiduSppAppKey;
        second = info->BaiduSppAppSec;
    }
    Init(mode, std::nullopt,
         [mode](PushResultCode code, const std::string& msg, const std::optional<std::string>& data) {
             // Success is silent here; only failures are uploaded as events.
             if (code == PushResultCode::OK) return;
             UploadLogUtil::Instance().UploadCallback(
                 UploadLogUtil::CN_PUSH_REGISTER, PushResultCodeName(code),
                 std::string("SDKPush ") + PushModeName(mode) + " auto Init complete.msg=" + msg, data.value_or(""),
                 std::nullopt);
         },
         first, second, false);
}

void SDKPush::Init(PushMode mode, const std::optional<DeviceRegisterSNSArgs>& given, InitCallBack cb,
                   const std::optional<std::string>& first, const std::optional<std::string>& second, bool debugMode) {
    // Holds cb by reference and so may be used only before Init returns. The callback given to the
    // proxy below can run later and captures its own copy.
    auto report = [&cb](PushResultCode code, const std::string& msg, const std::optional<std::string>& data) {
        if (cb) cb(code, msg, data);
    };
    try {
        const std::string platformName = Foundation::PlatformName();
        if (platformName == "WindowsEditor" || platformName == "OSXEditor") {
            report(PushResultCode::OK, "Editor not need init push." + platformName, std::nullopt);
            return;
        }
        DeviceRegisterSNSArgs args = given.value_or(DeviceRegisterSNSArgs());
        auto& manager = V3SDKManager::Instance();
        // Fields supplied by the caller win; each blank one is filled from the bundle, character
        // or account. The first that stays blank ends Init with an error, before anything is
        // subscribed or started.
        if (Blank(args.BundleID)) {
            args.BundleID = Foundation::BundleIdentifier();
            if (Blank(args.BundleID)) return report(PushResultCode::Error, "bundleId is null or empty error", std::nullopt);
        }
        if (Blank(args.UserID)) {
            args.UserID = manager.CharacterInfo().CharacterId;
            if (Blank(args.UserID)) return report(PushResultCode::Error, "userID is null or empty error", std::nullopt);
        }
        if (Blank(args.UserName)) {
            const std::string nick = manager.CharacterInfo().CharacterName;
            // A character without a name is registered under its id.
            args.UserName = Blank(nick) ? manager.CharacterInfo().CharacterId : nick;
            if (Blank(args.UserName)) return report(PushResultCode::Error, "username is null or empty error", std::nullopt);
        }
        if (Blank(args.UserAccount)) {
            args.UserAccount = manager.AccountId();
            if (Blank(args.UserAccount)) return report(PushResultCode::Error, "userAccount is null or empty error", std::nullopt);
        }
        // Subscribes before the proxy starts, so that a token delivered during its Init finds a
        // handler.
        AutoUploadToken(mode, args);
        auto proxy = PushProxy::P(mode);
        if (!proxy) return;
        proxy->Init(
            [cb, mode](PushResultCode code, const std::string& msg, const std::optional<std::string>& data) {
                if (code == PushResultCode::OK) {
                    Diagnostic(std::string("SDKPush ") + PushModeName(mode) + " Init Success!");
                } else {
                    Diagnostic(std::string("SDKPush Init Failed! code:") + PushResultCodeName(code) + ", msg:" + msg +
                               ", data:" + data.value_or(""));
                }
                if (cb) cb(code, msg, data);
            },
            first, second, debugMode);
    } catch (const std::exception& e) {
        report(PushResultCode::Error, std::string("SDKPush Init Exception:") + e.what(), std::string());
    }
}

bool SDKPush::AutoUploadToken(const std::vector<PushMode>& modes, const std::optional<DeviceRegisterSNSArgs>& args) {
    bool result = false;
    // A mode that gives false does not stop the ones after it. An empty list gives false.
    for (PushMode mode : modes) result = AutoUploadToken(mode, args);
    return result;
}

// Replaces or ends the subscription of one mode. Without args it only unsubscribes and tells
// whether there was something to drop: subscribing gives true, a first call without args gives
// true, a second one false.
bool SDKPush::AutoUploadToken(PushMode mode, const std::optional<DeviceRegisterSNSArgs>& given) {
    try {
        const std::string platformName = Foundation::PlatformName();
        if (platformName == "WindowsEditor" || platformName == "OSXEditor") {
            Diagnostic("Fail auto upload token while platform invalid." + platformName);
            return false;
        }
        auto proxy = PushProxy::P(mode);
        if (!proxy) {
            Diagnostic("Can't set auto upload token while mode not config");
            PushEvent("Can't set auto upload token while mode not config");
            return false;
        }
        auto& packets = State().packets;
        bool dropped = false;
        // The old handler goes first, otherwise a repeated call would leave two handlers and each
        // token would be handled twice. This also precedes the user id check, so a call with a
        // blank id still ends the earlier subscription.
        if (auto found = packets.find(mode); found != packets.end()) {
            proxy->RemoveTokenReceived(found->second.handler);
            packets.erase(found);
            dropped = true;
        }
        if (!given) return dropped;
        if (Blank(given->UserID)) {
            Diagnostic("Can't set auto upload token while character id null.");
            PushEvent("Can't set auto upload token while character id null.");
            return false;
        }
        // A private copy: the defaults set here and the token written later do not touch the
        // caller's object.
        auto args = std::make_shared<DeviceRegisterSNSArgs>(*given);
        if (Blank(args->DeviceType)) args->DeviceType = DeviceTypeOf(mode);
        if (Blank(args->Language)) args->Language = Foundation::LocaleLanguageCode();
        // Fixed at subscription. After a change of character the mode must be subscribed again, or
        // tokens keep being registered for the earlier one.
        const std::string characterId = *args->UserID;
        Packet packet;
        packet.args = args;
        packet.handler = proxy->AddTokenReceived([mode, characterId](const void*, const PushTokenReceivedEventArgs& e) {
            OnToken(mode, characterId, e.Token);
        });
        packets[mode] = packet;
        return true;
    } catch (const std::exception& e) {
        PushEvent(std::string("Exception enable auto upload push token.msg=") + e.what());
        return false;
    }
}

void SDKPush::OnToken(PushMode mode, const std::string& characterId, const std::string& token) {
    auto found = State().packets.find(mode);
    // A token can arrive after the mode was unsubscribed or the state reset; it is dropped.
    if (found == State().packets.end()) return;
    // The copied pointer keeps the fields alive for the rest of this function even if the packet
    // is erased meanwhile.
    auto args = found->second.args;
    args->DeviceToken = token;
    if (Blank(token)) {
        Diagnostic("Can't auto upload push token while token null or empty.");
        PushEvent("Can't auto upload push token while token null or empty.");
        return;
    }
    std::int64_t duration = V3SDKManager::Instance().GateWayResultInfo().device_token_duration;
    // A negative duration means the default of 1440 minutes, which is 24 hours. Zero stays zero
    // and skips the cache check, so every token is registered.
    if (duration < 0) duration = 1440;
    const std::int64_t now = LocalMinutes();
    if (duration >= 1) {
        // The cache is an object like {"roleKey":"c1","tok":"1000"}, where the token itself is the
        // key and its value the minute of upload as text. Another character, another token or
        // unreadable text makes the check fail, and registration goes ahead.
        const auto parsed = AuthJson::Parse(engine::PlayerPrefs::GetString(kCacheKey));
        if (!parsed) {
            Diagnostic("Exception parse cached push token.e=cache does not parse");
        } else if (const auto& cache = *parsed; cache.is_object()) {
            auto role = cache.find("roleKey");
            auto stamp = cache.find(token);
            std::int64_t at = 0;
            if (role != cache.end() && role->is_string() && role->get<std::string>() == characterId &&
                stamp != cache.end() && stamp->is_string() &&
                platform::TextParser::TryParseInt64(stamp->get<std::string>(), at)) {
                const std::int64_t elapsed = now - at;
                // With a duration of 1440 and a stored minute of 1000, a token at 1500 has 500
                // minutes elapsed and is skipped; at 2440 it is sent again. Less than one minute,
                // including a negative value after the clock was set back, also sends it.
                if (elapsed >= 1 && elapsed < duration) {
                    Diagnostic("Not need update same token which has been uploaded within duration time." +
                               std::to_string(elapsed));
                    return;
                }
            }
        }
    }
    // Everything is captured by value because the answer comes later; the stored time is that of
    // the attempt. A failed registration leaves the cache as it was, so the next delivery of the
    // token tries again.
    RegisterPushTokenToSNS(*args, [characterId, token, now](PushResultCode code, const std::string&, const std::optional<std::string>&) {
        if (code != PushResultCode::OK) return;
        // Starts from an empty object, so only the latest character and token are remembered.
        nlohmann::ordered_json cache;
        cache["roleKey"] = characterId;
        // Must stay text: the check in OnToken accepts a stamp only if it is a JSON string.
        cache[token] = std::to_string(now);
        engine::PlayerPrefs::SetString(kCacheKey, cache.dump());
        engine::PlayerPrefs::Save();
    });
}

void SDKPush::RegisterPushTokenToSNS(const DeviceRegisterSNSArgs& args, InitCallBack callBack) {
    SdkParams form;
    // These six fields go into the form even when blank; those after them are left out when blank.
    form["device_type"] = args.DeviceType;
    form["device_token"] = args.DeviceToken;
    form["user_id"] = args.UserID;
    form["for_user"] = args.UserAccount;
    form["user_name"] = args.UserName;
    form["language"] = args.Language;
    if (!Blank(args.Location)) form["location"] = args.Location;
    if (!Blank(args.BaiduAppID)) form["baidu_appid"] = args.BaiduAppID;
    if (!Blank(args.BaiduUserID)) form["baidu_user"] = args.BaiduUserID;
    if (!Blank(args.BaiduChannel)) form["baidu_channel"] = args.BaiduChannel;
    if (!Blank(args.BundleID)) form["appID"] = args.BundleID;
    if (!Blank(args.DeviceID)) form["device_id"] = args.DeviceID;
    SDKCore::ORNCharacterRequest(
        Names::ServerName::Message, "/device/register/aws", SDKCore::Method::Post, std::move(form),
        [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
            // Without a body there is no status to read, so this is an error whatever the success
            // flag says.
            if (!content) {
                Diagnostic(std::string("Error register PushTokenToSNS while content response null.") +
                           (success ? "True" : "False") + " " + message);
                if (callBack) callBack(PushResultCode::Error, "Content response null.", std::nullopt);
                return;
            }
            const auto parsed = AuthJson::Parse(*content);
            // Stands in for a body that does not parse. It is null and not an object, so status
            // stays empty and the registration counts as failed.
            const nlohmann::json none;
            const nlohmann::json& reply = parsed ? *parsed : none;
            std::string status;
            std::string errorMsg;
            if (reply.is_object()) {
                if (auto s = reply.find("status"); s != reply.end()) {
                    // A JSON true and the string "True" both pass the test below, while "true" in
                    // lower case does not.
                    status = s->is_boolean() ? (s->get<bool>() ? "True" : "False") : s->is_string() ? s->get<std::string>() : AuthJson::PlainJson(*s);
                }
                if (auto m = reply.find("error_msg"); m != reply.end() && m->is_string()) errorMsg = m->get<std::string>();
            }
            if (success && status == "True") {
                if (callBack) callBack(PushResultCode::OK, "success", std::nullopt);
                return;
            }
            Diagnostic("RegisterPushTokenToSNS : " + message);
            // If the request itself failed, its message is passed on; if the server refused, its
            // error_msg is. For {"status":false,"error_msg":"bad"} the caller gets Error with
            // "bad".
            if (callBack) callBack(PushResultCode::Error, success ? errorMsg : message, std::nullopt);
        });
}

}  // namespace sdk

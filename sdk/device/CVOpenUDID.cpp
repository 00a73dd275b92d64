#include "sdk/device/GoogleAdvertisingId.h"
#include "sdk/device/CVOpenUDID.h"

#include <openssl/rand.h>

#include <memory>
#include <random>

#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct UdidState {
    bool useAndroidID = true;
};

UdidState& State() {
    static UdidState* state = [] {
        auto* s = new UdidState();
        platform::StateRegistry::Register("sdk.CVOpenUDID", [] { State() = UdidState(); });
        return s;
    }();
    return *state;
}

bool Blank(const std::string& s) {
    for (unsigned char c : s) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

void Store(const char* key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
    engine::PlayerPrefs::Save();
}

std::string StripLineEnds(std::string s) {
    std::erase(s, '\n');
    std::erase(s, '\r');
    return s;
}

// The advertising-id check of one Init: whichever of the time-out, the engine and the native loader
// reports first decides; later answers only store what they bring.
struct AdvertisingCheck {
    std::function<void(bool)> callback;
    bool answered = false;
    bool reported = false;
    void Report(bool ok) {
        if (reported) return;
        reported = true;
        if (callback) callback(ok);
    }
};

// The maker's native advertising-id loader, through the Java bridge.
void LoadNativeAdvertisingId(const std::function<void(const std::string&)>& handler) {
    GoogleAdvertisingId::LoadAdvertisingId(handler);
}

}  // namespace

bool CVOpenUDID::UseAndroidID() { return State().useAndroidID; }

std::string CVOpenUDID::NewGuid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

void CVOpenUDID::Init(bool, bool useAndroidID, std::function<void(bool)> callback) {
    GlobalUtil::sUdidStatus() = "Doing";
    State().useAndroidID = useAndroidID;
    VerifyGoogleAidAsync();
    VerifyAndroidID();
    VerifyAdvertisingID(std::move(callback));
    VerifyGUID();
}

std::string CVOpenUDID::GetUDID() {
    const std::string adid = engine::PlayerPrefs::GetString(KEY_ADID);
    std::string udid = ReadUDID();
    // The stored identity may be in settings that cannot be read now: a new one would sign the
    // device in as a stranger.
    if (udid.empty() && engine::PlayerPrefs::Unreadable()) return udid;
    if (udid.empty()) {
        const std::string android = GetAndroidID();
        if (State().useAndroidID) {
            udid = adid.empty() ? android + "$" + GetGUID() : android + "@" + adid;
        } else {
            udid = adid.empty() ? android + "$" + GetGUID() : adid;
        }
    }
    SaveUDID(udid);
    return udid;
}

std::string CVOpenUDID::GetAndroidID() {
    const std::string stored = engine::PlayerPrefs::GetString(KEY_ANDROID_ID);
    return stored.empty() ? VerifyAndroidID() : stored;
}

std::string CVOpenUDID::GetGUID() {
    const std::string stored = engine::PlayerPrefs::GetString(KEY_GUID);
    return stored.empty() ? VerifyGUID() : stored;
}

std::string CVOpenUDID::GetADID() { return engine::PlayerPrefs::GetString(KEY_ADID); }

std::string CVOpenUDID::VerifyAndroidID() {
    const std::string stored = engine::PlayerPrefs::GetString(KEY_ANDROID_ID);
    if (!stored.empty()) return stored;
    const auto ids = Foundation::OpenUUIDs();
    if (!ids.front().empty()) {
        Store(KEY_ANDROID_ID, ids.front());
        return ids.front();
    }
    return stored;
}

std::string CVOpenUDID::VerifyGUID() {
    const std::string stored = engine::PlayerPrefs::GetString(KEY_GUID);
    if (!stored.empty() || engine::PlayerPrefs::Unreadable()) return stored;
    const std::string guid = NewGuid();
    Store(KEY_GUID, guid);
    return guid;
}

void CVOpenUDID::VerifyGoogleAidAsync() {
    if (!engine::PlayerPrefs::GetString(KEY_GAID).empty()) return;
    Foundation::RequestGoogleAdvertisingIDAsync([](const std::string& id) { Store(KEY_GAID, id); });
}

void CVOpenUDID::VerifyAdvertisingID(std::function<void(bool)> callback) {
    if (!engine::PlayerPrefs::GetString(KEY_ADID).empty()) {
        if (callback) callback(true);
        return;
    }
    auto check = std::make_shared<AdvertisingCheck>();
    check->callback = std::move(callback);
    auto native = [check](const std::string& id) {
        if (!Blank(id)) {
            Store(KEY_ADID, id);
            check->Report(true);
        } else {
            check->Report(false);
        }
    };
    const auto& request = Foundation::advertisingRequest();
    const bool taken = request && request([check, native](const std::string& id, bool tracking, const std::string& error) {
        check->answered = true;
        GlobalUtil::sUdidStatus() = "Finish";
        if (auto* log = LogUtil::I()) {
            log->Log("advertisingId = " + id + ", trackingEnabled = " + (tracking ? "True" : "False") + ", error = " + error);
        }
        if (!Blank(error) || Blank(id)) {
            LoadNativeAdvertisingId(native);
        } else {
            Store(KEY_ADID, id);
            check->Report(true);
        }
    });
    if (!taken) {
        check->answered = true;
        GlobalUtil::sUdidStatus() = "Finish";
        LoadNativeAdvertisingId(native);
    }
    if (check->reported) return;
    // The engine may never answer: after 3 s the check reports failure on the main thread.
    SdkTimers::Instance().Schedule(kAdvertisingTimeoutMs, 0, [check] {
        OrnThreadMgr::RunInMainThread([check] {
            if (check->answered) return;
            if (auto* log = LogUtil::I()) {
                log->Log("current device requestAdvertisingIdentifierAsync unknown error occur, directly callback false");
            }
            check->Report(false);
        });
    });
}

std::string CVOpenUDID::ReadUDID() {
    std::string udid = engine::PlayerPrefs::GetString(CVN_UDID);
    if (udid.empty() && GameFileUtilAndroid::CanWriteStorage()) udid = GameFileUtilAndroid::ReadFile(GetUDidPath());
    udid = StripLineEnds(udid);
    if (!udid.empty()) SaveUDID(udid);
    return udid;
}

void CVOpenUDID::SaveUDID(const std::string& udid) {
    if (GameFileUtilAndroid::CanWriteStorage()) GameFileUtilAndroid::WriteFile(GetUDidPath(), udid);
    Store(CVN_UDID, udid);
}

std::string CVOpenUDID::GetUDidPath() {
    const std::string shared = "/CORVANE-CV-STORAGE/CORVANE-CV-NEWUDIDs";
    if (GameFileUtilAndroid::FileExist(shared)) return GameFileUtilAndroid::GetWritePath(shared);
    return GameFileUtilAndroid::GetWritePath("/CORVANE-CV-STORAGE/" + Foundation::BundleIdentifier() + "/CORVANE-CV-NEWUDIDs");
}

}  // namespace sdk

/*
 * Brings the SDK up through a chain of callbacks and then holds its shared state. Init checks its
 * input, then starts a pump and Foundation; OnFoundationFinished starts the name service;
 * OnNamesFinished turns each report into a call of the game's callback. These handlers find the
 * manager through Instance() instead of a captured pointer, so one that arrives after a state
 * reset meets a new, empty manager and not a destroyed one. Login results are made on demand and
 * dropped by Logout, and one static flag covers both kinds of pump.
 */
#include "sdk/core/V3SDKManager.h"

#include <algorithm>
#include <cctype>

#include "nlohmann/json.hpp"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Names.h"
#include "sdk/core/ORNRoutineMgr.h"
#include "sdk/core/OrnSdk.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/UploadLogUtil.h"

namespace sdk {
namespace {

std::unique_ptr<V3SDKManager>& Holder() {
    static std::unique_ptr<V3SDKManager>* holder = [] {
        auto* h = new std::unique_ptr<V3SDKManager>();
        // A reset destroys the manager, and the next Instance() call makes a fresh one. The flag
        // is static, so it has to be cleared separately.
        platform::StateRegistry::Register("sdk.V3SDKManager", [] {
            Holder().reset();
            V3SDKManager::HasRegisterUpdate = false;
        });
        return h;
    }();
    return *holder;
}

// An empty string counts as blank, because all_of is true for an empty range.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

// Gives a member as text: missing or null becomes empty, a string comes without its quotes, and
// any other value comes as the text PlainJson makes of it.
std::string TextMember(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::string();
    if (found->is_string()) return found->get<std::string>();
    return AuthJson::PlainJson(*found);
}

}  // namespace

V3SDKManager& V3SDKManager::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new V3SDKManager());
    return *holder;
}

void V3SDKManager::Init(std::shared_ptr<SDKAppInfo> info, ManagerCallback callback,
                        FoundationCallback foundationCallback) {
    Diagnostic("V3SDKManager...init");
    // Rejected input reports failure to both callbacks and returns before anything is started or
    // stored, so the game may call Init again with a usable address.
    if (!info || Blank(info->NameAddress)) {
        LogUtil::EngineError("Name address invalid,Check and set it into SDKAppInfo.");
        if (callback) callback(false, "Name address 参数为空,请检查并传入合法的地址。", std::nullopt);
        if (foundationCallback) foundationCallback(false);
        return;
    }
    // Secrets known from the start never reach a log line or an upload.
    Redactor::AddSecret(info->ClientKey);
    Redactor::AddSecret(SdkSettings::Instance().logSecretKey);

    if (info->DisableNewUpdateRegister) {
        Diagnostic("Use old RegisterUpdate.");
        RegisterOldUpdate();
    } else {
        Diagnostic("Use new RegisterUpdate.");
        RegisterUpdate();
    }
    // Stored before Foundation::Init, because the completion handlers read appInfo and callback_.
    // A second Init replaces both, but HasRegisterUpdate keeps it from starting a second pump.
    appInfo = info;
    callback_ = std::move(callback);
    const std::string nameAddress = info->NameAddress;
    Foundation::Init(false, true, [nameAddress, foundationCallback](bool success) {
        Instance().OnFoundationFinished(success, nameAddress, foundationCallback);
    });
    OrnSdk::Init();
    // If reading the device information throws, start-up goes on without it.
    try {
        GlobalUtil::sDeviceInfo() = Foundation::DeviceInfo();
    } catch (...) {
    }
}

void V3SDKManager::OnFoundationFinished(bool success, const std::string& nameAddress,
                                        FoundationCallback foundationCallback) {
    Diagnostic(std::string("Finish init foundation.succeed=") + (success ? "True" : "False"));
    // The name service is started even when success is false. In a manager made anew after a state
    // reset appInfo is null, and only the foundation callback is called.
    if (appInfo) {
        Names::SharedInstance().Init(appInfo->GameId, appInfo->GameVersion, appInfo->Env,
                                     [](bool ok, const std::string& message) { Instance().OnNamesFinished(ok, message); },
                                     nameAddress);
    }
    if (foundationCallback) foundationCallback(success);
}

void V3SDKManager::OnNamesFinished(bool success, const std::string& message) {
    Diagnostic("V3SDKManager...init finish");
    // Stays false until the message has been read, so an exception on the way leaves the manager
    // not initialised.
    isInit = false;
    try {
        std::string messageMember;
        std::string dataMember;
        const auto parsed = AuthJson::Parse(message);
        // A message that is not a JSON object leaves both texts empty; the callback then gets an
        // empty data string, not an absent one.
        if (parsed && parsed->is_object()) {
            messageMember = TextMember(*parsed, "message");
            dataMember = TextMember(*parsed, "data");
        }
        isInit = success;
        if (callback_) {
            // The game's own callback runs once per report: a throw from it is logged, not answered
            // with a second call.
            try {
                callback_(success, messageMember, dataMember);
            } catch (const std::exception& e) {
                Diagnostic(std::string("V3SDKManager...init finish e:") + e.what());
                LogUtil::EngineError(std::string("V3SDKManager init callback threw: ") + e.what());
                return;
            } catch (...) {
                LogUtil::EngineError("V3SDKManager init callback threw");
                return;
            }
        }
    } catch (const std::exception& e) {
        Diagnostic(std::string("V3SDKManager...init finish e:") + e.what());
        if (callback_) {
            try {
                callback_(false, "Init Exception!", std::string(e.what()));
            } catch (...) {
            }
        }
        return;
    }
    // Reached for a failed report too; the returns above skip it after an exception.
    UploadLogUtil::Instance().SetLogConfig(true);
}

// Made on first use, so readers need no null check. Do not keep the reference across Logout or a
// setter, which release the object unless someone else owns it.
SDKAuthResultInfo& V3SDKManager::AuthResultInfo() {
    if (!mAuthResultInfo) mAuthResultInfo = std::make_shared<SDKAuthResultInfo>();
    return *mAuthResultInfo;
}

SDKGateWayResultInfo& V3SDKManager::GateWayResultInfo() {
    if (!mGateWayResultInfo) mGateWayResultInfo = std::make_shared<SDKGateWayResultInfo>();
    return *mGateWayResultInfo;
}

SDKCharacterInfo& V3SDKManager::CharacterInfo() {
    if (!mCharacterInfo) mCharacterInfo = std::make_shared<SDKCharacterInfo>();
    return *mCharacterInfo;
}

void V3SDKManager::SetAuthResultInfo(std::shared_ptr<SDKAuthResultInfo> info) {
    mAuthResultInfo = std::move(info);
    if (mAuthResultInfo) Redactor::AddSecret(mAuthResultInfo->jwt);
}
void V3SDKManager::SetGateWayResultInfo(std::shared_ptr<SDKGateWayResultInfo> info) { mGateWayResultInfo = std::move(info); }
void V3SDKManager::SetCharacterInfo(std::shared_ptr<SDKCharacterInfo> info) { mCharacterInfo = std::move(info); }

void V3SDKManager::Logout() {
    mAuthResultInfo = nullptr;
    mGateWayResultInfo = nullptr;
    mCharacterInfo = nullptr;
}

void V3SDKManager::GetEntrance(EntranceCallBack callback, const std::string& udid) {
    SDKGateway::GetEntrance(
        [callback](bool success, const std::string& message, const std::optional<std::string>& content) {
            if (callback) callback(success, message, content);
        },
        udid);
}

// Typed and named events live in separate tables: firing the name "RefreshMail" does not reach
// listeners of V3EventType::RefreshMail. An empty callback keeps the listener's place but is
// skipped by FireEvent.
void V3SDKManager::RegisterEvent(V3EventType type, EventCallback callback, const void* listener) {
    m_eventTable[type][listener] = std::move(callback);
}

void V3SDKManager::RegisterEvent(const std::string& name, EventCallback callback, const void* listener) {
    m_eventList[name][listener] = std::move(callback);
}

void V3SDKManager::FireEvent(V3EventType type, const EventArgs& args) {
    auto found = m_eventTable.find(type);
    if (found == m_eventTable.end()) {
        Diagnostic(std::string("FireEvent(") + V3EventTypeName(type) + ")not exist!");
        return;
    }
    // A copy, so a callback may register or replace listeners during the call.
    const Listeners listeners = found->second;
    // Listeners run in the order they first registered; a throw from one reaches the caller of
    // FireEvent, and the rest are not called.
    for (const auto& [_, callback] : listeners) {
        if (callback) callback(args);
    }
}

void V3SDKManager::FireEvent(const std::string& name, const EventArgs& args) {
    auto found = m_eventList.find(name);
    if (found == m_eventList.end()) {
        Diagnostic("FireEvent(" + name + ")not exist!");
        return;
    }
    const Listeners listeners = found->second;
    for (const auto& [_, callback] : listeners) {
        if (callback) callback(args);
    }
}

// An exception from the first queue is logged here, so the second is still drained in the same
// pass and the pump routine goes on.
void V3SDKManager::PumpOnce() {
    try {
        OrnThreadMgr::FixedUpdate();
    } catch (const std::exception& e) {
        Diagnostic(std::string("SDKManager FixedUpdate cause exception, e = ") + e.what());
    } catch (...) {
        Diagnostic("SDKManager FixedUpdate cause exception, e = unknown");
    }
    ThreadManager::Update();
}

void V3SDKManager::RegisterUpdate() {
    Holder();  // a state reset clears the flag below only once the holder is registered
    if (HasRegisterUpdate) {
        Diagnostic("already has register update");
        return;
    }
    HasRegisterUpdate = true;
    Diagnostic("Start register new Update.");
    try {
        // One wait object for every pass.
        static const engine::Wait wait = engine::Wait::Seconds(UpdateFrequency);
        auto first = std::make_shared<bool>(true);
        ORNRoutineMgr::StartRoutine([first]() -> std::optional<YieldItem> {
            // The first pass only waits, so the queues are first drained about 0.1 s after the
            // start.
            if (*first) {
                *first = false;
            } else {
                PumpOnce();
            }
            return YieldItem(wait);
        });
    } catch (const std::exception& e) {
        // Cleared so that a later call can try again.
        HasRegisterUpdate = false;
        Diagnostic(std::string("SDKManager registerUpdate cause exception inner, e = ") + e.what());
    }
}

void V3SDKManager::RegisterOldUpdate() {
    if (HasRegisterUpdate) {
        Diagnostic("already has register old update");
        return;
    }
    HasRegisterUpdate = true;
    Diagnostic("Start register old Update");
    try {
        // 100 / 1000.0f gives 0.1 s; dividing by a whole 1000 would give 0. Unlike the newer pump,
        // this one drains on its first pass.
        static const engine::Wait wait = engine::Wait::SecondsRealtime(UpdateOldFrequency / 1000.0f);
        ORNRoutineMgr::StartRoutine([]() -> std::optional<YieldItem> {
            PumpOnce();
            return YieldItem(wait);
        });
    } catch (const std::exception& e) {
        LogUtil::EngineError(std::string("SDKManager registerUpdate cause exception, e = ") + e.what());
        HasRegisterUpdate = false;
        LogUtil::EngineError("SDKManager OrnThreadMgr update has stopped.");
    }
}

}  // namespace sdk

#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/SDKAppInfo.h"
#include "sdk/core/SDKAuthResultInfo.h"
#include "sdk/core/SDKCharacterInfo.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/core/V3EventType.h"
#include "tsl/ordered_map.h"

namespace sdk {

// The account SDK's entry point: Init starts the main-thread pump, the device-id store and the
// channel bridge, records the device information and, once the device-id store has finished,
// starts the name service, whose every report reaches the game's callback. Afterwards it holds the
// login results (account, gateway, character) that every SDK part reads, and a small event table
// for life-cycle events. Main thread only, like every callback it makes.
class V3SDKManager {
public:
    using ManagerCallback =
        std::function<void(bool success, const std::string& message, const std::optional<std::string>& data)>;
    using FoundationCallback = std::function<void(bool foundationSuccess)>;
    using EntranceCallBack = ManagerCallback;
    using EventArgs = std::vector<std::any>;
    using EventCallback = std::function<void(const EventArgs&)>;
    using Listeners = tsl::ordered_map<const void*, EventCallback>;

    static constexpr const char* Version = "v3.1.1-stable";
    static constexpr float UpdateFrequency = 0.1f;
    static constexpr int UpdateOldFrequency = 100;
    // True while a pump runs (at most one per process).
    static inline bool HasRegisterUpdate = false;

    static V3SDKManager& Instance();

    void Init(std::shared_ptr<SDKAppInfo> info, ManagerCallback callback, FoundationCallback foundationCallback);

    bool isInit = false;
    std::shared_ptr<SDKAppInfo> appInfo;

    SDKAuthResultInfo& AuthResultInfo();
    SDKGateWayResultInfo& GateWayResultInfo();
    SDKCharacterInfo& CharacterInfo();
    void SetAuthResultInfo(std::shared_ptr<SDKAuthResultInfo> info);
    void SetGateWayResultInfo(std::shared_ptr<SDKGateWayResultInfo> info);
    void SetCharacterInfo(std::shared_ptr<SDKCharacterInfo> info);
    std::string AccountToken() { return AuthResultInfo().jwt; }
    std::string AccountId() { return AuthResultInfo().account_id_str; }
    std::string CharacterIdToken() { return GateWayResultInfo().character_id_token; }
    void Logout();

    void GetEntrance(EntranceCallBack callback, const std::string& udid);

    // Each listener has one callback per event; registering again replaces it in place.
    void RegisterEvent(V3EventType type, EventCallback callback, const void* listener);
    void RegisterEvent(const std::string& name, EventCallback callback, const void* listener);
    void FireEvent(V3EventType type, const EventArgs& args);
    void FireEvent(const std::string& name, const EventArgs& args);

    // The pumps that drain the main-thread queues: the newer on the task runner every 0.1 s of game
    // time, the older every 100 ms of real time. At most one runs.
    static void RegisterUpdate();
    static void RegisterOldUpdate();
    // One pass of the pump: OrnThreadMgr, then ThreadManager.
    static void PumpOnce();

private:
    V3SDKManager() = default;
    void OnFoundationFinished(bool success, const std::string& nameAddress, FoundationCallback foundationCallback);
    void OnNamesFinished(bool success, const std::string& message);

    ManagerCallback callback_;
    std::shared_ptr<SDKAuthResultInfo> mAuthResultInfo;
    std::shared_ptr<SDKGateWayResultInfo> mGateWayResultInfo;
    std::shared_ptr<SDKCharacterInfo> mCharacterInfo;
    std::map<V3EventType, Listeners> m_eventTable;
    std::map<std::string, Listeners> m_eventList;
};

}  // namespace sdk

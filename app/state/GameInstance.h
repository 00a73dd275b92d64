#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include "core/LinkedOrderedMap.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Object.h"

namespace engine {
class GameObject;
}
namespace google::protobuf {
class Message;
}

namespace app {

class WorldObject;
class WorldTroop;

// The process-wide global game state: the signed-in player's id, the registry of world objects,
// the global message handlers (server tips, GM commands, mail, logout and the world-map notices),
// the reaction to a lost connection, and the store initialisation at every entry of the login
// scene. Main thread only.
class GameInstance {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    using NoticeHandler = std::function<void(const MessagePtr&)>;
    using CommandHandler =
        std::function<void(const std::string& command, const platform::ObjectPtr& a, const platform::ObjectPtr& b)>;

    // The feature stores that Init initialises, in the order it runs them.
    enum class Store : std::int32_t {
        ArenaInstance,
        RedPointInstance,
        PlayerInfoInstance,
        KingdomInstance,
        TroopInstance,
        TaskInstance,
        ChapterTaskInstance,
        GotoInstance,
        RewardInstance,
        CityInstance,
        ShopInstance,
        GuideInstance,
        ChatManager,
        MailManager,
        Count,
    };

    // One command of the server's GM list, as the GM console builds its commands from it.
    struct GmCommandInfo {
        std::string name;
        std::string title;
        std::string comment;
    };
    // Group name to its commands, groups in the order the list first names them.
    using GmCommandGroups = tsl::ordered_map<std::string, std::vector<GmCommandInfo>>;

    // What the global state reads from, or hands to, the stores of later subsystems. The defaults
    // do the least: names are the ids as text, lists and mail go nowhere, Table_City comes from the
    // table loader.
    struct Hooks {
        std::function<std::string(std::int32_t heroCfgId)> heroName;   // the hero's localised name
        std::function<std::string(std::int32_t itemCfgId)> itemName;   // the item's localised name
        std::function<void(const std::vector<std::int32_t>& cityCfgIds)> airdropCities;  // the city store's list
        std::function<void(GmCommandGroups groups)> gmCommands;        // replaces the GM console's commands
        std::function<void(const MessagePtr& mailMessage)> mail;       // the mailbox's PullEmailAck and PushEmailNtf
        std::function<bool(std::int32_t cityCfgId)> cityTableHasKey;   // Table_City holds the key
        std::function<std::int64_t()> mainTroopId;  // the troop store's main troop; 0 while unknown
        Hooks();
    };

    static constexpr const char* kNetworkUnavailable =
        "The current network is unavailable. Please check the system configuration.";

    static GameInstance& Instance();

    GameInstance();
    ~GameInstance();
    GameInstance(const GameInstance&) = delete;
    GameInstance& operator=(const GameInstance&) = delete;

    // --- state ---
    std::int64_t mPID = 0;
    // In the order the objects arrived; a removal does not shift the later entries.
    core::LinkedOrderedMap<std::int64_t, std::shared_ptr<WorldObject>> allWorldObjDics;
    tsl::ordered_set<std::int64_t> toDestroyWorldObjList;
    tsl::ordered_set<std::int64_t> collideCheckList;
    std::shared_ptr<WorldObject> curHitObjData;
    std::int64_t curShowCityID = 0;
    bool keepKickOff = false;
    engine::Vector3 worldMapBootStartPos;
    std::unordered_map<std::int64_t, std::int32_t> DicNpcAction;
    std::vector<std::shared_ptr<engine::GameObject>> List_Widgets;
    float remainHangOutTime = 0.0f;
    bool JoystickTip = false;
    bool PassNormalArena = false;
    bool PassFirstArena = false;

    const std::shared_ptr<WorldTroop>& OwnPlayerTroopData() const { return ownPlayerTroopData_; }
    void SetOwnPlayerTroopData(std::shared_ptr<WorldTroop> troop) { ownPlayerTroopData_ = std::move(troop); }

    // The config id of the city whose screens are shown: the one set explicitly, else that of the
    // world object curShowCityID, else curShowCityID itself when Table_City has it as a key, else 0.
    std::int32_t curShowCityCfgID() const;
    void SetCurShowCityCfgID(std::int32_t cfgId) { curShowCityCfgID_ = cfgId; }

    // --- operations ---
    // New empty world-object sets, the feature stores initialised in order, no logout notice.
    void Init();

    // The localised text of the code's Table_Tips row as a floating tip; no row, no tip.
    void ShowTipError(std::int32_t code);
    void ShowTipByLocal(std::string_view key);
    void ShowTipNoLocal(const std::string& text);
    void ShowTip_ItemNotEnough(std::int32_t itemCfgId);

    // Float_value of the Table_Const row with that Key; 0 (and a log line) without one.
    float GetConst(std::string_view key) const;
    // Dev of the Table_Switch row with that Key; false (and a log line) without one.
    bool GetSwitch(std::string_view key) const;

    // The reaction to a lost or changed network (DisConnect, ReachabilityChanged).
    void Reconnect();
    void DoPause() {}
    void DoResume() { Reconnect(); }

    void EnterArena();
    void FirstEnterArena();

    // Ids of the pick-ups within `radius` of `position` (inclusive), in registry order.
    std::vector<std::int64_t> GetPickUpItemsInRange(const engine::Vector3& position, float radius) const;
    // Every player troop on the map redraws itself.
    void RefreshAllTroop();

    // --- seams ---
    // The initialiser Init runs for a store; none leaves the store out.
    void SetStoreInit(Store store, std::function<void()> init);
    // The body of a world-map notice handler (one of WorldMapNoticeCodes); without one the notice
    // is ignored.
    void SetNoticeHandler(std::int32_t code, NoticeHandler handler);
    // The body of the world-command handler (ExecuteCommand).
    void SetCommandHandler(CommandHandler handler) { commandHandler_ = std::move(handler); }
    Hooks& hooks() { return hooks_; }

    // The world-map notice codes, in the order their handlers are registered.
    static const std::vector<std::int32_t>& WorldMapNoticeCodes();

private:
    void RegisterHandlers();
    void UnregisterHandlers();
    void OnNotice(std::int32_t code, const MessagePtr& message);
    // The server's parameters are text: each is put into the row's format once (never read again
    // as a format), escaped after any look-up so that it carries no markup, and the result is cut
    // at 4 KiB.
    void OnTipsNtf(const MessagePtr& message);
    void OnGmNtf(const MessagePtr& message);
    void OnMail(const MessagePtr& message);
    void OnLogoutNtf(const MessagePtr& message);
    void OnExecuteCommand(const std::string& command, const platform::ObjectPtr& a, const platform::ObjectPtr& b);
    void OnApplicationPause(bool paused);
    void ReopenLogin();
    void StartArenaTrip(bool closeInCity);

    std::shared_ptr<WorldTroop> ownPlayerTroopData_;
    std::int32_t curShowCityCfgID_ = 0;
    std::array<std::function<void()>, static_cast<std::size_t>(Store::Count)> storeInits_;
    std::unordered_map<std::int32_t, NoticeHandler> noticeHandlers_;
    CommandHandler commandHandler_;
    Hooks hooks_;
};

}  // namespace app

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "features/heroes/UIHeroInfo.h"

namespace google::protobuf {
class Message;
}
namespace engine {
class GameObject;
}
namespace msg::structs {
class HeroInfo;
class ItemInfo;
class SoldierInfo;
}  // namespace msg::structs
namespace msg::city {
class RecruitSoldierInfo;
}
namespace ExcelToProtobuf {
class Hero;
class Soldier;
}  // namespace ExcelToProtobuf

namespace features::heroes {

// The store of the player's heroes, troops and soldiers, as the server pushes them: the troop list
// (1310), the own troop's counts (5005), the hero list (1301), one changed hero (1302) and one
// troop's details (1312). Each handler updates the fields and then publishes its game events, on
// which open screens redraw. It also keeps what several screens share (the chosen hero, the shown
// troop, the level-up snapshots) and answers their questions about heroes, troops and soldiers.
//
// Main thread only. Made on first use, dropped whole by StateRegistry::ResetAll; a handler that is
// running when the store is dropped finishes on the old store, which goes when the handler returns.
// The records are the received messages, shared and never edited; a screen that replaces a hero
// stores a new record under its key. Fields are public: screens read and write them directly.
class TroopInstance : public std::enable_shared_from_this<TroopInstance> {
public:
    using HeroPtr = std::shared_ptr<const msg::structs::HeroInfo>;
    using SoldierPtr = std::shared_ptr<const msg::structs::SoldierInfo>;
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    // What the store reads of the item store, which lives above it. The defaults: nothing held.
    struct Hooks {
        // Held count of an item config id (the sum over the bag's stacks).
        std::function<std::int32_t(std::int64_t itemCfgId)> itemCount;
        // Walks the bag (unworn equipment included) in its order until the visitor returns false.
        std::function<void(const std::function<bool(const msg::structs::ItemInfo&)>& visit)> bagItems;
    };

    // Property ids of a hero's props that the level-up comparison reads.
    static constexpr std::int32_t kFourProps[] = {2003, 2004, 2005, 2006};
    static constexpr std::int32_t kFirstEquipSlot = 21;
    static constexpr std::int32_t kLastEquipSlot = 26;
    static constexpr std::int32_t kHeroLevelTaskType = 4102;
    static constexpr std::int64_t kMinRecoverTimeMs = 60000;
    static constexpr const char* kLevelUpScreen = "UIHeroLevelUp";
    static constexpr const char* kRecoverTipKey = "tips_troop_soldier_revcover";

    static TroopInstance& Instance();
    // Fills the boot's per-frame hook, the global state's store initialiser and its hero-name and
    // main-troop hooks with this store. Called once at start-up.
    static void InstallHooks();

    TroopInstance();
    ~TroopInstance();
    TroopInstance(const TroopInstance&) = delete;
    TroopInstance& operator=(const TroopInstance&) = delete;

    // --- troops (TroopListNtf) ---
    std::int64_t MainTroopID = 0;
    std::vector<std::int64_t> ListSubTroopID;
    // The most extra troops kept from the server's list; the rest are dropped with one log line.
    static constexpr std::size_t kMaxExtTroops = 15;

    // --- heroes (HeroListNtf, HeroNtf); DicHeroAll iterates in insertion order ---
    tsl::ordered_map<std::int32_t, HeroPtr> DicHeroAll;
    HeroPtr MainHero;
    std::unordered_map<std::int32_t, HeroPtr> viceHeros;
    std::vector<std::int64_t> ListViceHero;

    // --- the shown troop (ShowTroopIndex, TroopDetailInfoNtf) ---
    std::int32_t showTroopIndex = 0;
    std::int64_t ShowTroopID = 0;
    HeroPtr ShowMainHero;
    std::vector<HeroPtr> ShowListSubHero;
    std::int64_t ShowTroopSoldierNow = 0;
    std::int64_t ShowTroopSoldierMax = 0;
    std::int64_t troopTotalPower = 0;
    std::int64_t troopHeroPower = 0;
    std::map<std::int32_t, std::int64_t> soldierPower;
    tsl::ordered_map<std::int32_t, SoldierPtr> DicTroopSoldier;
    tsl::ordered_map<std::int32_t, std::vector<SoldierPtr>> DicTypeInfos;
    SoldierPtr curSelectSoldierInfo;

    // --- the own troop's soldiers (MyPowerNtf, Update) ---
    std::int32_t SoldierNowCount = 0;
    std::int32_t SoldierMaxCount = 0;
    std::int32_t SoldierInjuresCount = 0;
    std::int32_t Basic_Injures = 0;
    std::int64_t SoldierRecoverTime = 0;  // milliseconds
    float time0 = 0.0f;
    std::int64_t Power = 0;

    // --- level-up snapshots, made with the store and overwritten by every snapshot ---
    std::shared_ptr<UIHeroInfo> HeroInfoBefore = std::make_shared<UIHeroInfo>();
    std::shared_ptr<UIHeroInfo> HeroInfoAfter = std::make_shared<UIHeroInfo>();

    // --- state the screens share ---
    std::int32_t HeroAllChoose = 0;
    bool UIHeroMainBanBtn = false;
    // The star-up request awaiting its answer (the HeroNtf that changes that hero's stars): its hero
    // and the hero's record when it went; 0 when none. Cleared by that answer or a lost connection,
    // so one request is in flight at a time, whatever screen is open.
    std::int32_t StarUpPendingHero = 0;
    HeroPtr StarUpPendingRecord;
    void ClearStarUpPending();
    std::int32_t showTaskId = 0;
    std::vector<std::int32_t> ListNewHero;
    tsl::ordered_map<std::int32_t, HeroPtr> DicRecrultHero;
    std::int32_t LucyValue = 0;
    tsl::ordered_map<std::int32_t, HeroPtr> SortHeroAll;
    bool openToopsDetails = false;
    bool Troop_HeroList_ShowOrHide = false;
    bool UIHeroOrderIsMain = false;
    std::int32_t HeroOrderIndex = 0;
    std::int64_t MainHeroOrder = 0;
    std::vector<std::int64_t> ListViceHeroOrder;
    std::int32_t TroopSoldierChoose = 0;
    tsl::ordered_map<std::int32_t, std::shared_ptr<const msg::city::RecruitSoldierInfo>> DicRecruitSoldierInfo;
    std::vector<std::int32_t> ListRecruitSoldierChoose;
    std::int32_t RecruitSoldierChoose = 0;
    std::pair<std::int32_t, std::int32_t> Tem_SolderCount{0, 0};

    // --- operations ---
    // Shows the main troop (index 1, not recomputed) and subscribes the five handlers, in the order
    // 1310, 5005, 1301, 1302, 1312; a second call adds none.
    void Init();
    // The recovery countdown, once per frame with the frame's time.
    void Update();
    std::int32_t ShowTroopIndex() const { return showTroopIndex; }
    // 1 the main troop, n >= 2 the extra troop n - 2; recomputes the shown troop and its heroes.
    void SetShowTroopIndex(std::int32_t index);
    // Snapshots the hero held under HeroAllChoose (nothing when none is held).
    void SaveHeroInfoBefore();
    // Snapshots `hero` and opens the level-up pop-up when it differs from the "before" snapshot of
    // the same hero; a "before" snapshot of another hero opens nothing.
    void SaveHeroInfoAfter(const msg::structs::HeroInfo& hero);
    // Chiefs first, then idle heroes before serving ones, then higher quality; refills MainHero and
    // ListViceHero.
    void DicHeroAll_Sort();

    // --- hero presentation (an absent config row gives the empty text or no row) ---
    const ExcelToProtobuf::Hero* GetHeroData(const msg::structs::HeroInfo& h) const;
    std::string GetHeroIcon(const msg::structs::HeroInfo& h) const;   // sprite name
    std::string GetHeroCard(const msg::structs::HeroInfo& h) const;   // sprite name
    std::string GetHeroImage(const msg::structs::HeroInfo& h) const;  // sprite name
    std::string GetHeroName(const msg::structs::HeroInfo& h) const;
    std::string GetHeroFirstName(const msg::structs::HeroInfo& h) const;
    std::string GetHeroNameByCfgID(std::int32_t cfgId) const;
    std::string GetHeroClassIcon(const msg::structs::HeroInfo& h) const;  // sprite name
    std::string GetHeroClassName(const msg::structs::HeroInfo& h) const;
    std::string GetHeroSoldierName(const msg::structs::HeroInfo& h) const;
    // Fills a hero cell: "Mask/mImg", "mCountRoot/mItemCount", "mItemText1", "mItemText2"; missing
    // children are left alone.
    void SetHeroItemData(const std::shared_ptr<engine::GameObject>& cell, const msg::structs::HeroInfo& h) const;

    // --- hero level and experience ---
    std::int32_t HeroUpgradeNeedExp(std::int32_t level) const;
    std::int32_t HeroMaxLevel() const;
    std::int32_t HeroLevelLimit() const;
    std::int32_t HeroUpgradeMaxNeedExp(std::int32_t level) const;
    std::int32_t GetHeroLevelByAddExp(const msg::structs::HeroInfo& h, std::int32_t addExp) const;
    std::int32_t HeroLevelUnlockNeed(std::int32_t heroLevel) const;
    std::vector<std::shared_ptr<msg::structs::ItemInfo>> HeroUpgradeNeedItem(const msg::structs::HeroInfo& h) const;

    // --- unlocks and limits by the player's level (0 when the level has no row) ---
    std::int32_t GetUnlockTroopCount() const;
    std::int32_t GetUnlockSubHeroCount() const;
    std::int32_t GetViceHeroCount() const { return GetUnlockSubHeroCount(); }
    // 0 when no row reaches the index.
    std::int32_t GetViceHeroNeed(std::int32_t index) const;
    std::int32_t GetViceTroopNeed(std::int32_t index) const;
    bool CheckViceHeroUnlock(std::int32_t index) const;
    std::int32_t HeroEquipLevelLimit() const;
    std::int32_t SoldierLevelLimit() const;

    // --- stars ---
    std::int32_t GetHeroStarMax(const msg::structs::HeroInfo& h) const;
    std::int32_t GetHeroStarStage(const msg::structs::HeroInfo& h, std::int32_t star) const;
    bool IsHeroStarMax(const msg::structs::HeroInfo& h) const;
    // One item: the hero's star item and the next step's Cost; empty when the hero has no row or
    // the next step has none.
    std::vector<std::shared_ptr<msg::structs::ItemInfo>> GetHeroStarNextNeed(const msg::structs::HeroInfo& h) const;
    bool IsHeroCanStarUp(const msg::structs::HeroInfo& h) const;

    // --- troops ---
    std::int32_t GetTroopByHero(const msg::structs::HeroInfo& h) const;
    std::pair<std::int32_t, std::int32_t> GetSoldierCount() const { return {SoldierNowCount, SoldierMaxCount}; }

    // --- equipment ---
    // The first worn item whose equipInfo.position is the slot; null when none.
    static const msg::structs::ItemInfo* EquipAt(const msg::structs::HeroInfo& h, std::int32_t slot);
    // The first held hero wearing an item of that uid; null when nobody wears it.
    const msg::structs::HeroInfo* WearerOf(std::int64_t itemUid) const;
    bool IsHeroEquipBetter(const msg::structs::HeroInfo& h, std::int32_t slot) const;
    bool IsHeroEquipBetterAll(const msg::structs::HeroInfo& h) const;
    float GetHeroEquipPowerByPosition(std::int32_t slot) const;

    // --- soldiers ---
    std::string GetIcon(std::int32_t soldierCfgId) const;      // sprite name
    std::string GetTypeIcon(std::int32_t soldierCfgId) const;  // sprite name
    // Sorts the type's list best first (higher Level, then higher Id) and returns its first row.
    const ExcelToProtobuf::Soldier* GetMaxLevelSoldier(std::int32_t soldierType);
    std::int64_t GetSoldierPowerByType(std::int32_t soldierType) const;
    std::int64_t GetSoldierPowerAll() const;

    Hooks& hooks() { return hooks_; }

private:
    void OnTroopListNtf(const MessagePtr& message);
    void OnMyPowerNtf(const MessagePtr& message);
    void OnHeroListNtf(const MessagePtr& message);
    void OnHeroNtf(const MessagePtr& message);
    void OnTroopDetailInfoNtf(const MessagePtr& message);
    void RefreshHeroData();
    void Snapshot(const msg::structs::HeroInfo& hero, UIHeroInfo& record) const;

    Hooks hooks_;
};

}  // namespace features::heroes

#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cmath>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/arena/ArenaInstance.h"
#include "features/city/CityInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/GetResTip.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "ui/TipList.h"
#include "ui/UITipRoot.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CityData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/render/FogOfWar.h"

namespace client {
using namespace tourkit;

namespace {

// The troop of another kingdom that the server's map notices walk beside the player's troop.
constexpr std::int64_t kRival = 20077;
constexpr std::int64_t kCapital = 1001;
constexpr std::int32_t kGrain = 1001002;   // the bag holds two before the notices' stack of three
constexpr std::int32_t kAirdropCity = 2002;

template <class T>
std::shared_ptr<T> MapObject(std::int64_t id) {
    const auto& objects = app::GameInstance::Instance().allWorldObjDics;
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
}

// An active text below the object that holds `part` (or, `whole`, reads just that).
bool TextBelow(const engine::GameObject& root, const std::string& part, bool whole = false) {
    if (!root.activeInHierarchy()) return false;
    if (auto text = root.GetComponent<engine::Text>()) {
        if (whole ? text->text() == part : text->text().find(part) != std::string::npos) return true;
    }
    const auto& t = root.transform();
    if (!t) return false;
    for (int i = 0; i < t->childCount(); ++i) {
        auto child = t->GetChild(i);
        if (child && child->gameObject() && TextBelow(*child->gameObject(), part, whole)) return true;
    }
    return false;
}

bool HudShows(const std::string& whole) {
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    return engine::Alive(hud) && TextBelow(*hud, whole, true);
}

// The legion tip of a text key whose {0} is a member's name: what it says after the name.
std::string LegionTipTail(std::string_view key) {
    const std::string text = Local(key);
    const auto at = text.find("{0}");
    return at == std::string::npos ? text : text.substr(at + 3);
}

// The tip list keeps a line holding `part`.
bool TipListHolds(const std::string& part) {
    auto list = ui::TipList::instance();
    if (!list) return false;
    return std::any_of(list->list_ga.begin(), list->list_ga.end(), [&part](const std::shared_ptr<engine::GameObject>& line) {
        return engine::Alive(line) && TextBelow(*line, part);
    });
}

// A gain tip of the HUD showed the amount since the last press.
bool GainTipShown(const std::string& count) {
    return TipSeen(kGainTips, [&count](const std::string& shown) { return shown == count; });
}

bool AirdropTipOpen() {
    auto hud = world::hud::OuterCity::Instance();
    return hud && engine::Alive(hud->mAirdropTip) && hud->mAirdropTip->activeInHierarchy();
}

// The cells of the fog that lie clear.
std::size_t ClearFogCells() {
    auto module = world::WorldMapModule::Current();
    if (!module || !module->fow || !module->fow->fogMaskTex) return 0;
    const auto data = module->fow->fogMaskTex->GetRawTextureData();
    return static_cast<std::size_t>(std::count(data.begin(), data.end(), std::uint8_t{255}));
}

std::string CityName(std::int32_t city) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(city);
    return row ? app::TableManager::Instance().GetLocalString(row->name()) : std::string();
}

}  // namespace

// The GM console's item command with the server's word for the notices in its first slot: the
// console sends it as a player types it, and the server pushes the notices that the word names.
// The console stays open while they are checked (the pop-ups they bring lie over its close button
// until they go); the group closes it at its end.
void Tour::PushGmNotices(const std::string& word, std::function<bool()> brings) {
    PushPress("UIMain", "mGM", "UIGM");
    steps_.push_back(Make(Kind::Type, "UIGM", "mParameter1"));
    steps_.back().what = word;
    PushPress("UIGM", "mSendBtn", "");
    steps_.back().brings = std::move(brings);
    steps_.back().what = "the server's " + word;
}

// Right after the map battle: what the server pushes while a player stands on the map.
void Tour::BuildNoticeSteps() {
    PushGmNotices("mapnotices", [] { return MapObject<world::PlayerTroopData>(kRival) != nullptr; });
    // The passing tips first, while they show.
    PushWait("the battle's gain tips: 120 hero and 80 soldier experience", [] { return GainTipShown("120") && GainTipShown("80"); });
    PushWait("the broadcast of the rival's victory on the banner and in the tip list",
             [] { return TipShows({"Rival lord"}) && TipListHolds("Rival lord"); });
    PushWait("the toast of result 120", [] { return TipShows({"Code:120 - "}); });
    PushWait("the family's power rise", [] {
        return TipSeen(kPowerPanel, [](const std::string& shown) { return shown.find("1000") != std::string::npos; });
    });
    // The unlock pop-up takes a tap once it has come in; its icon then flies to the family button.
    PushWait("the family button's unlock pop-up", [] {
        auto root = ui::UITipRoot::instance();
        return root && engine::Alive(root->BtnUnlockTip) && root->BtnUnlockTip->activeInHierarchy();
    });
    PushPress("UITipRoot", "mBtnUnlockTip(Clone)", "");  // the pop-up is a copy of its template
    steps_.back().ready = [] {
        auto root = ui::UITipRoot::instance();
        return root && root->BtnUnlockTipIsCanClose;
    };
    steps_.back().brings = [] { return ShownWhole("UIMain", "mFamilyBtn"); };
    steps_.back().what = "the family button after its unlock";
    PushWait("the airdrop tip naming its city, with the mini map's airdrop button hidden", [] {
        auto hud = world::hud::OuterCity::Instance();
        const auto& list = features::CityInstance::Instance().AirdropCityList;
        return AirdropTipOpen() && hud->mAirdropText && hud->mAirdropText->text().find(CityName(kAirdropCity)) != std::string::npos &&
               list.size() == 1 && list.front() == kAirdropCity && hud->mAirdropBtn &&
               hud->mAirdropBtn->transform()->localScale().x == 0.0f;
    });
    PushWait("the rival troop renamed, of level 7, kingdom 103, power 4321 and its NPC action", [] {
        auto rival = MapObject<world::PlayerTroopData>(kRival);
        const auto& actions = app::GameInstance::Instance().DicNpcAction;
        const auto action = actions.find(kRival);
        return rival && rival->name == "Rival lord" && rival->level == 7 && rival->kingdom_id == 103 && rival->nowPower == 4321 &&
               action != actions.end() && action->second == 1001;
    });
    PushWait("the capital hit for 500 and burning", [] {
        auto city = MapObject<world::CityData>(kCapital);
        return city && city->nowDurable == city->maxDurable - 500 && city->burnEndTime == 4102444800000LL;
    });
    PushWait("the grain, coins and energy the server gave", [] {
        auto& items = features::ItemInstance::Instance();
        const auto energy = items.DicRecoverInfo.find(msg::enums::energy);
        return items.GetItemCount(kGrain) == 5 && items.GetCoin() == 100500 && energy != items.DicRecoverInfo.end() && energy->second &&
               energy->second->nowvalue() == 40;
    });
    // Walked toward x 470 and stopped short at 460.
    PushWait("the rival troop stopped where the server stopped it", [] {
        auto rival = MapObject<world::PlayerTroopData>(kRival);
        if (!rival || !engine::Alive(rival->gameObject)) return false;
        const auto at = rival->gameObject->transform()->position();
        return std::fabs(at.x - 460.0f) < 1.0f && std::fabs(at.z - 1610.0f) < 1.0f;
    });
    PushClose("UIGM");
    PushWait("the HUD's energy at 40 of 100", [] { return HudShows("40/100"); });
    // The airdrop tip's trace button closes it and flies the troop to its city.
    BuildAirdropTraceSteps();
}

// Once the kingdom is joined: the kingdom's and the legion's notices, and the rival leaving.
void Tour::BuildKingdomPushSteps() {
    PushGmNotices("kingdomnotices", [] { return MapObject<app::WorldObject>(kRival) == nullptr; });
    // The fog as it lies before the cities' owners come.
    steps_.back().ready = [this] {
        noticeFogBefore_ = ClearFogCells();
        return true;
    };
    PushWait("the kingdom's cities clear of fog", [this] {
        auto& cities = features::CityInstance::Instance();
        return cities.GetCityOwner(2001) == 102 && cities.GetCityOwner(kAirdropCity) == 102 && ClearFogCells() > noticeFogBefore_;
    });
    PushWait("the grain stack gone", [] { return features::ItemInstance::Instance().GetItemCount(kGrain) == 2; });
    PushWait("the kingdom, its enemy and the player's influence", [] {
        auto& kingdom = features::KingdomInstance::Instance();
        const auto* legion = kingdom.NowShowLegionInfo ? &kingdom.NowShowLegionInfo->simpleinfo() : nullptr;
        return kingdom.PlayerKingdomId == 102 && kingdom.ListKingdomEnemy == std::vector<std::int32_t>{101} &&
               kingdom.PlayerInfluence == 35 && (!legion || std::fabs(legion->point() - 0.7f) < 1e-4f) &&
               kingdom.AddPointNeedCost == 60;
    });
    PushWait("the tip of the scout accepting the invitation", [] { return TipShows({"Scout", LegionTipTail("tips_legion_member_accepted")}); });
    PushWait("the tip of the scout joining the legion", [] { return TipShows({LegionTipTail("tips_legion_member_joined")}); });
    PushWait("the tip of the scout leaving the legion", [] { return TipShows({"Scout", LegionTipTail("tips_legion_member_left")}); });
    PushClose("UIGM");
}

// The tour's last steps: the server ends the login. The notice's tip shows and the dropped
// connection that follows brings no reconnect screen: the player stays signed out.
void Tour::BuildLogoutSteps() {
    PushGmNotices("logout", [] { return app::GameInstance::Instance().keepKickOff; });
    PushWait("the arena's first reward marked as taken", [] {
        const auto& taken = features::ArenaInstance::Instance().arenaCfgIds;
        return std::find(taken.begin(), taken.end(), 100101) != taken.end();
    });
    PushWait("the tip of the legion dissolved", [] { return TipShows({Local("tips_legion_dissolved")}); });
    PushWait("the logout tip", [] { return TipShows({"Recive Logout command, Code:108"}); });
    PushWait("the connection closed with no reconnect screen", [] {
        return !app::NetworkManager::Instance().CheckNetworkState() && !IsOpen("UIReconnect") && WorldMapLoaded();
    });
    steps_.back().seen = [] {
        auto module = world::WorldMapModule::Current();
        return std::string("connection ") + (app::NetworkManager::Instance().CheckNetworkState() ? "open" : "closed") +
               ", reconnect screen " + (IsOpen("UIReconnect") ? "open" : "closed") + ", map status " +
               (module ? std::to_string(module->mapStatus) : std::string("none")) + ", UIMain " + (IsOpen("UIMain") ? "open" : "closed");
    };
    PushClose("UIGM");
}

}  // namespace client

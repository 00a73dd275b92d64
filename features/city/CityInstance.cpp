/*
 * Keeps what the client knows of cities: owners, visited cities, airdrop cities and the revive
 * city. Server notices registered in Init fill these fields, and the visit, teleport and region
 * queries read them, with the City table as the fallback for owners. The notice for entering or
 * leaving a city also steers screens, choosing between arena lobby, city screen and first arena
 * fight. The single instance is made on first use and dropped through the state registry, and
 * InstallHooks links it to the game and player stores.
 */
#include "features/city/CityInstance.h"

#include <algorithm>
#include <string>

#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using Action = core::MyEventAction<CityInstance::MessagePtr>;
using ExcelToProtobuf::Table_City;

// The slot is a shared_ptr because handlers are bound through shared_from_this, which needs a
// shared owner.
std::shared_ptr<CityInstance>& Slot() {
    static std::shared_ptr<CityInstance> slot;
    return slot;
}

// Opens the screen by name and gives it no data once shown; `then` runs after its OnShow.
void OpenScreen(const char* name, std::function<void(const std::shared_ptr<engine::GameObject>&)> then = nullptr) {
    app::UIManager::Instance().ShowUIAsync(name, [then](const std::shared_ptr<engine::GameObject>& go) {
        // The screen is shown asynchronously, so the object may be missing or destroyed by the
        // time this runs.
        if (!engine::Alive(go)) return;
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(app::UIComponent::NoData());
        // Checked again because the screen's own OnShow may have destroyed it.
        if (then && engine::Alive(go)) then(go);
    });
}

}  // namespace

// Both hooks start as functions that do nothing, so they can be called before anyone sets them; an
// empty std::function would throw.
CityInstance::Hooks::Hooks()
    : changeRegion([] {}), arenaGiftPage([](const std::shared_ptr<engine::GameObject>&) {}) {}

CityInstance& CityInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new CityInstance());
        // The reset drops the store with all it learned; the next Instance() call builds an empty
        // one and registers its reset again.
        platform::StateRegistry::Register("features.CityInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void CityInstance::Init() {
    auto& network = app::NetworkManager::Instance();
    const auto self = shared_from_this();
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Map_AirDropCityNtf, Action::Bind<&CityInstance::OnAirDropCityNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Map_VisitCityListNtf,
                                      Action::Bind<&CityInstance::OnVisitCityListNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Map_CityOwnerNtf, Action::Bind<&CityInstance::OnCityOwnerNtf>(self));
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_City_EnterOrLeaveCityNtf,
                                      Action::Bind<&CityInstance::OnEnterOrLeaveCityNtf>(self));
}

// A known owner wins; otherwise the table's starting kingdom is used and remembered. A city
// without a row gives 0 and is not remembered, so it is looked up again next time.
std::int64_t CityInstance::GetCityOwner(std::int32_t cityCfgId) {
    const auto found = DicCityOwner.find(cityCfgId);
    if (found != DicCityOwner.end()) return found->second;
    const auto* row = app::TableRows::Find<Table_City>(cityCfgId);
    if (row == nullptr) return 0;
    // The entry also makes the city visible to GetAllRegionIDInKingdom, which walks this map and
    // not the table.
    DicCityOwner.emplace(cityCfgId, static_cast<std::int64_t>(row->kingdom()));
    return row->kingdom();
}

// Covers just the cities whose owner has been announced or asked for. Cities of type 0 or 1 are
// left out, and a region appears once per matching city, so it can repeat.
std::vector<std::int32_t> CityInstance::GetAllRegionIDInKingdom(std::int64_t kingdomId) const {
    std::vector<std::int32_t> regions;
    for (const auto& [cityId, owner] : DicCityOwner) {
        if (owner != kingdomId) continue;
        // A city the table does not know is skipped (logged once) rather than failing every kingdom.
        const auto* row = app::TableRows::Find<Table_City>(cityId);
        if (row == nullptr || row->type() < 2) continue;
        regions.push_back(row->region());
    }
    return regions;
}

bool CityInstance::IsCanVisit(std::int32_t cityCfgId) {
    const std::int64_t kingdom = KingdomInstance::Instance().PlayerKingdomId;
    // A player without a kingdom may visit any city, and the revive city is open to everyone
    // whoever owns it.
    if (kingdom == 0 || cityCfgId == ReviveCityID) return true;
    return GetCityOwner(cityCfgId) == kingdom;
}

// The revive city passes before either switch counts. With kingdom 3 and the country limit on, a
// city owned by 5 is refused even if visited; a city of kingdom 3 still has to be in the visited
// list when that switch is on. Kingdom 0 skips the country test.
bool CityInstance::IsCanTransmit(std::int32_t cityCfgId) {
    auto& game = app::GameInstance::Instance();
    const bool countryLimit = game.GetSwitch("teleport_country_limit");
    const bool visitedOnly = game.GetSwitch("visit_city_teleport");
    if (cityCfgId == ReviveCityID) return true;
    const std::int64_t kingdom = KingdomInstance::Instance().PlayerKingdomId;
    if (kingdom != 0 && countryLimit && GetCityOwner(cityCfgId) != kingdom) return false;
    if (visitedOnly) return IsVisited(cityCfgId);
    return true;
}

bool CityInstance::IsVisited(std::int32_t cityCfgId) const {
    return std::find(VisitCityList.begin(), VisitCityList.end(), cityCfgId) != VisitCityList.end();
}

void CityInstance::OnAirDropCityNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::map::AirDropCityNtf>(message);
    if (!ntf) return;
    // Each notice carries the full list, so the old one is emptied first; the event goes out after
    // the refill, so listeners read the new cities.
    AirdropCityList.clear();
    AirdropCityList.insert(AirdropCityList.end(), ntf->citys().begin(), ntf->citys().end());
    core::EventManager::Instance().Publish(core::AirdropNtf);
}

void CityInstance::OnVisitCityListNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::map::VisitCityListNtf>(message);
    if (!ntf) return;
    // Replaces the list outright: a city absent from the newest notice no longer counts as
    // visited.
    VisitCityList = std::vector<std::int32_t>(ntf->citys().begin(), ntf->citys().end());
}

// Unlike the two list notices, this one merges: cities it does not name keep their owner.
void CityInstance::OnCityOwnerNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::map::CityOwnerNtf>(message);
    if (!ntf) return;
    for (const auto& owner : ntf->cityowners()) {
        // Skipping unknown cities keeps ids without a table row out of DicCityOwner, while the
        // rest of the notice still applies.
        if (!app::TableRows::Find<Table_City>(owner.citycfgid())) {
            engine::Debug::LogRepeated(engine::LogType::Warning, "CityOwnerNtf.unknownCity",
                                       "CityOwnerNtf: city " + std::to_string(owner.citycfgid()) + " has no City row");
            continue;
        }
        DicCityOwner[owner.citycfgid()] = owner.kingdomid();
    }
    // Runs once after the whole loop, and just when the world map module is there to redraw.
    if (app::MapManager::Exists() && app::MapManager::Instance().WorldMapModule()) hooks_.changeRegion();
}

// Opens the lobby, plays a short scale tween on it and calls the gift page hook when the tween
// ends. Store and lobby are held weakly, so if either is gone by then nothing happens.
void CityInstance::ReturnToLobbyGiftPage() {
    const auto self = weak_from_this();
    OpenScreen(kArenaLobby, [self](const std::shared_ptr<engine::GameObject>& lobby) {
        auto tween = engine::TweenEngine::ScaleX(lobby->transform(), 1.0f, 0.15f);
        std::weak_ptr<engine::GameObject> weakLobby = lobby;
        if (tween) {
            tween->OnComplete([self, weakLobby] {
                const auto store = self.lock();
                const auto go = weakLobby.lock();
                if (store && engine::Alive(go)) store->hooks_.arenaGiftPage(go);
            });
        }
    });
}

// Picks screens when the notice is about the player's main troop, or when there is no main troop
// yet, and then tells the troop's world object which city it is in. The two arena branches that
// return end the handling before that last step.
void CityInstance::OnEnterOrLeaveCityNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::city::EnterOrLeaveCityNtf>(message);
    if (!ntf) return;
    // Holds the store for the length of the handler, even if a call below leads to the slot being
    // reset.
    const auto keep = shared_from_this();
    auto& game = app::GameInstance::Instance();
    const std::int64_t mainTroop = game.hooks().mainTroopId();
    if (mainTroop == 0) {
        OpenScreen(kArenaLobby);
    } else if (ntf->troopid() == mainTroop) {
        auto& arena = ArenaInstance::Instance();
        // Level and stage both below 2 count as the first arena not yet passed: they are set to 1
        // and 1 and the fight starts. Level 1 with stage 2 falls through to the next test.
        if (arena.ArenaLevel() < 2 && arena.ArenaStage() < 2) {
            arena.SetArenaLevel(1);
            arena.SetArenaStage(1);
            game.FirstEnterArena();
            return;
        }
        if (arena.ArenaLevel() == 1 && arena.ArenaStage() == 2 && game.PassFirstArena) {
            // The flag is cleared before the lobby opens, so the next notice does not lead to the
            // gift page again.
            game.PassFirstArena = false;
            ReturnToLobbyGiftPage();
            return;
        }
        // A city id of 0 means the troop is outside any city, so the city screen is closed if it
        // is open.
        if (ntf->cityid() != 0) {
            // Set before the screen opens, so the current city is already known when its OnShow
            // runs.
            game.SetCurShowCityCfgID(ntf->cityid());
            OpenScreen(kInCity);
        } else if (app::UIManager::Instance().FindOpen(kInCity)) {
            app::UIManager::Instance().CloseUI(kInCity);
        }
        if (game.PassNormalArena) {
            game.PassNormalArena = false;
            OpenScreen(kArenaLobby);
        } else {
            ui::UIKitHooks::Current().nextCheckBtnState();
        }
    }
    const auto found = game.allWorldObjDics.find(ntf->troopid());
    if (found == game.allWorldObjDics.end()) return;
    if (auto troop = std::dynamic_pointer_cast<app::WorldTroop>(found->second)) {
        // Other players' troops come through here too, but objects that are not player troops are
        // left alone.
        if (troop->type == msg::enums::playerTroop) troop->InCityChange(ntf->cityid());
    }
}

void CityInstance::InstallHooks() {
    auto& game = app::GameInstance::Instance();
    // The callbacks here capture nothing and ask for Instance() when called, so they reach the new
    // store after a reset and not the dropped one.
    game.SetStoreInit(app::GameInstance::Store::CityInstance, [] { Instance().Init(); });
    // The airdrop tip rewrites the list in place, as the airdrop notice does.
    game.hooks().airdropCities = [](const std::vector<std::int32_t>& cities) {
        auto& list = Instance().AirdropCityList;
        list.assign(cities.begin(), cities.end());
    };
    app::PlayerInfoInstance::Instance().hooks().reviveCity = [](std::int32_t cityId) { Instance().ReviveCityID = cityId; };
}

}  // namespace features

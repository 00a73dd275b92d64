#include "client/Tour.h"

#include "client/TourKit.h"

#include <cmath>

#include "app/state/GameInstance.h"
#include "features/city/CityInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "world/hud/HUDGoto.h"
#include "world/hud/OuterCity.h"
#include "world/hud/UIInCity.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace client {
using namespace tourkit;

namespace {

constexpr const char* kTraceButton = "Root/mOuterCity/mAirdropTip/mTraceBtn";
// The airdrop city the server names, and where Table_City stands it.
constexpr std::int32_t kAirdropCity = 2002;
constexpr float kAirdropX = 1500.0f, kAirdropZ = 1380.0f;

bool AirdropTipOpen() {
    auto hud = world::hud::OuterCity::Instance();
    return hud && engine::Alive(hud->mAirdropTip) && hud->mAirdropTip->activeInHierarchy();
}

bool TeleportBarShown() {
    auto hud = world::hud::OuterCity::Instance();
    return hud && engine::Alive(hud->mFlying) && hud->mFlying->activeInHierarchy();
}

bool OwnTroopAt(float x, float z) {
    auto own = world::WorldObjects::Own();
    if (!own || !engine::Alive(own->gameObject)) return false;
    const auto at = own->gameObject->transform()->position();
    return std::fabs(at.x - x) < 3.0f && std::fabs(at.z - z) < 3.0f;
}

// The goto panel's two teleport buttons folded into it: shrunk away and taking no taps.
bool GotoFolded() {
    auto panel = OnScreen<world::hud::HUDGoto>("UIMain");
    if (!panel || panel->showBtn || !panel->mGotoBirth || !panel->mGotoMainCity) return false;
    for (const auto& button : {panel->mGotoBirth, panel->mGotoMainCity}) {
        if (button->IsInteractable() || button->transform()->localScale().x > 0.001f || Moving(*button->gameObject())) return false;
    }
    return true;
}

// What the leave's release leaves on the map: the cities and the own troop, out on the map.
bool OnlyCitiesAndOwnTroop() {
    auto own = world::WorldObjects::Own();
    if (!own || !own->isShowing || own->InCityId != 0 || world::hud::UIInCity::inst()) return false;
    const auto& game = app::GameInstance::Instance();
    if (!game.toDestroyWorldObjList.empty()) return false;
    for (const auto& [id, object] : game.allWorldObjDics) {
        if (object && id != own->id && object->type != msg::enums::citySprite) return false;
    }
    return true;
}

}  // namespace

// While the server's airdrop tip shows: its trace button closes it at once and fills the teleport
// bar, whose end flies the troop to the airdrop city the tip names.
void Tour::BuildAirdropTraceSteps() {
    PushPress("UIMain", kTraceButton, "");
    steps_.back().ready = [] {
        auto hud = world::hud::OuterCity::Instance();
        return AirdropTipOpen() && hud->mAirdropTip->transform()->localScale().x >= 0.999f &&
               features::CityInstance::Instance().AirdropCityList == std::vector<std::int32_t>{kAirdropCity};
    };
    steps_.back().label = "the airdrop tip's trace button";
    steps_.back().brings = [] { return !AirdropTipOpen() && TeleportBarShown(); };
    steps_.back().what = "the tip closed and the teleport bar filling";
    PushWait("the troop flown to the airdrop city, the bar gone", [] { return !TeleportBarShown() && OwnTroopAt(kAirdropX, kAirdropZ); });
    // The server may still be pausing between the map's notices when the flight asks for the city,
    // while the frames that lag behind the clock catch up.
    steps_.back().wait = 60 * kFramesPerSecond;
}

// At the capital, before its visit: the goto panel's fold button folds its two teleport buttons
// away again, and the HUD's leave button asks to leave the city. The server answers that the troop
// is out; the map lets go of every object but the cities and the own troop, which the next
// entry into the map brings back.
void Tour::BuildHudLeaveSteps() {
    PushPress("UIMain", "mGotoBtn", "");
    steps_.back().label = "the goto panel's fold button";
    steps_.back().brings = [] { return GotoFolded(); };
    steps_.back().what = "the teleport buttons folded away";
    PushPress("UIMain", "mLeaveBtn", "");
    steps_.back().label = "the HUD's leave button";
    steps_.back().brings = [] { return OnlyCitiesAndOwnTroop(); };
    steps_.back().what = "only the cities and the own troop left on the map";
}

}  // namespace client

#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <cmath>

#include "app/state/GameInstance.h"
#include "features/city/CityInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/UITaskList.h"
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
// The revive city the tour's player signs in with, which no Table_City row holds.
constexpr std::int32_t kUnknownReviveCity = 1;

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

// The task list's detail pane shows the captive task: its name, and the capture line with its
// progress, none of the one troop taken yet.
constexpr std::int32_t kCaptiveTask = 22;
bool CaptiveTaskShown() {
    auto list = OnScreen<features::tasks::UITaskList>(features::tasks::UITaskList::kName);
    if (!list || !list->mTitleRgiht || list->mTitleRgiht->text() != Local("npc_task_name_22")) return false;
    const std::string capture = Local("ui_task_list_txt_capture");
    const std::string head = capture.substr(0, capture.find("{0}"));
    for (const auto& line : list->list_ga) {
        if (!engine::Alive(line) || !line->activeInHierarchy()) continue;
        auto need = line->transform()->Find("mTaskNeedText1");
        auto progress = line->transform()->Find("mTaskNeedText2");
        auto needText = need ? need->gameObject()->GetComponent<engine::Text>() : nullptr;
        auto progressText = progress ? progress->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (needText && progressText && needText->text().starts_with(head) && progressText->text() == "(0/1)") return true;
    }
    return false;
}

}  // namespace

// While the server's airdrop tip shows: its trace button closes it at once and fills the teleport
// bar, whose end flies the troop to the airdrop city the tip names. Then the goto panel unfolded,
// its revive-city teleport refused, and the panel folded again.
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
    // From there the goto panel's revive-city button: the player's revive city is one the map does
    // not hold, and the server refuses the teleport with its tip; the troop stays where it is.
    PushPress("UIMain", "mGotoBtn", "");
    steps_.back().label = "the goto panel's fold button";
    steps_.back().brings = [] { return ShownWhole("UIMain", "mGotoBirth") && ShownWhole("UIMain", "mGotoMainCity"); };
    steps_.back().what = "the two teleport buttons unfolded";
    PushPress("UIMain", "mGotoBirth", "");
    steps_.back().brings = [] {
        return TipShown("Code:3 - " + Local("tips_illegal_data")) && OwnTroopAt(kAirdropX, kAirdropZ) &&
               features::CityInstance::Instance().ReviveCityID == kUnknownReviveCity;
    };
    steps_.back().what = "the refusal's tip, the troop still at the airdrop city";
    PushGotoFold();
}

void Tour::PushGotoFold() {
    PushPress("UIMain", "mGotoBtn", "");
    steps_.back().label = "the goto panel's fold button";
    steps_.back().brings = [] { return GotoFolded(); };
    steps_.back().what = "the teleport buttons folded away";
}

// At the capital, before its visit: the goto panel's fold button folds its two teleport buttons
// away again, and the HUD's leave button asks to leave the city. The server answers that the troop
// is out; the map lets go of every object but the cities and the own troop, which the next
// entry into the map brings back.
void Tour::BuildHudLeaveSteps() {
    PushGotoFold();
    PushPress("UIMain", "mLeaveBtn", "");
    steps_.back().label = "the HUD's leave button";
    steps_.back().brings = [] { return OnlyCitiesAndOwnTroop(); };
    steps_.back().what = "only the cities and the own troop left on the map";
}

// The task list opened from the family screen, with the captive task another NPC gave under way
// (the reconnect's sign-in lists it): chosen first, its capture line shown; its trace button asks
// where the troop to capture is, and the screen stays open on it.
void Tour::BuildTaskTraceSteps() {
    PushPress("UITaskList", "mDeliveryBtn", "");
    steps_.back().ready = [] { return CaptiveTaskShown(); };
    steps_.back().label = "the task list's trace button on the captive task";
    steps_.back().brings = [] {
        const auto& traced = features::TaskInstance::Instance().NowTrackTaskInfo;
        return traced && traced->npctaskid() == kCaptiveTask && traced->targetposx() == 800.0f && traced->targetposz() == 900.0f &&
               IsOpen(features::tasks::UITaskList::kName) && CaptiveTaskShown();
    };
    steps_.back().what = "the traced task with its target's place, the list still open on it";
}

}  // namespace client

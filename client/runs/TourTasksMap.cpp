#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "arena/screens/ArenaGiftItem.h"
#include "features/arena/ArenaInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/GetResTip.h"
#include "features/kingdom/ui/KingdomTerritoryNode.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/BtnGuideRoot.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/UIGuide_Dialogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UITipRoot.h"
#include "world/hud/GotoRoot.h"
#include "world/hud/OuterCity.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardPanel.h"
#include "world/screens/UIHudMap.h"
#include "platform/engine/Screen.h"

namespace client {
using namespace tourkit;

namespace {

constexpr const char* kPanelButton = "Root/mOuterCity/mHUDChapterTask/mType2/mButton";
constexpr const char* kCardButton = "Root/mOuterCity/mMapRandomRewardPanel/mMapRandomReward/mButton";
// The arena button of the HUD's feature bar, where the arena task's button guide points.
constexpr const char* kGuideArenaButton = "Root/mOuterCity/mOuterCityBtnList/mRightTop/Grid/mArenaBtn";
constexpr const char* kTerritoryRows = "Root/Right/mKingdomTerritoryPage/mKingdomTerritoryScrollView/Viewport/Content";
// The capital of the kingdom the tour joins, where the goto of its visit task leads.
constexpr std::int64_t kCapital = 2001;
// The road's pick-up (taken by another first) and the tour's own soldier pick-up beside it.
constexpr std::int64_t kLostPickUp = 40001;
constexpr std::int64_t kSoldierPickUp = 40002;
constexpr int kNpcTask = 21;
// The second chapter's arena task and its reward, a recruit ticket.
constexpr std::int32_t kArenaTask = 10201;
constexpr std::int32_t kArenaTaskReward = 1043001;
constexpr std::int32_t kNpcTaskItem = 1001001;  // the first item task 21 asks for

std::shared_ptr<features::tasks::UIGuide_Dialogue> Dialogue() {
    auto go = app::UIManager::Instance().FindOpen(features::tasks::UIGuide_Dialogue::kName);
    return engine::Alive(go) ? go->GetComponent<features::tasks::UIGuide_Dialogue>() : nullptr;
}

// The dialogue shows the first line of the group, reading `text`, its reveal over.
bool DialogueReads(std::int32_t group, const std::string& text) {
    auto dialogue = Dialogue();
    return dialogue && dialogue->NowDialog && dialogue->NowDialog->group() == group && dialogue->NowDialog->order() == 1 &&
           dialogue->IsShowDescFinish && dialogue->mText && dialogue->mText->text() == text;
}

// The HUD chapter panel shows the task, still under way (a tap leads to it rather than claims it).
bool PanelLeadsTo(std::int32_t task) {
    auto panel = features::tasks::HUDChapterTask::inst().lock();
    if (!panel || !panel->ShowTask || panel->ShowTask->id() != task || panel->CanGet) return false;
    // Its lights sweep through it without end: the panel counts as still once it has grown and rests.
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    auto button = engine::Alive(hud) ? FindButtonAt(*hud, kPanelButton) : nullptr;
    return button && panel->transform()->localScale().x >= 0.999f && AtRest(*button, *hud);
}

// The HUD chapter panel as a player reads it: the task shown, its action's label, the title's first
// line, whether the chest shows, and whether it offers a claim.
struct PanelView {
    std::int32_t task = 0;
    std::string action, title;
    bool chest = false, canGet = false;
};
std::optional<PanelView> ChapterPanel() {
    auto panel = features::tasks::HUDChapterTask::inst().lock();
    if (!panel || !engine::Alive(panel->gameObject()) || !panel->ShowTask || !panel->mChapterTaskText || !panel->mChapterTaskTitle) {
        return std::nullopt;
    }
    PanelView view;
    view.task = panel->ShowTask->id();
    // A hidden label names nothing.
    if (panel->mChapterTaskText->gameObject()->activeInHierarchy()) view.action = panel->mChapterTaskText->text();
    const std::string& title = panel->mChapterTaskTitle->text();
    view.title = title.substr(0, title.find('\n'));
    const auto chest = panel->transform()->Find("mType2/mButton/Chest");
    view.chest = chest && chest->gameObject()->activeInHierarchy() && chest->localScale().x > 0.5f;
    view.canGet = panel->CanGet;
    return view;
}

// The HUD's reward strip lists the item by its name.
bool StripShows(std::int32_t item) {
    auto hud = world::hud::OuterCity::Instance();
    auto strip = hud ? hud->mGetResTip : nullptr;
    if (!strip) return false;
    const std::string name = features::ItemInstance::Instance().GetItemName(item);
    for (const auto& tip : strip->ListTip) {
        if (!engine::Alive(tip) || !tip->activeInHierarchy()) continue;
        for (const auto& text : tip->GetComponentsInChildren<engine::Text>()) {
            if (text && text->text().find(name) != std::string::npos) return true;
        }
    }
    return false;
}

// The locator on the troop points the way with a distance ("1234km").
bool LocatorPointsTo(std::int64_t target) {
    auto hud = world::hud::OuterCity::Instance();
    auto locator = hud ? hud->mGotoLocator : nullptr;
    if (!locator || !engine::Alive(locator->gameObject()) || !locator->mLocatorText) return false;
    const std::string& distance = locator->mLocatorText->text();
    return features::GotoInstance::Instance().TargetSpriteId_Show == target && locator->transform()->localScale().x >= 0.999f &&
           distance.size() > 2 && distance.compare(distance.size() - 2, 2, "km") == 0;
}

// The button guide's hand stands on the button at `path` below the open screen.
bool HandOn(const char* screen, const char* path) {
    auto guide = features::tasks::BtnGuideRoot::instance().lock();
    auto holder = app::UIManager::Instance().FindOpen(screen);
    if (!guide || !engine::Alive(holder) || !guide->mHandPoint0) return false;
    auto button = FindButtonAt(*holder, path);
    const auto& go = guide->gameObject();
    return button && guide->TargetBtn == button && go && go->activeInHierarchy() && guide->mHandPoint0->transform()->localScale().x >= 0.999f;
}

// The hand on the button and its ring at its widest around it (three times its size at the end of
// a nudge), where it covers the button and its neighbours: a tap that lands now must still press it.
bool RingWidestOn(const char* screen, const char* path) {
    if (!HandOn(screen, path)) return false;
    const auto guide = features::tasks::BtnGuideRoot::instance().lock();
    return guide && guide->mCircleLight && guide->mCircleLight->transform()->localScale().x >= 2.9f;
}

std::string TipOfCode(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

// The territory rows as the player sees them: each header's two texts, and whether its cities show.
struct TerritoryRow {
    std::string title, count;
    bool headerShown = false, citiesShown = false;
};
std::vector<TerritoryRow> TerritoryRows() {
    std::vector<TerritoryRow> rows;
    auto screen = app::UIManager::Instance().FindOpen("UICountryMain");
    auto content = engine::Alive(screen) ? screen->transform()->Find(kTerritoryRows) : nullptr;
    if (!content || !content->gameObject()->activeInHierarchy()) return rows;
    for (int i = 0; i < content->childCount(); ++i) {
        auto child = content->GetChild(i);
        auto go = child ? child->gameObject() : nullptr;
        auto node = go ? go->GetComponent<features::kingdom::KingdomTerritoryNode>() : nullptr;
        if (!node || !go->activeSelf()) continue;
        TerritoryRow row;
        row.headerShown = node->mGrade && node->mGrade->activeInHierarchy();
        if (node->mGradeTitle) row.title = node->mGradeTitle->text();
        if (node->mGradeText) row.count = node->mGradeText->text();
        row.citiesShown = node->mNodes && node->mNodes->activeInHierarchy() && !node->slots.empty() && node->slots[0] &&
                          node->slots[0]->activeInHierarchy();
        rows.push_back(std::move(row));
    }
    return rows;
}

// Where the full map's city pop-up stands: 0 slid in, 1 slid out to the right, -1 between or gone.
int MapPopAt() {
    auto map = OnScreen<world::UIHudMap>(world::UIHudMap::kName);
    if (!map || !map->mMapPopPage || Moving(*map->mMapPopPage->gameObject())) return -1;
    const float x = map->mMapPopPage->anchoredPosition().x;
    if (x == 0.0f) return 0;
    if (x == static_cast<float>(engine::Screen::width())) return 1;
    return -1;
}

}  // namespace

// The HUD chapter panel's goto of the first chapter's visit task: the server answers with the
// capital of the kingdom joined, and the locator on the troop points there with the distance. The
// teleport of the capital's visit then brings the troop to it.
void Tour::BuildChapterGotoSteps() {
    PushPress("UIMain", kPanelButton, "");
    steps_.back().ready = [] { return PanelLeadsTo(10102); };
    steps_.back().brings = [] { return LocatorPointsTo(kCapital); };
    steps_.back().what = "the locator pointing to the capital";
}

// The kingdom screen's territory tab: the cities of the kingdom by type, the capital's type
// unfolded and the other folded to its header; the capital's fold button folds it.
void Tour::BuildTerritorySteps() {
    PushPress("UICountryMain", "mTerritoryBtn", "");
    steps_.back().brings = [] {
        const auto rows = TerritoryRows();
        return rows.size() == 2 && rows[0].headerShown && rows[0].title == "Rank 5" && rows[0].count == "Member:1" &&
               rows[0].citiesShown && rows[1].headerShown && rows[1].title == "Rank 4" && rows[1].count == "Member:1" &&
               !rows[1].citiesShown && ShownWhole("UICountryMain", std::string(kTerritoryRows) + "/KingdomTerritoryNode(Clone)/mTerritoryGrade/mCollapseBtn");
    };
    steps_.back().what = "the territory rows of the capital (unfolded) and of the border town (folded)";
    PushPress("UICountryMain", std::string(kTerritoryRows) + "/KingdomTerritoryNode(Clone)/mTerritoryGrade/mCollapseBtn", "");
    steps_.back().brings = [] {
        const auto rows = TerritoryRows();
        return rows.size() == 2 && rows[0].headerShown && !rows[0].citiesShown;
    };
    steps_.back().what = "the capital's row folded";
}

void Tour::BuildSameKindTaskSteps() {
    // Beside the acceptance the offer's line lets the player ask what the NPC needs (20) and about
    // the item of the bringing task under way (12: NPC 12's task 23). Asked what it needs, the NPC
    // answers that a task of its kind is under way for another (6002), and offers its task again.
    PushPress("UIGuide_Dialogue", "20", "");
    steps_.back().ready = [] { return ShownWhole("UIGuide_Dialogue", "20") && ShownWhole("UIGuide_Dialogue", "12"); };
    steps_.back().brings = [] {
        return DialogueReads(6002, Local("dialog_npc_task_busy_other")) && ShownWhole("UIGuide_Dialogue", "11");
    };
    steps_.back().what = "the answer that a task of its kind is under way, with the offer again";
}

// After the duel and the NPC troop's accepted task: the duel's fireball checked; the task handed in
// at the same NPC (the bag holds what it asks for), its closing line and its rewards; the two
// pick-ups beside it, one taken by another before its piece reaches the troop (the refusal's tip),
// the other a soldier, taken; and the full map's city pop-up opened and closed.
void Tour::BuildTaskMapArenaActions() {
    // The duel before it threw a fireball from its fire button.
    PushWait("the duel's fireball", [this] { return arenaRun_.fireballs() > 0; });
    // The talk again: the greeting, then the offer line whose choices now hold the hand-in (19).
    PushPress("UIMain", "mFightBtn", "UIGuide_Dialogue");
    steps_.back().ready = [this] { return WalkUpToNpc(); };
    steps_.back().label = "the HUD's talk button, the task under way";
    PushPress("UIGuide_Dialogue", "Root/mButton", "");
    steps_.back().ready = [] {
        auto dialogue = Dialogue();
        return dialogue && dialogue->IsShowDescFinish;
    };
    steps_.back().brings = [] { return ShownWhole("UIGuide_Dialogue", "19") && ShownWhole("UIGuide_Dialogue", "12"); };
    steps_.back().what = "the hand-in choice";
    // Asked about the task's item first: the first city that shows it (1002 shows wheat), and the
    // hand-in offered after.
    PushPress("UIGuide_Dialogue", "12", "");
    steps_.back().brings = [] {
        const std::string line = app::CompositeFormat::Format(
            Local("dialog_npc_item_city"), {features::ItemInstance::Instance().GetItemName(kNpcTaskItem), Local("city_name_1002")});
        return DialogueReads(4001, line) && ShownWhole("UIGuide_Dialogue", "19");
    };
    steps_.back().what = "the city that shows the task's item, and the hand-in";
    PushPress("UIGuide_Dialogue", "19", "");
    steps_.back().brings = [] {
        auto dialogue = Dialogue();
        return dialogue && dialogue->TaskIsFinsh && dialogue->NowDialog && dialogue->NowDialog->group() == 5001;
    };
    steps_.back().what = "the hand-in's closing line";
    // Its end shows the task's rewards and closes the talk.
    PushPress("UIGuide_Dialogue", "Root/mButton", "UIReward");
    steps_.back().ready = [] {
        auto dialogue = Dialogue();
        return dialogue && dialogue->IsShowDescFinish;
    };
    PushWait("the talk to close on the rewards", [] {
        const auto* list = features::TaskInstance::Instance().PlayerDelegationTaskListInfo().get();
        return !IsOpen("UIGuide_Dialogue") && list && list->runningtasks_size() == 0 && list->finishtasks_size() == 1 &&
               list->finishtasks(0).npctaskid() == kNpcTask;
    });
    PushClose("UIReward");

    // The road's chest: its card, its piece flying to the troop, and the server's refusal (another
    // took it first), whose tip shows as the card goes.
    PushPress("UIMain", kCardButton, "");
    steps_.back().ready = [this] { return WalkUpToPickUp(kLostPickUp); };
    steps_.back().label = "the pick-up card of the road's chest";
    steps_.back().brings = [] {
        auto hud = world::hud::OuterCity::Instance();
        return hud && !hud->ListPickUpItemFlying.empty();
    };
    steps_.back().what = "the chest's piece flying to the troop";
    PushWait("the refusal's tip with the card gone", [] {
        auto hud = world::hud::OuterCity::Instance();
        auto card = hud && hud->mMapRandomRewardPanel ? hud->mMapRandomRewardPanel->mMapRandomReward : nullptr;
        return TipShown(TipOfCode("tips_pickup_item_not_exist")) && card && !card->gameObject()->activeSelf();
    });
    PushWait("the refused chest to leave the map", [] { return !world::WorldObjects::Get(kLostPickUp); });
    // The soldier beside it: taken, its gain shown in the HUD's reward strip.
    PushPress("UIMain", kCardButton, "");
    steps_.back().ready = [this] { return WalkUpToPickUp(kSoldierPickUp); };
    steps_.back().label = "the pick-up card of the soldier";
    steps_.back().brings = [] {
        auto hud = world::hud::OuterCity::Instance();
        auto strip = hud ? hud->mGetResTip : nullptr;
        return strip && strip->NowGetResFormType == features::GetResFormType::MapReward && !strip->ListTip.empty() &&
               !world::WorldObjects::Get(kSoldierPickUp);
    };
    steps_.back().what = "the soldier's gain in the reward strip";

    // The full map: the capital's point brings its pop-up, whose close button slides it away.
    PushPress("UIMain", "mMiniMapBtn", "UIHudMap");
    PushPress("UIHudMap", "2001", "");
    steps_.back().brings = [] { return MapPopAt() == 0 && ShownWhole("UIHudMap", "mMapPopCloseBtn"); };
    steps_.back().what = "the capital's pop-up";
    PushPress("UIHudMap", "mMapPopCloseBtn", "");
    steps_.back().brings = [] { return MapPopAt() == 1; };
    steps_.back().what = "the pop-up slid away";
    PushClose("UIHudMap");
}

// The second chapter's arena task, led to by the button guide: its hand on the HUD's arena button,
// then on the lobby's start button. The lobby's reward page claims the first rank's reward.
void Tour::BuildChapterGuideSteps() {
    PushPress("UIMain", kPanelButton, "");
    steps_.back().ready = [] { return PanelLeadsTo(10201); };
    steps_.back().brings = [] { return HandOn("UIMain", kGuideArenaButton); };
    steps_.back().what = "the guide's hand on the arena button";
    // Tapped as the ring stands at its widest over it, not before the ring's first nudge.
    PushPress("UIMain", kGuideArenaButton, "UIArenaMain");
    steps_.back().ready = [] { return RingWidestOn("UIMain", kGuideArenaButton); };
    PushWait("the guide's hand on the lobby's start button", [] { return HandOn("UIArenaMain", "Root/mGameArenaPage/Right/mStartBtn"); });
    PushPress("UIArenaMain", "Root/mGameArenaPage/mLevelGift", "");
    steps_.back().brings = [] {
        return ShownWhole("UIArenaMain", "Root/mGiftArenaPage/mArenaGiftScrollView/Viewport/Content/1/mArenaLevelItemNode/mBtnGet");
    };
    steps_.back().what = "the reward list on the first rank";
    PushPress("UIArenaMain", "Root/mGiftArenaPage/mArenaGiftScrollView/Viewport/Content/1/mArenaLevelItemNode/mBtnGet", "UIReward");
    PushWait("the first rank's reward claimed", [] {
        const auto& claimed = features::ArenaInstance::Instance().arenaCfgIds;
        return std::find(claimed.begin(), claimed.end(), 100101) != claimed.end();
    });
    PushClose("UIReward");
    // A tap on the next rank's reward row (the row after the first) selects it: its frame lit, no other.
    auto picked = std::make_shared<std::int32_t>(0);
    PushPress("UIArenaMain", "mArenaLevelItemNode", "");
    steps_.back().label = "UIArenaMain/mArenaLevelItemNode of the next rank";
    steps_.back().find = [picked]() -> std::shared_ptr<engine::Selectable> {
        auto lobby = app::UIManager::Instance().FindOpen("UIArenaMain");
        if (!engine::Alive(lobby)) return nullptr;
        std::shared_ptr<arena::screens::ArenaGiftItem> next;
        for (const auto& row : lobby->GetComponentsInChildren<arena::screens::ArenaGiftItem>()) {
            if (!row || row->Index <= 1 || row->_arena.id() == 0 || !row->gameObject()->activeInHierarchy() || !row->mArenaLevelItemNode ||
                !row->mArenaLevelItemNode->IsInteractable())
                continue;
            if (!next || row->Index < next->Index) next = row;
        }
        *picked = next ? next->Index : 0;
        return next ? next->mArenaLevelItemNode : nullptr;
    };
    steps_.back().brings = [picked] {
        auto lobby = app::UIManager::Instance().FindOpen("UIArenaMain");
        if (!engine::Alive(lobby) || *picked == 0 || features::ArenaInstance::Instance().ArenaRewardLevelShow != *picked) return false;
        bool lit = false;
        for (const auto& row : lobby->GetComponentsInChildren<arena::screens::ArenaGiftItem>()) {
            if (!row || !row->gameObject()->activeInHierarchy() || !row->mSelectedBG) continue;
            const bool shown = row->mSelectedBG->gameObject()->activeInHierarchy();
            if (shown != (row->Index == *picked)) return false;
            lit = lit || shown;
        }
        return lit;
    };
    steps_.back().what = "the next rank's row selected";
    PushClose("UIArenaMain");
    BuildChapterPanelTitleSteps();

    // The first rank's reward finished the arena task: the panel offers its claim (the chest, the
    // claim label), a tap claims it, the reward comes to the bag and the HUD's reward strip, and the
    // chapter, all claimed, shows complete.
    PushWait("the chapter panel offering the arena task's claim", [this] {
        const auto view = ChapterPanel();
        if (!view || view->task != kArenaTask || !view->canGet || !view->chest || view->action != Local("ui_btn_chapter_01")) return false;
        std::fprintf(out_, "tour: the chapter panel shows task %d finished, its claim offered (\"%s\")\n", kArenaTask, view->action.c_str());
        return true;
    });
    auto tickets = std::make_shared<std::int32_t>(0);
    PushPress("UIMain", kPanelButton, "");
    steps_.back().label = "the chapter panel's claim";
    steps_.back().ready = [tickets] {
        *tickets = features::ItemInstance::Instance().GetItemCount(kArenaTaskReward);
        const auto view = ChapterPanel();
        return view && view->canGet;
    };
    steps_.back().brings = [this, tickets] {
        const auto view = ChapterPanel();
        const auto& claimed = features::ChapterTaskInstance::Instance().FinishTasks;
        const auto task = claimed.find(kArenaTask);
        if (!view || task == claimed.end() || !task->second || view->canGet || view->chest || view->title != Local("ui_chapter_bar_txt_01") ||
            !view->action.empty() ||
            features::ItemInstance::Instance().GetItemCount(kArenaTaskReward) != *tickets + 1 || !StripShows(kArenaTaskReward)) {
            return false;
        }
        std::fprintf(out_, "tour: the chapter panel's claim of task %d answered: \"%s\" without an action label, one %s in the bag and the reward strip\n",
                     kArenaTask, view->title.c_str(), features::ItemInstance::Instance().GetItemName(kArenaTaskReward).c_str());
        return true;
    };
    steps_.back().what = "the task claimed, its reward shown and the chapter complete";
}

bool Tour::WalkUpToPickUp(std::int64_t id) {
    auto hud = world::hud::OuterCity::Instance();
    auto own = world::WorldObjects::Own();
    auto target = world::WorldObjects::Get(id);
    if (!hud || !own || !engine::Alive(own->gameObject) || !target || !engine::Alive(target->gameObject)) return false;
    const auto& hit = app::GameInstance::Instance().curHitObjData;
    if (hud->NowRightBtnType() == world::hud::RightBtnType::PickUp && hit && hit->id == id) {
        if (pickStick_) {
            MapRun::ReleaseStick();
            pickStick_ = false;
            std::fprintf(out_, "tour: stick released beside pick-up %lld\n", static_cast<long long>(id));
        }
        // Its card pops open once the troop stands by it.
        return ShownWhole("UIMain", kCardButton);
    }
    if (pickStick_) return false;
    if (!MapRun::PushStickToward(target->gameObject->transform()->position())) return false;
    pickStick_ = true;
    std::fprintf(out_, "tour: stick toward pick-up %lld\n", static_cast<long long>(id));
    return false;
}

}  // namespace client

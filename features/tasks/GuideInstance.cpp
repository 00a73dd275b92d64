/*
 * Runs the new player guide: it works out the current step from the stored progress, opens and
 * finishes steps, and shows them as hand, title, dialogue or button hints. Progress lives in
 * guideNowMap (the latest step of each group and stage) and guideFinishMap (the stage finished in
 * each group), while guideCfgMap lists the steps of each stage. Nearly every query starts from
 * GetNewPlayerNowGuideId, so finishing a step changes all their answers at once. In the arena, a
 * step ends when its tip flag is set and its event is then published, which leads to
 * FinishArenaStep. Drawing goes through hooks that do nothing until they are filled, except for
 * the object search.
 */
#include "features/tasks/GuideInstance.h"

#include "features/arena/ArenaInstance.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using Action = core::MyEventAction<GuideInstance::MessagePtr>;
using ExcelToProtobuf::Guide;
using ExcelToProtobuf::Table_Guide;

// Only this group counts for the current step; progress of other groups is stored but does not
// move the new player guide.
constexpr std::int32_t kNewPlayerGroup = 1;
constexpr std::int32_t kTitleTalk = 2;
constexpr std::int32_t kDialogueTalk = 1;

std::shared_ptr<GuideInstance>& Slot() {
    static std::shared_ptr<GuideInstance> slot;
    return slot;
}

// An (x, y) offset list: a missing second value is 0.
engine::Vector2 Pair(const google::protobuf::RepeatedField<float>& values) {
    // An empty list gives (0, 0), and {3} gives (3, 0).
    return {values.empty() ? 0.0f : values.Get(0), values.size() < 2 ? 0.0f : values.Get(1)};
}

// Offsets are scaled by kHandOffsetScale and move x and y only; z stays that of the control.
engine::Vector3 Moved(const engine::Vector3& p, const google::protobuf::RepeatedField<float>& offset) {
    if (offset.empty()) return p;
    const engine::Vector2 d = Pair(offset);
    return {p.x + d.x * GuideInstance::kHandOffsetScale, p.y + d.y * GuideInstance::kHandOffsetScale, p.z};
}

}  // namespace

// Each hook gets a callable default, because calling an empty std::function would throw.
GuideInstance::Hooks::Hooks()
    : showGuide([](const GoPtr&) {}),
      showBlack([](const GoPtr&, bool) {}),
      doMask([](const GoPtr&, std::int32_t) {}),
      btnGuidePos([](const GoPtr&, std::int32_t) { return engine::Vector3{}; }),
      moveHand([](const GoPtr&, float, const engine::Vector3&, const engine::Vector3&, float, float) {}),
      moveCircle([](const GoPtr&, const engine::Vector2&, float, float) {}),
      showTitle([](const GoPtr&, const std::string&, float, const engine::Vector3&, const engine::Vector2&, bool) {}),
      dialogueLess([](const GoPtr&, std::int32_t, std::function<void()>) {}),
      readyToGoto([] { return false; }),
      clearReadyToGoto([] {}),
      showBtnGuide([](const std::vector<std::int32_t>&) {}),
      findObject([](const std::string& path) { return engine::GameObject::Find(path); }) {}

GuideInstance& GuideInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new GuideInstance());
        platform::StateRegistry::Register("features.GuideInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void GuideInstance::Init() {
    // Runs at each entry of the login scene: rebuilt, not appended to.
    guideCfgMap.clear();
    if (const auto table = app::TableRows::TryGet<Table_Guide>()) {
        for (std::size_t i = 0; i < table.Count(); ++i) {
            const Guide& row = table.RowAt(i);
            // Ids are appended in table order. OpenGuide takes the front as the stage's first step
            // and FinishGuide the back as its last, so the row order of the table matters.
            guideCfgMap[{row.group(), row.stage()}].push_back(table.KeyAt(i));
        }
    }
    // Registered after the map is built, because OnGuideNtf looks up the last step of each stage
    // in it.
    app::NetworkManager::Instance().RegisterReceivePBCallBack(msg::MsgCode::Msg_Player_GuideNtf,
                                                              Action::Bind<&GuideInstance::OnGuideNtf>(shared_from_this()));
    auto& bus = core::EventManager::Instance();
    const auto self = shared_from_this();
    using Step = core::MyEventAction<>;
    bus.Subscribe(core::GuideArenaPlayerPosSet, Step::Bind<&GuideInstance::GuideArenaPlayerPosSet>(self));
    bus.Subscribe(core::GuideArenaWallSet, Step::Bind<&GuideInstance::GuideArenaPlayerWallSet>(self));
    bus.Subscribe(core::GuideArenaCloseWallSet, Step::Bind<&GuideInstance::GuideArenaPlayerCloseWallSet>(self));
    bus.Subscribe(core::GuideArenaTimeSet, Step::Bind<&GuideInstance::GuideArenaTimeOpenSet>(self));
    bus.Subscribe(core::GuideArenaReduceRangeSet, Step::Bind<&GuideInstance::GuideArenaReduceRangeOpenSet>(self));
    bus.Subscribe(core::GuideArenaPlayerTalkSet, Step::Bind<&GuideInstance::GuideArenaNewPlayerTalkSet>(self));
    bus.Subscribe(core::GuideArenaCreateSoldierSet, Step::Bind<&GuideInstance::GuideArenaNewPlayerSoldierSet>(self));
    bus.Subscribe(core::GuideArenaCreateEnemySet, Step::Bind<&GuideInstance::GuideArenaNewPlayerEnemySet>(self));
    bus.Subscribe(core::GuideArenaShowComSet, Step::Bind<&GuideInstance::GuideArenaShowComSet>(self));
}

// The returned pointer shares ownership of the table, so callbacks can keep a row even if the
// table is replaced while a screen loads.
GuideInstance::RowPtr GuideInstance::Row(std::int32_t id) {
    const auto table = app::TableRows::TryGet<Table_Guide>();
    const Guide* row = table ? table.Find(id) : nullptr;
    return row == nullptr ? nullptr : RowPtr(table.Shared(), row);
}

void GuideInstance::OnGuideNtf(const MessagePtr& message) {
    const auto ntf = std::dynamic_pointer_cast<msg::player::GuideNtf>(message);
    if (!ntf) return;
    for (const auto& [group, stage] : ntf->data()) {
        // emplace keeps a stage already recorded for the group, so a notice does not overwrite
        // progress made in this session.
        guideFinishMap.emplace(group, stage);
        const GuideCfgKey key{group, stage};
        const auto list = guideCfgMap.find(key);
        if (guideNowMap.count(key) == 0 && list != guideCfgMap.end() && !list->second.empty()) {
            // The last step of the finished stage is entered as finished, which lets
            // GetNewPlayerNowGuideId continue from its next_guide.
            guideNowMap.emplace(key, GuideStatus{list->second.back(), true});
        }
    }
}

// Returns 0 when there is no step: the guide is closed, the chain has ended or a row is missing.
std::int32_t GuideInstance::GetNewPlayerNowGuideId() const {
    if (closeFlag) return 0;
    // With no progress at all the guide starts at the step named in the constants table, stored
    // there as a float.
    if (guideNowMap.empty()) {
        const auto* first = app::TableRows::Find<ExcelToProtobuf::Table_Const>(kFirstStepConst);
        return first == nullptr ? 0 : platform::Numeric::TruncateToInt32(first->float_value());
    }
    const GuideStatus* latest = nullptr;
    std::int32_t latestStage = 0;
    // The highest stage wins whatever order the map has: with entries for stages 1 and 3, stage 3
    // decides.
    for (const auto& [key, status] : guideNowMap) {
        if (key.group != kNewPlayerGroup || key.stage < 1) continue;
        if (latest == nullptr || key.stage > latestStage) {
            latest = &status;
            latestStage = key.stage;
        }
    }
    if (latest == nullptr) return 0;
    // An open step is itself the current one; a finished step hands over to its successor.
    if (!latest->isFinish) return latest->cfgId;
    const auto row = Row(latest->cfgId);
    return row ? row->next_guide() : 0;
}

bool GuideInstance::DoNewPlayerGuide() {
    const std::int32_t id = GetNewPlayerNowGuideId();
    // The id is tested first, so a guide without a current step never reaches OpenGuide.
    return id >= 1 && OpenGuide(id);
}

// Opens a step only if it may follow what is stored, and returns true only when this call opened
// it. A second call for the same open step gives false, which keeps callers from starting it
// twice.
bool GuideInstance::OpenGuide(std::int32_t guideId) {
    const auto row = Row(guideId);
    if (!row) return false;
    const GuideCfgKey key{row->group(), row->stage()};
    const auto finished = guideFinishMap.find(key.group);
    // A stored stage covers all the earlier ones: with stage 3 finished, steps of stages 1 to 3
    // are refused.
    if (finished != guideFinishMap.end() && finished->second >= key.stage) return false;
    const auto now = guideNowMap.find(key);
    if (now != guideNowMap.end()) {
        const GuideStatus& status = now->second;
        if (!status.isFinish) return false;  // this step or another is open
        // After a finished step only that step itself or its next_guide may open. If 11 is
        // finished and its next_guide is 12, then 12 opens and 13 does not.
        if (status.cfgId != guideId) {
            const auto done = Row(status.cfgId);
            if (!done || done->next_guide() != guideId) return false;
        }
    } else {
        // A stage without any progress can be entered only through its first listed step.
        const auto list = guideCfgMap.find(key);
        if (list == guideCfgMap.end() || list->second.empty() || list->second.front() != guideId) return false;
    }
    guideNowMap[key] = GuideStatus{guideId, false};
    return true;
}

void GuideInstance::FinishGuide(std::int32_t guideId) {
    const auto row = Row(guideId);
    if (!row) return;
    const GuideCfgKey key{row->group(), row->stage()};
    const auto finished = guideFinishMap.find(key.group);
    if (finished != guideFinishMap.end() && finished->second >= key.stage) return;
    const auto now = guideNowMap.find(key);
    // Only the step that OpenGuide recorded for this stage can be finished; any other id is
    // ignored and sends nothing.
    if (now == guideNowMap.end() || now->second.cfgId != guideId) return;
    // Progress is changed before the request goes out, so the next step is current at once without
    // waiting for an answer.
    now->second = GuideStatus{guideId, true};
    const auto list = guideCfgMap.find(key);
    const bool lastStep = list != guideCfgMap.end() && !list->second.empty() && list->second.back() == guideId;
    // The stage counts as finished only with its last step; earlier steps change guideNowMap
    // alone.
    if (lastStep) guideFinishMap[key.group] = key.stage;
    auto req = std::make_shared<msg::player::FinishGuideReq>();
    req->set_group(key.group);
    req->set_stage(key.stage);
    req->set_order(row->order());
    req->set_finishstage(lastStep);
    app::MessageSender::Send(msg::MsgCode::Msg_Player_FinishGuideReq, req);
}

void GuideInstance::FinishGuideAfterDelay() {
    const float delay = GuideDelayTime();
    // Written as a negation so that a NaN delay also finishes at once instead of reaching the
    // timer.
    if (!(delay > 0.0f)) {
        FinishGuide(GetNewPlayerNowGuideId());
        return;
    }
    // The step to finish is the one current when the timer fires.
    std::weak_ptr<GuideInstance> self = weak_from_this();
    app::TimeInstance::Instance().AddTimerCallback(delay, [self] {
        if (auto store = self.lock()) store->FinishGuide(store->GetNewPlayerNowGuideId());
    }, false);
}

// Shared base of the queries below: null when no step is current or its row is missing, and each
// caller chooses its own default for that.
GuideInstance::RowPtr GuideInstance::GetGuideCfg() const {
    const std::int32_t id = GetNewPlayerNowGuideId();
    return id > 0 ? Row(id) : nullptr;
}

float GuideInstance::GuideDelayTime() const {
    const auto row = GetGuideCfg();
    return row ? row->delay() : 0.0f;
}

std::int32_t GuideInstance::GetTalkGroup() const {
    const auto row = GetGuideCfg();
    return row ? row->desc_type() : 0;
}

// A step calls for the overlay if it points at a control or asks for a mask; HandMove tests the
// same condition.
bool GuideInstance::IsHandMove() const {
    const auto row = GetGuideCfg();
    return row && (row->sign_com() >= 1 || row->mask());
}

bool GuideInstance::IsUIControl() const {
    const auto row = GetGuideCfg();
    return row && row->show_com_size() > 0;
}

// Loads a screen and runs the given step on it. The store is held weakly, so a reset during
// loading drops the step instead of running it on a dead store.
void GuideInstance::OpenScreen(const char* name, std::function<void(GuideInstance& self, const GoPtr& go)> shown) {
    std::weak_ptr<GuideInstance> self = weak_from_this();
    app::UIManager::Instance().ShowUIAsync(name, [self, shown](const GoPtr& go) {
        // Both the store and the screen object can be gone by the time loading ends.
        const auto store = self.lock();
        if (store && engine::Alive(go)) shown(*store, go);
    });
}

void GuideInstance::ShowHand(const GoPtr& overlay, const Guide& row, std::int32_t id) {
    hooks_.showGuide(overlay);
    if (!row.black()) hooks_.showBlack(overlay, false);
    hooks_.doMask(overlay, id);
    // A step with only a mask has no control to point at and skips the hand.
    if (row.sign_com() >= 1) {
        const engine::Vector3 p = hooks_.btnGuidePos(overlay, row.sign_com());
        const engine::Vector3 start = Moved(p, row.pos_start());
        // Without a radius the hand travels from start to end; with one it circles around the
        // start point.
        if (row.radius() <= 0.0f) {
            engine::Vector3 end = Moved(p, row.pos_end());
            end.z = start.z;
            // Only kLongWaitControl gets a pause; other controls pass a wait of 0.
            const float wait = row.sign_com() == kLongWaitControl ? kLongWait : 0.0f;
            hooks_.moveHand(overlay, row.sign_angle(), start, end, row.sign_spd(), wait);
        } else {
            hooks_.moveCircle(overlay, engine::Vector2{start.x, start.y}, row.radius(), row.sign_spd());
        }
    }
    GuideJoystickTip = true;
    // The talk that goes with a hand is shown with controlByTalk false.
    if (row.desc_type() > 0) UITalk(row.desc_type(), false);
}

void GuideInstance::HandMove() {
    const std::int32_t id = GetNewPlayerNowGuideId();
    const auto row = id < 1 ? nullptr : Row(id);
    // The row is fetched here instead of calling IsHandMove, because the callback needs this same
    // row and id even if the current step changes while the overlay loads.
    if (!row || !(row->sign_com() >= 1 || row->mask())) return;
    GuideUIMoveTip = true;
    OpenScreen(kOverlay, [row, id](GuideInstance& self, const GoPtr& go) { self.ShowHand(go, *row, id); });
}

// Type 2 shows the step's text as a title on the overlay and type 1 opens a dialogue; other types
// do nothing.
void GuideInstance::UITalk(std::int32_t talkType, bool controlByTalk) {
    if (talkType == kTitleTalk) {
        const std::int32_t id = GetNewPlayerNowGuideId();
        const auto row = Row(id);
        if (!row) return;
        OpenScreen(kOverlay, [row, controlByTalk](GuideInstance& self, const GoPtr& go) {
            auto& h = self.hooks_;
            h.showGuide(go);
            if (!row->black()) h.showBlack(go, false);
            // Without a control the title starts from the zero position, and desc_pos is passed
            // along as the offset.
            const engine::Vector3 position = row->sign_com() >= 1 ? h.btnGuidePos(go, row->sign_com()) : engine::Vector3{};
            h.showTitle(go, row->desc(), row->desc_time(), position, Pair(row->desc_pos()), controlByTalk);
        });
    } else if (talkType == kDialogueTalk) {
        std::weak_ptr<GuideInstance> self = weak_from_this();
        // This path plays dialogue group 1 whatever the step's desc holds; HostDialogueStep reads
        // the group from desc instead.
        ShowDialogue(1, [self] {
            const auto store = self.lock();
            if (!store) return;
            // The flag must be set before publishing: the subscriber leads to FinishArenaStep,
            // which ignores the event while it is false.
            store->GuideSetTalkTip = true;
            core::EventManager::Instance().Publish(core::GuideArenaPlayerTalkSet);
        });
    }
}

void GuideInstance::ShowDialogue(std::int32_t group_id, std::function<void()> callback) {
    const auto dialogs = app::TableRows::TryGet<ExcelToProtobuf::Table_Dialog>();
    if (!dialogs) return;
    // A group without a row of order 1 has no beginning, so no screen is opened and the callback
    // never runs.
    const auto* first = dialogs.FindFirst(
        [group_id](const ExcelToProtobuf::Dialog& row) { return row.group() == group_id && row.order() == 1; });
    if (first == nullptr) return;
    OpenScreen(kDialogue, [group_id, callback](GuideInstance& self, const GoPtr& go) {
        self.hooks_.dialogueLess(go, group_id, callback);
    });
}

void GuideInstance::HostDialogueStep() {
    // The talk type is tested first because DoNewPlayerGuide opens the step, which must not happen
    // for steps of another kind.
    if (GetTalkGroup() != kDialogueTalk || !DoNewPlayerGuide()) return;
    const auto row = GetGuideCfg();
    if (!row) return;
    const std::string& desc = row->desc();
    std::int32_t group = 0;
    // The whole desc has to be a number: "12" gives group 12, while "12a", " 12" and an empty text
    // open no dialogue.
    const auto [end, error] = std::from_chars(desc.data(), desc.data() + desc.size(), group);
    if (error != std::errc() || end != desc.data() + desc.size() || desc.empty()) return;
    std::weak_ptr<GuideInstance> self = weak_from_this();
    ShowDialogue(group, [self] {
        auto store = self.lock();
        if (!store) return;
        store->GuideSetTalkTip = true;
        core::EventManager::Instance().Publish(core::GuideArenaPlayerTalkSet);
        store = self.lock();  // a subscriber may have reset the process state
        // After an undelayed finish the next step is current here and its hand follows directly.
        // IsHandMove comes first so that a step without a hand is not opened by the check.
        if (store && store->IsHandMove() && store->DoNewPlayerGuide()) store->HandMove();
    });
}

void GuideInstance::ShowGuide_Dialogue(const platform::ObjectPtr& obj) {
    OpenScreen(kDialogue, [obj](GuideInstance&, const GoPtr& go) {
        if (auto screen = go->GetComponent<app::UIComponent>()) screen->OnShow(core::BoxedValue::FromObject(obj));
    });
}

// All or nothing: one id without a path row or live object gives nullopt, while an empty id list
// gives an empty vector.
std::optional<std::vector<GuideInstance::GoPtr>> GuideInstance::ShowBtnByPath(const std::vector<std::int32_t>& btn_ids) const {
    std::vector<GoPtr> found;
    found.reserve(btn_ids.size());
    for (const std::int32_t id : btn_ids) {
        const auto* path = app::TableRows::Find<ExcelToProtobuf::Table_Guide_button_path>(id);
        GoPtr go = path == nullptr ? nullptr : hooks_.findObject(path->path());
        if (!engine::Alive(go)) return std::nullopt;
        found.push_back(std::move(go));
    }
    return found;
}

void GuideInstance::DoShowUI() {
    const auto row = GetGuideCfg();
    if (!row) return;
    // All controls are resolved before any is changed, so a missing one leaves the whole set as it
    // was.
    const auto controls = ShowBtnByPath(std::vector<std::int32_t>(row->show_com().begin(), row->show_com().end()));
    if (!controls) return;
    for (const auto& go : *controls) {
        // 2 hides and 1 shows; any other status leaves the controls alone.
        if (row->show_status() == 2) go->SetActive(false);
        else if (row->show_status() == 1) go->SetActive(true);
    }
}

void GuideInstance::ShowGuide_Btn(std::int32_t btn1, std::int32_t btn2, std::int32_t btn3, std::int32_t btn4,
                                  std::int32_t btn5, std::int32_t btn6) {
    if (!hooks_.readyToGoto()) return;
    // Cleared before the guide is shown, so one goto shows at most one button guide.
    hooks_.clearReadyToGoto();
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : {btn1, btn2, btn3, btn4, btn5, btn6}) {
        // Zeros only fill unused places: (2007, 4001, 0, 0, 0, 0) becomes the chain {2007, 4001}.
        if (id != 0) ids.push_back(id);
    }
    hooks_.showBtnGuide(ids);
}

void GuideInstance::InstallHooks() {
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::GuideInstance, [] { Instance().Init(); });
    // With closeFlag set, GetNewPlayerNowGuideId returns 0, so the queries built on it see no
    // step.
    ui::UIKitHooks::Current().closeNewPlayerGuide = [] { Instance().closeFlag = true; };
}

}  // namespace features

namespace features {
namespace {

// A point column: exactly three finite values, else unset (a troop or wall put at a NaN or an
// infinity would leave the arena's physics and the zone's distances without meaning).
std::optional<engine::Vector3> Point(const google::protobuf::RepeatedField<float>& values) {
    if (values.size() != 3) return std::nullopt;
    for (const float v : values) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return engine::Vector3(values.Get(0), values.Get(1), values.Get(2));
}

}  // namespace

std::array<float, 3> GuideInstance::GetPlayerArenaPos() const {
    const auto row = GetGuideCfg();
    const auto p = row ? Point(row->player_pos()) : std::nullopt;
    // No step and an unset or unusable position column both give the origin, which callers cannot
    // tell from a real (0, 0, 0).
    if (!p) return {0.0f, 0.0f, 0.0f};
    return {p->x, p->y, p->z};
}

bool GuideInstance::IsOpenReduceRange() const {
    const auto& arena = ArenaInstance::Instance();
    // The guide has a say only in level 1, stage 1; in any other arena the range may shrink.
    if (arena.ArenaLevel() != 1 || arena.ArenaStage() != 1) return true;
    const auto row = GetGuideCfg();
    return !row || row->circle_zoom() == 1;
}

bool GuideInstance::IsOpenWall() const {
    const auto row = GetGuideCfg();
    return row && row->wall() == 1;
}

void GuideInstance::GetMoveLimitPos(engine::Vector3& minPos, engine::Vector3& maxPos) const {
    // Both outputs are zeroed first and then set together, so a caller never gets one real corner
    // and one leftover value.
    minPos = maxPos = engine::Vector3(0, 0, 0);
    const auto row = GetGuideCfg();
    if (!row || row->wall() != 1) return;
    const auto lo = Point(row->wall_pos_start()), hi = Point(row->wall_pos_end());
    if (!lo || !hi) return;
    minPos = *lo;
    maxPos = *hi;
}

bool GuideInstance::IsCloseMoveLimitPos() const {
    const auto row = GetGuideCfg();
    // The wall column has two meaningful values, 1 to put it up and 2 to take it down. Without a
    // step the answer is true, so no limit outlives the guide.
    return !row || row->wall() == 2;
}

// Also updates openTimeTick. A step with neither 1 nor 2 keeps the last setting, so a clock
// stopped by one step stays stopped through the following ones until a step has 1. Without a step
// the answer is true and the stored value stays.
bool GuideInstance::IsOpenTimeCount() {
    const auto row = GetGuideCfg();
    if (!row) return true;
    if (row->time_count() == 2) openTimeTick = false;
    else if (row->time_count() == 1) openTimeTick = true;
    return openTimeTick;
}

bool GuideInstance::IsCheckOpenTimeCount() const {
    const auto row = GetGuideCfg();
    return !row || row->time_count() > 0;
}

// Needs an arena step (type 2) whose circle_zoom is set; unlike IsOpenReduceRange, it answers
// false without a step.
bool GuideInstance::IsCheckReduceRange() const {
    const auto row = GetGuideCfg();
    return row && row->type() == 2 && row->circle_zoom() != 0;
}

std::int32_t GuideInstance::CreateEnemyPos() const {
    const auto row = GetGuideCfg();
    return row ? row->enemy_type() : 0;
}

engine::Vector3 GuideInstance::CreateSoldiersPos() const {
    const auto row = GetGuideCfg();
    const auto p = row ? Point(row->soldier_pos()) : std::nullopt;
    return p ? *p : engine::Vector3(0, 0, 0);
}

void GuideInstance::CreateSoldiers(const GoPtr& selfObj,
                                   const std::function<void(const engine::Vector3&, std::int32_t, bool)>& action) const {
    const auto row = GetGuideCfg();
    // Only enemy_type 3 creates its units through this path.
    if (!row || row->enemy_type() != 3 || !action) return;
    for (const auto id : row->enemy_id())
        action(GenerateRandomPoint(selfObj, static_cast<float>(row->enemy_dis()), static_cast<float>(row->enemy_angle())),
               id, true);
}

// The point follows from the arguments alone, so equal radius and angle give the same spot, and
// all ids of one CreateSoldiers call share it.
engine::Vector3 GuideInstance::GenerateRandomPoint(const GoPtr& selfObj, float radius, float angle) {
    if (!selfObj) return engine::Vector3(0, 0, 0);
    const auto& t = selfObj->transform();
    const engine::Vector3 p = t->position();
    const float a = angle * 3.14159265358979f / 180.0f;
    // The angle is measured from the object's right side: radius 5 at 90 degrees gives about (0,
    // 0, 5), which is five units straight ahead after the rotation, and 0 degrees lies to the
    // right.
    const engine::Vector3 local(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
    const engine::Vector3 v = engine::Quaternion::LookRotation(t->forward()) * local;
    // Height is taken from the object itself, so a tilted forward direction does not lift or sink
    // the point.
    return engine::Vector3(p.x + v.x, p.y, p.z + v.z);
}

void GuideInstance::CheckArrow(std::int32_t soldierId) {
    auto found = std::find_if(soldierIds.begin(), soldierIds.end(), [soldierId](const ArrowInfo& a) { return a.id == soldierId; });
    if (found == soldierIds.end()) return;
    // The arrow may already have been destroyed elsewhere, so it is tested before Destroy; the
    // entry is removed either way.
    if (found->arrowObj && found->arrowObj->IsAlive()) engine::EngineObject::Destroy(found->arrowObj);
    soldierIds.erase(found);
    const auto row = GetGuideCfg();
    // Reached only after an entry was really removed, so an unknown id cannot end the step.
    // Picking up the last soldier ends it only if the row asks for that and has an enemy_type of
    // at least 1.
    if (soldierIds.empty() && row && row->pick_soldier() && CreateEnemyPos() >= 1) GuidedEnemyOrSoldierDone();
}

void GuideInstance::ReduceEnemyNum(std::int64_t troopId) {
    auto found = std::find_if(enemyIds.begin(), enemyIds.end(), [troopId](const ArrowInfo& a) { return a.id == troopId; });
    if (found == enemyIds.end()) return;
    enemyIds.erase(found);
    const auto row = GetGuideCfg();
    // The same rule for kills: the last listed enemy ends the step if the row has kill_enemy.
    if (enemyIds.empty() && row && row->kill_enemy() && CreateEnemyPos() >= 1) GuidedEnemyOrSoldierDone();
}

void GuideInstance::GuidedEnemyOrSoldierDone() {
    // Set before publishing, as FinishArenaStep needs it; picked-up soldiers and killed enemies
    // both end their step through this one event.
    GuideSetEnmeyTip = true;
    core::EventManager::Instance().Publish(core::GuideArenaCreateEnemySet);
}

// Finishes the current step once per set guard, at once or after the step's delay. The rearm flag
// is optional and is set only after the finish, so the opposite event cannot count too early.
void GuideInstance::FinishArenaStep(bool GuideInstance::*guard, bool GuideInstance::*rearm) {
    if (!(this->*guard)) return;
    // Cleared before anything else, so a repeated event during the delay does not finish a second
    // step.
    this->*guard = false;
    const float delay = GuideDelayTime();
    if (!(delay > 0.0f)) {
        FinishGuide(GetNewPlayerNowGuideId());
        if (rearm) this->*rearm = true;
        return;
    }
    // Held weakly because a reset may drop the store during the delay. The step is looked up again
    // when the timer fires.
    std::weak_ptr<GuideInstance> self = weak_from_this();
    app::TimeInstance::Instance().AddTimerCallback(delay, [self, rearm] {
        auto store = self.lock();
        if (!store) return;
        store->FinishGuide(store->GetNewPlayerNowGuideId());
        if (rearm) (*store).*rearm = true;
    }, false);
}

void GuideInstance::GuideArenaPlayerPosSet() { FinishArenaStep(&GuideInstance::GuideSetArenaPlayerPosTip, nullptr); }
// The two wall events arm each other: finishing a wall step sets the guard of the close step, and
// finishing that sets the wall guard again, so they can alternate.
void GuideInstance::GuideArenaPlayerWallSet() { FinishArenaStep(&GuideInstance::GuideSetArenaWallTip, &GuideInstance::GuideSetArenaCloseWallTip); }
void GuideInstance::GuideArenaPlayerCloseWallSet() { FinishArenaStep(&GuideInstance::GuideSetArenaCloseWallTip, &GuideInstance::GuideSetArenaWallTip); }
void GuideInstance::GuideArenaTimeOpenSet() { FinishArenaStep(&GuideInstance::GuideSetTimeOpenTip, nullptr); }
void GuideInstance::GuideArenaReduceRangeOpenSet() { FinishArenaStep(&GuideInstance::GuideSetReduceRangeTip, nullptr); }
void GuideInstance::GuideArenaNewPlayerTalkSet() { FinishArenaStep(&GuideInstance::GuideSetTalkTip, nullptr); }
void GuideInstance::GuideArenaNewPlayerSoldierSet() { FinishArenaStep(&GuideInstance::GuideSetSoldierTip, nullptr); }
void GuideInstance::GuideArenaNewPlayerEnemySet() { FinishArenaStep(&GuideInstance::GuideSetEnmeyTip, nullptr); }
void GuideInstance::GuideArenaShowComSet() { FinishArenaStep(&GuideInstance::GuideSetShowComTip, nullptr); }

bool GuideInstance::GuideInArena() const {
    const auto row = GetGuideCfg();
    // Needs both the started flag and a current step of type 2, so a step outside the arena does
    // not count even while the flag is set.
    return row && arenaGuideStart && row->type() == 2;
}

}  // namespace features

/*
 * Plays dialogue groups line by line, either with a world troop (OnShow) or for a caller that
 * waits for a callback (OnShow_Less). NowDialog is the current line: ShowDialogue sets its text,
 * Measure starts the reveal, and a tap or the presence of choices leads through
 * OnButtonClick_mButton to the next line, the choice list or the end. A choice opens another
 * group, closes the screen or sends a request; three bus events carry a troop's conversation on
 * after task requests. Since many of these steps can close the screen or change the line from
 * inside a nested call, closed_ and advances_ are checked after such calls.
 */
#include "features/tasks/ui/UIGuide_Dialogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "app/util/DialogueTroop.h"
#include "app/util/Markup.h"
#include "app/util/StringInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Saturating.h"
#include "platform/engine/Wait.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/MsgCode.h"
#include "protocol/battle.pb.h"
#include "protocol/map.pb.h"
#include "protocol/task.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/task/Npc.pb.h"
#include "ui/UIFind.h"
#include "ui/UIMain.h"

namespace features::tasks {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;
using Code = msg::MsgCode;

// Ids of dialogue groups, each entered at order 1 through GetDialogByGroup. The first four are the
// openings OnShow chooses from; the others are reached from choices and task events.
constexpr std::int32_t kCaptiveStart = 2004;
constexpr std::int32_t kNoKingdomStart = 2002;
constexpr std::int32_t kOwnKingdomStart = 2001;
constexpr std::int32_t kEnemyStart = 2003;
constexpr std::int32_t kAskOtherTask = 1102;
constexpr std::int32_t kAttackTalk = 1103;
constexpr std::int32_t kCityFound = 4001;
constexpr std::int32_t kCityNotFound = 4002;
constexpr std::int32_t kTraced = 4003;
constexpr std::int32_t kRollFailed = 4004;
constexpr std::int32_t kFinishedItemTask = 5001;
constexpr std::int32_t kFinishedCaptiveTask = 5002;
constexpr std::int32_t kSameTypeRunning = 6002;
constexpr std::int32_t kTaskRunning = 6003;
// Seconds between the starts of neighbouring lines. A full sweep lasts 2.5 s, so a line begins
// while the one above it is still being uncovered.
constexpr float kLineDelay = 1.6f;
constexpr float kLongSweep = 2.5f;
// How near the last line's reveal must be to its target for a single tap to both finish the text
// and go on.
constexpr float kGoOnDistance = 50.0f;

// Upper and lower offsets of the four clipping rectangles.
constexpr std::array<std::pair<float, float>, 4> kLineEdges = {
    {{50.4f, 10.4f}, {10.6f, -29.4f}, {-29.1f, -69.1f}, {-68.4f, -108.4f}}};

// The troop as the dialogue parameters read it.
class TroopParam final : public platform::Object, public app::DialogueTroop {
public:
    explicit TroopParam(std::int32_t kingdom) : kingdom_(kingdom) {}
    std::int32_t DialogueKingdomId() const override { return kingdom_; }

private:
    std::int32_t kingdom_;
};

void SetActive(const std::shared_ptr<engine::Component>& c, bool on) {
    if (engine::Alive(c)) c->gameObject()->SetActive(on);
}

bool ActiveSelf(const std::shared_ptr<engine::Component>& c) { return engine::Alive(c) && c->gameObject()->activeSelf(); }

void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!engine::Alive(g)) return;
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

// Turns two corner offsets into size and anchored position, the reverse of OffsetMin and
// OffsetMax. With min (10, -20), max (110, 20) and a centred pivot the size is (100, 40) and the
// position (60, 0).
void SetOffsets(engine::RectTransform& r, const Vector2& min, const Vector2& max) {
    const Vector2 size(max.x - min.x, max.y - min.y);
    r.SetSizeDelta(size);
    const Vector2 pivot = r.pivot();
    r.SetAnchoredPosition(Vector2(min.x + size.x * pivot.x, min.y + size.y * pivot.y));
}

// A HUD that exists but is already destroyed is given as none, so callers need a single null test.
std::shared_ptr<ui::UIMain> Hud() {
    auto hud = ui::UIMain::Instance();
    return engine::Alive(hud) ? hud : nullptr;
}

// The HUD frame's group transparency; a frame without a group gets one.
void SetHudAlpha(float alpha) {
    auto hud = Hud();
    if (!hud) return;
    auto group = hud->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = hud->gameObject()->AddComponent<engine::CanvasGroup>();
    if (group) group->SetAlpha(alpha);
}

// Scale 0 makes the listed widgets vanish without deactivating them; OnHide brings them back with
// kWidgetScale.
void ScaleWidgets(float scale) {
    for (const auto& w : app::GameInstance::Instance().List_Widgets) {
        if (engine::Alive(w)) w->transform()->SetLocalScale(Vector3(scale, scale, scale));
    }
}

void Send(std::int32_t code, std::shared_ptr<const google::protobuf::Message> message) {
    app::MessageSender::Send(code, std::move(message));
}

}  // namespace

std::shared_ptr<UIGuide_Dialogue> UIGuide_Dialogue::Self() {
    return std::static_pointer_cast<UIGuide_Dialogue>(shared_from_this());
}

// The lower left corner relative to the anchors: position 60, width 100 and pivot 0.5 give 60 - 50
// = 10.
Vector2 UIGuide_Dialogue::OffsetMin(const engine::RectTransform& r) {
    const Vector2 p = r.anchoredPosition();
    const Vector2 s = r.sizeDelta();
    return Vector2(p.x - s.x * r.pivot().x, p.y - s.y * r.pivot().y);
}

// The upper right corner uses the part of the size beyond the pivot: the same 60, 100 and 0.5 give
// 110.
Vector2 UIGuide_Dialogue::OffsetMax(const engine::RectTransform& r) {
    const Vector2 p = r.anchoredPosition();
    const Vector2 s = r.sizeDelta();
    return Vector2(p.x + s.x * (1.0f - r.pivot().x), p.y + s.y * (1.0f - r.pivot().y));
}

void UIGuide_Dialogue::OnStart() {
    auto r = transform();
    mBtnText = ui::UIFind::Get<engine::Text>(r, "Root/mChoose/mChooseList/mChooseNode/mBtn/mBtnText");
    mBtn = ui::UIFind::Get<engine::Button>(r, "Root/mChoose/mChooseList/mChooseNode/mBtn");
    mChooseNode = ui::UIFind::Get<engine::RectTransform>(r, "Root/mChoose/mChooseList/mChooseNode");
    mChooseList = ui::UIFind::Get<engine::RectTransform>(r, "Root/mChoose/mChooseList");
    mChoose = ui::UIFind::Get<engine::Image>(r, "Root/mChoose");
    for (std::size_t k = 0; k < 4; ++k) {
        // The arrays count from 0 and the scene names from 1, so mLine[0] is the object "mLine1".
        // Methods that take k use the scene's numbering.
        const std::string n = std::to_string(k + 1);
        mLine[k] = ui::UIFind::Get<engine::Image>(r, "Root/mTalk/mLine" + n);
        mTextLine[k] = ui::UIFind::Get<engine::Text>(r, "Root/mTalk/mLine" + n + "/mText" + n);
        mGa[k] = ui::UIFind::Get<engine::RectTransform>(r, "Root/mTalk/mLine" + n + "/mGa" + n);
    }
    mArrow = ui::UIFind::Get<engine::Image>(r, "Root/mTalk/mArrow");
    mText = ui::UIFind::Get<engine::Text>(r, "Root/mTalk/mText");
    mButton_1 = ui::UIFind::Get<engine::Image>(r, "Root/mTalk/mButton_1");
    mTalk = ui::UIFind::Get<engine::Image>(r, "Root/mTalk");
    mName = ui::UIFind::Get<engine::Text>(r, "Root/mNameBG/mName");
    mNameBG = ui::UIFind::Get<engine::Image>(r, "Root/mNameBG");
    mRoleImg1 = ui::UIFind::Get<engine::Image>(r, "Root/mRoleImg1");
    mRoleImg2 = ui::UIFind::Get<engine::Image>(r, "Root/mRoleImg2");
    mButton = ui::UIFind::Get<engine::Button>(r, "Root/mButton");
    canvas_ = gameObject()->GetComponent<engine::Canvas>();

    if (mArrow) {
        auto t = mArrow->transform();
        // Moves the arrow 10 units up and back without end; the target is worked out from its
        // starting height, so this belongs in the one-time setup.
        TweenEngine::LocalMoveY(t, t->localPosition().y + 10.0f, 0.25f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    for (const auto& img : {mRoleImg1, mRoleImg2}) {
        // Portraits stay transparent until ShowName gives one a sprite and full alpha, so no empty
        // image shows.
        if (img) img->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
    SetActive(mChoose, false);
    for (const auto& line : mLine) SetActive(line, false);
    if (mName) mName->SetText("");
}

void UIGuide_Dialogue::Wire() {
    features::tasks::Wire(*this, mBtn, &UIGuide_Dialogue::OnButtonClick_mBtn);
    features::tasks::Wire(*this, mButton, &UIGuide_Dialogue::OnButtonClick_mButton);
}

void UIGuide_Dialogue::TakeTables() {
    // NowDialog is a bare pointer to a row of this table, so the handle has to be held while a
    // line is current. Both ways of opening take the tables before they look up their first line.
    table_dialog = app::TableRows::TryGet<ExcelToProtobuf::Table_Dialog>();
    table_dialog_type = app::TableRows::TryGet<ExcelToProtobuf::Table_Dialog_type>();
    table_choice = app::TableRows::TryGet<ExcelToProtobuf::Table_Choice>();
    table_npc_task = app::TableRows::TryGet<ExcelToProtobuf::Table_Npc_task>();
}

void UIGuide_Dialogue::OnShow(const core::BoxedValue& data) {
    // Has to be cleared first: the closing methods return at once while closed_ is set, so a
    // reopened screen could not close again.
    closed_ = false;
    measured_ = false;
    auto troop = std::dynamic_pointer_cast<app::WorldTroop>(data.ObjectVal);
    // The HUD is hidden even if the screen closes again a few lines below; OnHide undoes both
    // calls.
    SetHudAlpha(0.0f);
    ScaleWidgets(0.0f);
    Wire();
    if (!troop) {
        // Only a troop can be talked to.
        CloseAndFinish();
        return;
    }
    OtherPlayerTroopData = troop;
    SpriteID = troop->id;
    TaskIsRuning = false;
    TaskIsFinsh = false;
    TaskID = 0;
    auto& tasks = TaskInstance::Instance();
    // TaskID stays 0 when the troop has no entry among the NPC tasks, and later code reads 0 as
    // "no task".
    if (auto it = tasks.DicNpcTask.find(SpriteID); it != tasks.DicNpcTask.end() && it->second) TaskID = it->second->taskid();
    TakeTables();

    std::int32_t group = kNoKingdomStart;
    const std::int64_t mine = KingdomInstance::Instance().PlayerKingdomId;
    const std::int32_t theirs = troop->kingdom_id;
    const auto& enemies = KingdomInstance::Instance().ListKingdomEnemy;
    // The order of the tests matters. A captive wins over the kingdoms, and a missing kingdom on
    // either side is settled before the comparison, so that 0 and 0 do not pass for the same
    // kingdom. For kingdoms 3 and 5 the group is 2003 if 5 is listed as an enemy, and otherwise
    // the 2002 set at the start.
    if (TaskInstance::IsCaptive(SpriteID)) {
        group = kCaptiveStart;
    } else if (mine == 0 || theirs == 0) {
        group = kNoKingdomStart;
    } else if (mine == static_cast<std::int64_t>(theirs)) {
        group = kOwnKingdomStart;
    } else if (std::find(enemies.begin(), enemies.end(), theirs) != enemies.end()) {
        group = kEnemyStart;
    }
    NowDialog = GetDialogByGroup(group, 1);
    ShowDialogue();
    // ShowDialogue may have closed the screen over a missing row; subscribing then would leave
    // handlers behind on a closed screen.
    if (!closed_) Subscribe(true);
}

void UIGuide_Dialogue::OnShow_Less(std::int32_t group_id, std::function<void()> callback) {
    closed_ = false;
    measured_ = false;
    // Run when the last line without choices is passed, or when a row is missing. This way of
    // opening neither hides the HUD nor subscribes to the task events.
    CallBackLess = std::move(callback);
    Wire();
    TakeTables();
    NowDialog = GetDialogByGroup(group_id, 1);
    ShowDialogue();
}

void UIGuide_Dialogue::OnHide() {
    Unwire(mBtn);
    Unwire(mButton);
    // Does nothing if the screen was opened without subscriptions, as Subscribe compares the wish
    // with subscribed_.
    Subscribe(false);
    // Both modes give the HUD back, as the screen may have been opened in either.
    SetHudAlpha(1.0f);
    ScaleWidgets(kWidgetScale);
}

void UIGuide_Dialogue::Subscribe(bool on) {
    // Makes repeated calls harmless: the bus is touched only on a real change. The two lists below
    // must name the same events and methods.
    if (on == subscribed_) return;
    subscribed_ = on;
    auto self = Self();
    auto& bus = core::EventManager::Instance();
    if (on) {
        bus.Subscribe(core::ReceiveDelegationTask, Action::Bind<&UIGuide_Dialogue::ReceiveDelegationTask>(self));
        bus.Subscribe(core::TraceDelegationTask, Action::Bind<&UIGuide_Dialogue::TraceDelegationTask>(self));
        bus.Subscribe(core::FinishDelegationTask, Action::Bind<&UIGuide_Dialogue::FinishDelegationTask>(self));
    } else {
        bus.Unsubscribe(core::ReceiveDelegationTask, Action::Bind<&UIGuide_Dialogue::ReceiveDelegationTask>(self));
        bus.Unsubscribe(core::TraceDelegationTask, Action::Bind<&UIGuide_Dialogue::TraceDelegationTask>(self));
        bus.Unsubscribe(core::FinishDelegationTask, Action::Bind<&UIGuide_Dialogue::FinishDelegationTask>(self));
    }
}

void UIGuide_Dialogue::Update() {
    if (canvas_) canvas_->SetOverrideSorting(true);
    for (std::int32_t k = 1; k <= 4; ++k) {
        // The reveal tweens only change a number kept in mGa's scale. This copies it into the
        // clipping rectangle each frame; without it the text would stay covered until
        // ShowDescFinish.
        if (ActiveSelf(mLine[k - 1])) SetRightEdge(k);
    }
}

const ExcelToProtobuf::Dialog* UIGuide_Dialogue::GetDialogByGroup(std::int32_t group, std::int32_t index) const {
    if (!table_dialog) return nullptr;
    // Orders within a group begin at 1. A null result means either the end of the group or an
    // absent table, and the caller decides which of the two it takes it for.
    return table_dialog.FindFirst(
        [group, index](const ExcelToProtobuf::Dialog& row) { return row.group() == group && row.order() == index; });
}

const ExcelToProtobuf::Npc_task* UIGuide_Dialogue::TaskRow() const {
    if (!table_npc_task) return nullptr;
    return table_npc_task.Find(TaskID);
}

std::vector<platform::ObjectPtr> UIGuide_Dialogue::ParamObjects() const {
    // The slots are fixed by position: 0 the server's task entry, 1 the task's table row, 2 the
    // troop. A part that is missing leaves its slot null, so the others keep their index.
    std::vector<platform::ObjectPtr> objs(3);
    if (TaskID != 0) {
        auto& tasks = TaskInstance::Instance();
        if (auto it = tasks.DicNpcTask.find(SpriteID); it != tasks.DicNpcTask.end() && it->second) {
            objs[0] = std::make_shared<platform::MessageObject>(std::make_shared<msg::map::NpcTaskNtf>(*it->second));
        }
        if (const auto* row = TaskRow()) {
            objs[1] = std::make_shared<platform::MessageObject>(std::make_shared<ExcelToProtobuf::Npc_task>(*row));
        }
    }
    if (OtherPlayerTroopData) objs[2] = std::make_shared<TroopParam>(OtherPlayerTroopData->kingdom_id);
    return objs;
}

std::string UIGuide_Dialogue::Formatted(const std::string& key,
                                        const google::protobuf::RepeatedField<std::int32_t>& params) const {
    // Only the arguments are neutralised, and before they are put in. Doing it on the finished
    // text would also disable the markup that belongs to the localised line.
    const std::string text = app::TableManager::Instance().GetLocalString(key);
    const auto objs = ParamObjects();
    auto args = app::StringInstance::Instance().GetDialogueParam(std::vector<std::int32_t>(params.begin(), params.end()), &objs);
    // Names in the arguments come from the server: they are shown as they are, never as markup.
    for (auto& a : args) a = app::Markup::Neutralise(a);
    return app::CompositeFormat::Format(text, args);
}

void UIGuide_Dialogue::ShowDialogue() {
    if (NowDialog == nullptr) {
        CloseForMissingRow();
        return;
    }
    // Tells a caller further up the stack that the dialogue has moved on during its call;
    // OnButtonClick_mButton compares this count before and after.
    ++advances_;
    // Without a troop the line is taken as it stands, with no parameters filled in.
    std::string text = OtherPlayerTroopData ? Formatted(NowDialog->desc(), NowDialog->desc_param())
                                            : app::TableManager::Instance().GetLocalString(NowDialog->desc());
    ShowDialogueAll(text);
    ShowName();
}

void UIGuide_Dialogue::ShowDialogueAll(const std::string& desc) {
    if (mText) mText->SetText(desc);
    // Each line image holds the full text and shows one row of it through its clipping rectangle.
    // mText is the unseen copy used for measuring.
    for (const auto& t : mTextLine) {
        if (t) t->SetText(desc);
    }
    IsShowDescFinish = false;
    for (const auto& line : mLine) SetActive(line, false);
    if (!mText) return;
    TweenEngine::Instance().Kill(*mText);
    SetAlpha(mText, 0.0f);
    // The fade leaves the copy invisible; it waits for the text's layout before measuring.
    std::weak_ptr<UIGuide_Dialogue> weak = Self();
    // Fading from 0 to 0 changes nothing visible; the tween is used for its 0.1 second wait.
    TweenEngine::Fade(mText, 0.0f, 0.1f)->OnComplete([weak] {
        if (auto s = weak.lock(); s && !s->closed_) s->Measure();
    });
}

void UIGuide_Dialogue::Measure() {
    if (!mText) return;
    if (auto fitter = mText->gameObject()->GetComponent<engine::ContentSizeFitter>()) fitter->SetLayout();
    auto rect = mText->gameObject()->GetComponent<engine::RectTransform>();
    const float h = rect ? rect->rect().height : 0.0f;
    // The laid-out height stands for the number of rows, in steps of 30: a height of 95 gives 3,
    // and one below 60 gives 1. Four is the most, as there are four line images.
    DescLineCount = h >= 120.0f ? 4 : h >= 90.0f ? 3 : h >= 60.0f ? 2 : 1;
    TargetGaLine = mGa[static_cast<std::size_t>(DescLineCount - 1)];
    for (const auto& ga : mGa) {
        if (ga) TweenEngine::Instance().Kill(*ga);
    }

    const auto layout = mText->Layout();
    std::int32_t lastLine = 0;
    std::int32_t count = 0;
    if (!layout.characters.empty()) {
        // The last character tells which row ends the text, and the loop counts the characters on
        // that row. An empty layout leaves row 0 with a count of 0.
        lastLine = layout.characters.back().line;
        for (const auto& ch : layout.characters) {
            if (ch.line == lastLine) ++count;
        }
    }
    // A short last row gets a shorter sweep that stops earlier. For 17 characters d is 0.5, the
    // duration 2 x 0.5 + 0.5 = 1.5 s and the target 1050 - 625 = 425. For a single character the
    // target would be about 1013, above 1000, so kEndValue is used. Counts over 30 are treated as
    // 30.
    const float d = static_cast<float>(std::min(count, 30)) / 34.0f;
    std::array<float, 4> duration{kLongSweep, kLongSweep, kLongSweep, kLongSweep};
    std::array<float, 4> target{kEndValue, kEndValue, kEndValue, kEndValue};
    if (lastLine >= 0 && lastLine <= 3) {
        duration[static_cast<std::size_t>(lastLine)] = std::min(kLongSweep, 2.0f * d + 0.5f);
        const float t = 1050.0f - 1250.0f * d;
        target[static_cast<std::size_t>(lastLine)] = t > 1000.0f ? kEndValue : t;
    }

    // From here on there are reveal values to compare, so OnButtonClick_mButton begins to accept
    // taps.
    measured_ = true;
    std::weak_ptr<UIGuide_Dialogue> weak = Self();
    for (std::int32_t k = 1; k <= 4; ++k) {
        const auto& ga = mGa[static_cast<std::size_t>(k - 1)];
        if (!ga) continue;
        const float tk = target[static_cast<std::size_t>(k - 1)];
        auto carrier = ga->transform();
        // The scale is used as storage, not for its look: x holds the present right inset and y
        // the value it is moving to. RevealValue and RevealTarget read them back.
        carrier->SetLocalScale(Vector3(kStartValue, tk, 0.0f));
        // Applied before the line is activated, so it does not appear for a frame with the
        // clipping left by the previous text.
        SetRightEdge(k);
        if (k <= DescLineCount) SetActive(mLine[static_cast<std::size_t>(k - 1)], true);
        engine::Transform* t = carrier.get();  // reached only while the carrier lives (the tween is linked to it)
        // Lowers or raises x to the target; the delay for line k is 1.6 x (k - 1), so the third
        // line starts after 3.2 s. Lines beyond DescLineCount are tweened as well but stay
        // inactive.
        TweenEngine::To([t] { return t->localScale().x; },
                        [t](float v) {
                            Vector3 s = t->localScale();
                            s.x = v;
                            t->SetLocalScale(s);
                        },
                        tk, duration[static_cast<std::size_t>(k - 1)])
            ->SetDelay(kLineDelay * static_cast<float>(k - 1))
            ->SetLink(*ga)
            ->OnComplete([weak, k] {
                auto s = weak.lock();
                // Just the last visible line ends the reveal, as it is the one the player waits
                // for.
                if (s && !s->closed_ && k == s->DescLineCount) s->ShowDescFinish();
            });
    }
}

float UIGuide_Dialogue::RevealValue(std::int32_t k) const {
    // k counts from 1; a number outside 1 to 4 or a missing carrier reads as 0.
    if (k < 1 || k > 4 || !mGa[static_cast<std::size_t>(k - 1)]) return 0.0f;
    return mGa[static_cast<std::size_t>(k - 1)]->transform()->localScale().x;
}

float UIGuide_Dialogue::RevealTarget(std::int32_t k) const {
    if (k < 1 || k > 4 || !mGa[static_cast<std::size_t>(k - 1)]) return 0.0f;
    return mGa[static_cast<std::size_t>(k - 1)]->transform()->localScale().y;
}

void UIGuide_Dialogue::SetRightEdge(std::int32_t k) {
    const auto& line = mLine[static_cast<std::size_t>(k - 1)];
    if (!line) return;
    auto rect = line->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const auto [top, bottom] = kLineEdges[static_cast<std::size_t>(k - 1)];
    SetOffsets(*rect, Vector2(kClipLeft, bottom), Vector2(-RevealValue(k), top));
}

void UIGuide_Dialogue::ShowDescFinish() {
    IsShowDescFinish = true;
    for (std::int32_t k = 1; k <= 4; ++k) {
        const auto& ga = mGa[static_cast<std::size_t>(k - 1)];
        if (!ga) continue;
        // The tween has to be stopped before x is set, or its next step would overwrite the final
        // value.
        TweenEngine::Instance().Kill(*ga);
        Vector3 s = ga->transform()->localScale();
        // Jumps to the target kept in y, which shows the whole row at once.
        s.x = s.y;
        ga->transform()->SetLocalScale(s);
        SetRightEdge(k);
    }
    // A line with choices goes on without a tap.
    if (NowDialog != nullptr && NowDialog->choice_size() > 0) OnButtonClick_mButton();
}

void UIGuide_Dialogue::OnButtonClick_mButton() {
    // Before the first line is measured there is no reveal value to compare with; a later line
    // compares with the values its predecessor left until it is measured.
    if (closed_ || !measured_ || NowDialog == nullptr) return;
    if (!IsShowDescFinish) {
        // Read before ShowDescFinish, which makes the two values equal.
        const float x = RevealValue(DescLineCount);
        const float y = RevealTarget(DescLineCount);
        const std::uint64_t before = advances_;
        ShowDescFinish();
        // With a target of 425, a tap at 900 is 475 away and only completes the text, while a tap
        // at 460 is 35 away and also goes on to the next line.
        if (std::fabs(x - y) > kGoOnDistance) return;
        // Finishing a line with choices already went on; going on again would skip a line.
        if (closed_ || advances_ != before || NowDialog == nullptr) return;
    }
    ++advances_;

    // The group goes on for as long as it has a row with the next order. The saturating sum keeps
    // the largest order from wrapping round to a negative one.
    if (const auto* next = GetDialogByGroup(NowDialog->group(), platform::SatAdd(NowDialog->order(), 1))) {
        NowDialog = next;
        ShowDialogue();
        return;
    }
    // This group is only a preface: after its last line the dialogue goes over to the claim
    // dialogue of the troop's task.
    if (NowDialog->group() == kTaskRunning) {
        const auto* task = TaskRow();
        if (task == nullptr) {
            CloseForMissingRow();
            return;
        }
        NowDialog = GetDialogByGroup(task->claim_dialog(), 1);
        ShowDialogue();
        return;
    }
    if (!OtherPlayerTroopData && NowDialog->choice_size() == 0 && CallBackLess) {
        // A copy is called, because the callback may open another group on this screen and replace
        // CallBackLess while it is still running.
        auto callback = CallBackLess;
        const std::uint64_t before = advances_;
        callback();
        // The completion may have closed the screen or opened another group on it.
        if (closed_ || advances_ != before) return;
    }
    auto list = FilterChoices();
    // None means that a choice id has no row, which closes the screen; an empty list is a normal
    // result and ends the conversation below.
    if (!list) {
        CloseForMissingRow();
        return;
    }
    // Once the player has been told that the task is running, or has handed it in, the choices of
    // the last line are dropped, so the conversation ends here. A finished task shows its reward
    // first.
    if (TaskIsRuning) list->clear();
    if (TaskIsFinsh) {
        list->clear();
        if (const auto* task = TaskRow()) RewardInstance::Instance().ShowReward(task->reward());
    }
    if (!list->empty()) {
        ShowChoiseList(*list);
    } else {
        CloseAndFinish();
    }
}

bool UIGuide_Dialogue::Listed(const ExcelToProtobuf::Choice& row) const {
    auto& tasks = TaskInstance::Instance();
    // An entry means that this troop's own task is held by the player, whether or not it can be
    // handed in yet.
    const bool hasEntry = tasks.DicNpcTask.find(SpriteID) != tasks.DicNpcTask.end();
    switch (row.triger_type()) {
        case 0:
        case 3:
        case 7: return true;
        // The counterpart of case 5: for a held task exactly one of the two kinds is offered,
        // depending on whether it can be finished.
        case 2: return hasEntry && !tasks.IsNpcTaskCanFinish(SpriteID);
        case 4: {
            const auto& list = tasks.PlayerDelegationTaskListInfo();
            // Offered by troops that have no task entry of their own while the player has some
            // delegation running.
            return list && list->runningtasks_size() > 0 && !hasEntry;
        }
        case 5: return hasEntry && tasks.IsNpcTaskCanFinish(SpriteID);
        case 6:
            // The row's order picks the task type, 1 or 2, that has to be running for the choice
            // to appear.
            if (row.order() == 1) return tasks.GetNpcTaskRunningByType(1) != nullptr;
            if (row.order() == 2) return tasks.GetNpcTaskRunningByType(2) != nullptr;
            return false;
        default: return false;
    }
}

std::optional<std::vector<std::int32_t>> UIGuide_Dialogue::FilterChoices() const {
    std::vector<std::int32_t> list;
    for (const std::int32_t id : NowDialog->choice()) {
        const auto* row = table_choice ? table_choice.Find(id) : nullptr;
        // One unknown id gives up the whole list instead of showing a shortened one.
        if (row == nullptr) return std::nullopt;
        if (Listed(*row)) list.push_back(id);
    }
    return list;
}

void UIGuide_Dialogue::ShowChoiseList(const std::vector<std::int32_t>& list) {
    // The node is the template for the copies and stays hidden itself; each copy is switched on
    // after it is made.
    SetActive(mChooseNode, false);
    SetActive(mChoose, true);
    // Opens the list for one pick; BtnClick_Choise ignores presses while this is not 0.
    PlayerChoiseID = 0;
    for (const auto& copy : ListChoise) {
        engine::EngineObject::Destroy(copy);
    }
    ListChoise.clear();
    if (!mChooseNode || !mChooseList) return;
    std::weak_ptr<UIGuide_Dialogue> weak = Self();
    std::int32_t k = 0;
    for (const std::int32_t id : list) {
        ++k;
        const auto* row = table_choice ? table_choice.Find(id) : nullptr;
        if (row == nullptr) continue;
        auto copy = engine::GameObject::Instantiate(mChooseNode->gameObject(), mChooseList->transform());
        if (!copy) continue;
        copy->SetActive(true);
        copy->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
        // The choices pop up one after another: the first after 0.2 s, the second after 0.3 s.
        TweenEngine::Scale(copy->transform(), 1.0f, 0.2f)
            ->SetEase(engine::Ease::OutBack)
            ->SetDelay(0.1f + 0.1f * static_cast<float>(k));
        if (auto t = copy->transform()->Find("mBtn/mBtnText")) {
            if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(Formatted(row->desc(), row->desc_param()));
        }
        if (auto t = copy->transform()->Find("mBtn")) {
            auto go = t->gameObject();
            // The object's name carries the choice id, and BtnClick_Choise reads it back from
            // there. Renaming these buttons would break the picking.
            go->SetName(std::to_string(id));
            if (auto button = go->GetComponent<engine::Button>()) {
                std::weak_ptr<engine::GameObject> weakGo = go;
                // Clears the copied button first, so that a press runs only the handler added
                // below.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([weak, weakGo] {
                    auto s = weak.lock();
                    auto g = weakGo.lock();
                    if (s && engine::Alive(g)) s->BtnClick_Choise(g);
                }, GetLifeToken());
            }
        }
        ListChoise.push_back(copy);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(mChooseList);
    }
    // The list's layout settles once its copies have their sizes.
    StartRoutine([](std::weak_ptr<UIGuide_Dialogue> weak) -> engine::Routine {
        // The weak pointer is a parameter and not a capture because the lambda object is gone once
        // StartRoutine's statement ends, while parameters live in the coroutine's frame. It is
        // locked anew after the wait, as the screen may be destroyed meanwhile.
        auto group = [&weak]() -> std::shared_ptr<engine::LayoutGroup> {
            auto s = weak.lock();
            return s && s->mChooseList ? s->mChooseList->gameObject()->GetComponent<engine::LayoutGroup>() : nullptr;
        };
        if (auto g = group()) g->SetEnabled(false);
        co_await engine::Wait::SecondsRealtime(0.01f);
        if (auto g = group()) g->SetEnabled(true);
        auto s = weak.lock();
        if (!s || !s->mChooseList) co_return;
        engine::Canvas::ForceUpdateCanvases();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(s->mChooseList);
    }(weak));
}

void UIGuide_Dialogue::ShowGroup(std::int32_t group) {
    // A group without a first line gives null here, and ShowDialogue then closes the screen.
    NowDialog = GetDialogByGroup(group, 1);
    SetActive(mChoose, false);
    ShowDialogue();
}

void UIGuide_Dialogue::BtnClick_Choise(const std::shared_ptr<engine::GameObject>& ga) {
    // One pick per list: a second press, perhaps while a request is under way, does nothing until
    // ShowChoiseList runs again.
    if (closed_ || PlayerChoiseID != 0 || !engine::Alive(ga)) return;
    const std::string& name = ga->GetName();
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be a number: "12" is taken, while "12a", an empty name and "0" are
    // ignored.
    if (error != std::errc() || end != name.data() + name.size() || id == 0) return;
    const auto* row = table_choice ? table_choice.Find(id) : nullptr;
    if (row == nullptr) {
        CloseForMissingRow();
        return;
    }
    PlayerChoiseID = id;
    auto& tasks = TaskInstance::Instance();
    switch (row->triger_type()) {
        case 0:
            if (row->success_dialog_size() == 0) {
                CloseAndFinish();
            } else if (row->success_dialog(0) != 0) {
                ShowGroup(row->success_dialog(0));
            }
            return;
        case 2:
            // Checked from the narrowest case on: no task ends the talk, a task already running is
            // explained, another running task of the same type refuses it, and only then does the
            // claim dialogue begin.
            if (TaskID == 0) {
                CloseAndFinish();
            } else if (tasks.IsNpcTaskRuning(SpriteID)) {
                // Set before the group is shown; when its lines have run out,
                // OnButtonClick_mButton uses it to end without offering choices.
                TaskIsRuning = true;
                ShowGroup(kTaskRunning);
            } else if (tasks.IsNpcTaskSameType(SpriteID)) {
                ShowGroup(kSameTypeRunning);
            } else if (const auto* task = TaskRow()) {
                ShowGroup(task->claim_dialog());
            } else {
                CloseForMissingRow();
            }
            return;
        case 3: {
            // The screen stays open after sending. The ReceiveDelegationTask event shows the tip
            // and closes it.
            auto req = std::make_shared<msg::task::ReceiveDelegationTaskReq>();
            req->set_npcspriteid(SpriteID);
            Send(Code::Msg_Task_ReceiveDelegationTaskReq, req);
            return;
        }
        case 4: ShowGroup(kAskOtherTask); return;
        case 5: {
            // The talk goes on with the FinishDelegationTask event, which picks the closing group
            // by the task's type.
            auto req = std::make_shared<msg::task::FinishDelegationTaskReq>();
            req->set_npctaskid(TaskID);
            Send(Code::Msg_Task_FinishDelegationTaskReq, req);
            return;
        }
        case 6:
            if (row->order() == 1) {
                ShowGroup(TaskInstance::GetCityByNpcTaskNeedItem(tasks.GetNpcTaskRunningByType(1)) != nullptr ? kCityFound
                                                                                                               : kCityNotFound);
            } else if (row->order() == 2) {
                const std::int64_t roll = TasksUiHooks::Current().dialogueRoll();
                // The attempt succeeds for a roll of up to three times the weight: with weight 20,
                // a roll of 60 passes and 61 fails. The product is taken in 64 bits so that a
                // large weight cannot overflow.
                if (roll > 3 * static_cast<std::int64_t>(row->weight())) {
                    ShowGroup(kRollFailed);
                    return;
                }
                const auto captive = tasks.GetNowCaptiveTaskInfo();
                // A trace is requested only from a troop other than the one that gave the captive
                // task. The TraceDelegationTask event then shows the next group.
                if (captive && captive->receivenpctroopid() != SpriteID) {
                    auto req = std::make_shared<msg::task::TraceDelegationTaskReq>();
                    req->set_npctaskid(captive->npctaskid());
                    req->set_dialog(true);
                    Send(Code::Msg_Task_TraceDelegationTaskReq, req);
                }
            }
            return;
        case 7:
            if (row->order() == 7) {
                ShowGroup(kAttackTalk);
                return;
            } else {
                // Copied before Close, so the attack request does not depend on what closing does
                // to the screen's fields. This way out uses Close alone and sends no request to
                // finish the dialogue.
                const std::int64_t target = SpriteID;
                Close();
                if (const auto& own = app::GameInstance::Instance().OwnPlayerTroopData()) own->SendMovePB(false);
                auto req = std::make_shared<msg::battle::PlayerTroopAttackReq>();
                req->set_targetid(target);
                Send(Code::Msg_Battle_PlayerTroopAttackReq, req);
            }
            return;
        default: CloseAndFinish(); return;
    }
}

void UIGuide_Dialogue::ShowName() {
    if (closed_ || NowDialog == nullptr) return;
    // Both portraits are reset for each line, so a speaker from the previous line does not stay
    // when this one has no picture.
    for (const auto& img : {mRoleImg1, mRoleImg2}) {
        if (!img) continue;
        img->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        img->gameObject()->SetActive(false);
    }
    if (mName) mName->SetText("");

    std::optional<std::string> nameKey;
    std::string portrait;
    const auto& troop = OtherPlayerTroopData;
    // The NPC's id is the negated sprite id; the lowest int64 has no negation and names no NPC.
    if (troop && troop->id < 0 && troop->id != std::numeric_limits<std::int64_t>::min()) {
        const std::int64_t npcId = -troop->id;
        // An id too large for the table's 32-bit key counts as having no row, instead of being cut
        // down to some other NPC's id.
        const auto* npc = npcId <= std::numeric_limits<std::int32_t>::max()
                              ? app::TableRows::Find<ExcelToProtobuf::Table_Npc>(static_cast<std::int32_t>(npcId))
                              : nullptr;
        // The troop names these rows, not the line: without them the troop's own name shows.
        if (npc != nullptr) {
            nameKey = npc->name();
            if (const auto* hero = app::TableRows::Find<ExcelToProtobuf::Table_Hero>(npc->major_id())) portrait = hero->iamge();
        }
    }
    // The line can name its own speaker, whose picture replaces the one found through the troop;
    // the name text is left as it was. Unlike the troop's row, this one is required.
    if (NowDialog->npc_limit() != 0) {
        const auto* npc = app::TableRows::Find<ExcelToProtobuf::Table_Npc>(NowDialog->npc_limit());
        if (npc == nullptr) {
            CloseForMissingRow();
            return;
        }
        portrait = npc->image();
    }
    if (!portrait.empty()) {
        // Position 1 uses the first image and every other value the second.
        const auto& img = NowDialog->npc_pos() == 1 ? mRoleImg1 : mRoleImg2;
        if (img) {
            img->gameObject()->SetActive(true);
            img->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
            img->SetSprite(portrait);
        }
    }
    if (!mName) return;
    auto& tables = app::TableManager::Instance();
    if (nameKey) {
        mName->SetText(tables.GetLocalString(*nameKey));
    } else if (troop) {
        // A troop's own name is neutralised so that markup in it shows as plain characters; the
        // table names above are set directly.
        mName->SetText(app::Markup::Neutralise(tables.GetLocalName(troop->name)));
    }
}

void UIGuide_Dialogue::SendFinishNpcDialog() {
    auto req = std::make_shared<msg::map::FinishNpcDialogReq>();
    req->set_npcspriteid(SpriteID);
    Send(Code::Msg_Map_FinishNpcDialogReq, req);
}

void UIGuide_Dialogue::Close() {
    if (closed_) return;
    // Set before CloseUI, so whatever closing sets off finds the screen already closed and
    // returns.
    closed_ = true;
    app::UIManager::Instance().CloseUI(kName);
}

void UIGuide_Dialogue::CloseAndFinish() {
    if (closed_) return;
    // Close sets closed_, so calling this again sends no second request.
    Close();
    SendFinishNpcDialog();
}

void UIGuide_Dialogue::CloseForMissingRow() {
    if (closed_) return;
    if (!OtherPlayerTroopData && CallBackLess) {
        // The waiting caller is told even though the dialogue could not be shown, so its flow can
        // go on. If the callback closes the screen itself, the CloseAndFinish below does nothing.
        auto callback = CallBackLess;
        callback();
    }
    CloseAndFinish();
}

void UIGuide_Dialogue::ReceiveDelegationTask() {
    if (closed_) return;
    const auto* task = TaskRow();
    // Without the task's row the tip still appears, with an empty name.
    const std::string name = task ? app::TableManager::Instance().GetLocalString(task->name()) : std::string();
    app::GameInstance::Instance().ShowTipNoLocal(app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("tips_dialogue_task_accepted"), {name}));
    Close();
}

void UIGuide_Dialogue::TraceDelegationTask() {
    if (closed_) return;
    SetActive(mChoose, false);
    // The confirming line is shown only if a task is being tracked by now; otherwise just the
    // choices disappear.
    if (TaskInstance::Instance().NowTrackTaskInfo) ShowGroup(kTraced);
}

void UIGuide_Dialogue::FinishDelegationTask() {
    if (closed_) return;
    // Makes the end of the closing group show the reward and drop the choices, in
    // OnButtonClick_mButton.
    TaskIsFinsh = true;
    SetActive(mChoose, false);
    const auto* task = TaskRow();
    if (task == nullptr) {
        CloseForMissingRow();
        return;
    }
    // Types 1 and 2 each have a closing group of their own, 5001 and 5002.
    if (task->type() == 1) {
        ShowGroup(kFinishedItemTask);
    } else if (task->type() == 2) {
        ShowGroup(kFinishedCaptiveTask);
    }
}

}  // namespace features::tasks

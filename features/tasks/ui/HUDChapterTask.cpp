/*
 * Draws one task of the current chapter and acts on its tap. ShowData picks a table row, works out
 * its state from the task store, and leaves the row in ShowTask and the finished state in CanGet;
 * the tap handler decides from these, so it acts on what was last drawn. The widgets must be bound
 * before anything is drawn, so ShowData returns early until OnStart has set bound_. ShowLight runs
 * apart from this and restarts itself when its tween completes.
 */
#include "features/tasks/ui/HUDChapterTask.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/UIChapterTask.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using engine::Vector3;

// Holds the pointer weakly, so it does not keep a destroyed panel alive; users have to lock it
// first.
struct Inst {
    std::weak_ptr<HUDChapterTask> panel;
};

void Show(const std::shared_ptr<engine::RawImage>& light, bool on) {
    if (light) light->gameObject()->SetActive(on);
}

// Pulses the element's scale to `to` and back, for ever.
void Pulse(const std::shared_ptr<engine::Transform>& t, float to, engine::Ease ease) {
    if (!t) return;
    // A loop count of -1 repeats without end, and Yoyo plays every second loop backwards, so one
    // full swing takes 1 s. The caller kills the earlier tween first, or two would drive the same
    // scale.
    TweenEngine::Scale(t, to, 0.5f)->SetEase(ease)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

}  // namespace

std::weak_ptr<HUDChapterTask>& HUDChapterTask::inst() {
    return platform::DroppedOnReset<Inst>::Instance("features.tasks.HUDChapterTask.inst").panel;
}

void HUDChapterTask::Awake() { inst() = std::static_pointer_cast<HUDChapterTask>(shared_from_this()); }

void HUDChapterTask::OnEnable() { ShowData(); }

void HUDChapterTask::OnStart() {
    auto r = transform();
    mUpBtn = ui::UIFind::Get<engine::Button>(r, "Title/mUpBtn");
    mUnfoldBtn = ui::UIFind::Get<engine::Button>(r, "Title/mUnfoldBtn");
    mChapterTaskText = ui::UIFind::Get<engine::Text>(r, "mType2/mButton/mChapterTaskText");
    mChapterTaskNum = ui::UIFind::Get<engine::Text>(r, "mType2/mButton/mChapterTaskNum");
    mLight2 = ui::UIFind::Get<engine::RawImage>(r, "mType2/mButton/mChapterTaskTitle/mLight2");
    mLight1 = ui::UIFind::Get<engine::RawImage>(r, "mType2/mButton/mChapterTaskTitle/mLight1");
    mLight = ui::UIFind::Get<engine::RawImage>(r, "mType2/mButton/mChapterTaskTitle/mLight");
    mChapterTaskTitle = ui::UIFind::Get<engine::Text>(r, "mType2/mButton/mChapterTaskTitle");
    mButton = ui::UIFind::Get<engine::Button>(r, "mType2/mButton");
    mType2 = ui::UIFind::Get<engine::RectTransform>(r, "mType2");
    const std::string empty = app::TableManager::Instance().GetLocalString("");
    for (const auto& t : {mChapterTaskTitle, mChapterTaskNum, mChapterTaskText}) {
        if (t) t->SetText(empty);
    }
    bound_ = true;
    // Has to come before the ShowData call below, whose tween grows the panel to full size once
    // there is a row to show.
    r->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    Wire(*this, mButton, &HUDChapterTask::OnButtonClick_mButton);
    // Keeps a repeated OnStart from subscribing twice, which would redraw the panel twice per
    // refresh.
    if (!subscribed_) {
        core::EventManager::Instance().Subscribe(
            core::ChapterTaskListRefresh, Action::Bind<&HUDChapterTask::ShowData>(std::static_pointer_cast<HUDChapterTask>(shared_from_this())));
        subscribed_ = true;
    }
    ShowData();
    ShowLight();
}

void HUDChapterTask::OnHide() {
    Unwire(mUpBtn);
    Unwire(mUnfoldBtn);
    Unwire(mButton);
    // OnHide can run on hiding and again on destruction; the flag makes the second run skip the
    // unsubscribing. The action passed below is bound anew to the same method and panel, as no
    // handle is stored.
    if (!subscribed_) return;
    subscribed_ = false;
    core::EventManager::Instance().Unsubscribe(
        core::ChapterTaskListRefresh, Action::Bind<&HUDChapterTask::ShowData>(std::static_pointer_cast<HUDChapterTask>(shared_from_this())));
}

void HUDChapterTask::ShowData() {
    auto& store = ChapterTaskInstance::Instance();
    // Chapter 0 means there is no current chapter. The bound_ test covers a call from OnEnable
    // before OnStart has found the widgets.
    if (store.NowChapterNumber == 0 || !bound_ || !engine::Alive(gameObject())) return;
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Chapter_task>();
    if (!table) return;
    const std::int32_t chapter = store.NowChapterNumber;
    const ExcelToProtobuf::Chapter_task* chosen = nullptr;
    const ExcelToProtobuf::Chapter_task* last = nullptr;
    // Takes the first row, in table order, that FinishTasks does not mark true; a row that is
    // missing there or marked false qualifies. If the chapter's first two rows are marked true and
    // the third is not, the third is chosen, while last runs on to the chapter's final row. Rows
    // of order 0 are passed over.
    for (const auto& row : table.Rows()) {
        if (row.chapter() != chapter || row.order() == 0) continue;
        last = &row;
        const auto f = store.FinishTasks.find(row.id());
        if (chosen == nullptr && (f == store.FinishTasks.end() || !f->second)) chosen = &row;
    }
    // With every task claimed, the chapter's last row stands in, so that the claimed state below
    // still has a row to work with.
    if (chosen == nullptr) chosen = last;
    // A chapter without task rows has nothing to show: the panel stays as it is (hidden at first).
    if (chosen == nullptr) return;
    const ExcelToProtobuf::Chapter_task row = *chosen;
    TweenEngine::Scale(transform(), Vector3(1.0f, 1.0f, 1.0f), 0.25f);

    auto& tables = app::TableManager::Instance();
    const std::string desc = store.GetChapterDesc(row);
    auto root = transform();
    if (auto icon = ui::UIFind::Get<engine::Image>(root, "Title/BG/Image (2)")) {
        icon->SetSprite(row.icon());
        icon->SetNativeSize();
    }
    // In FinishTasks, true means claimed and false means finished but unclaimed. Such a task takes
    // its target, param1, as its progress, so it reads as full, for example (5/5). A task in
    // neither map counts as running with progress 0.
    enum class State { Running, Finished, Claimed } state = State::Running;
    std::int64_t progress = 0;
    if (const auto f = store.FinishTasks.find(row.id()); f != store.FinishTasks.end()) {
        state = f->second ? State::Claimed : State::Finished;
        progress = row.param1();
    } else if (const auto r = store.RunTasks.find(row.id()); r != store.RunTasks.end()) {
        progress = r->second;  // all 64 bits, as the task screen counts it
    }
    CanGet = state == State::Finished;
    auto& colors = app::ColorInstance::Instance();
    const std::string counted = app::CompositeFormat::Format("({0}/{1})", {std::to_string(progress), std::to_string(row.param1())});
    // Progress 3 of 5 gives (3/5) in the fixed colour; from 5 of 5 on, the text turns to green_03.
    const std::string progressText = progress >= row.param1() ? colors.NameAddColor(counted, colors.GetColor("green_03"))
                                                              : colors.NameAddColor(counted, std::string_view("#ECE5D8"));

    // Undoes the look of the previous draw, which may have left lights on and endless pulses
    // running. The title's scale is reset because a killed tween leaves it in mid-swing; the
    // chest's scale is set in each case below.
    Show(mLight, false);
    Show(mLight1, false);
    auto chest = ui::UIFind::Get<engine::Image>(root, "mType2/mButton/Chest");
    auto chestT = chest ? chest->transform() : nullptr;
    if (chestT) TweenEngine::Instance().Kill(*chestT);
    auto titleT = mChapterTaskTitle ? mChapterTaskTitle->transform() : nullptr;
    if (titleT) {
        TweenEngine::Instance().Kill(*titleT);
        titleT->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    }
    std::string first = desc;
    std::string second = progressText;
    // The claimed state has no action to name; the other two show theirs.
    if (mChapterTaskText) mChapterTaskText->gameObject()->SetActive(state != State::Claimed);
    switch (state) {
        case State::Running:
            if (chestT) chestT->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
            if (mChapterTaskText) mChapterTaskText->SetText(tables.GetLocalString("ui_btn_building_upgrade_01"));
            break;
        case State::Finished:
            if (chestT) {
                chestT->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
                app::UIManager::Instance().SetImgNormal(chest);
                TweenEngine::Scale(chestT, 1.05f, 0.5f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
            }
            if (mChapterTaskText) mChapterTaskText->SetText(tables.GetLocalString("ui_btn_chapter_01"));
            Pulse(titleT, 1.025f, engine::Ease::InOutSine);
            Show(mLight, true);
            Show(mLight1, true);
            break;
        case State::Claimed:
            if (chestT) chestT->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
            // The claimed text takes the place of the task description, and the progress line is
            // left empty.
            first = tables.GetLocalString("ui_chapter_bar_txt_01");
            second.clear();
            Pulse(titleT, 1.025f, engine::Ease::InOutSine);
            Show(mLight, true);
            Show(mLight1, true);
            break;
    }
    if (mChapterTaskTitle) mChapterTaskTitle->SetText(first + "\n" + second);
    // A copy of the drawn row, so a later tap refers to this task even if the store has changed
    // since.
    ShowTask = row;
    heroes::TroopInstance::Instance().showTaskId = row.id();
}

// Sweeps the two lights towards each other, mLight from y -350 and mLight1 from y 350, both
// reaching 0 after 3 s. The fade waits 2 s and lasts 1 s, so it ends together with the move.
void HUDChapterTask::ShowLight() {
    if (mLight) {
        auto t = mLight->transform();
        // The fade is tied to the image and the move to its transform, so each needs its own Kill.
        // The alpha then returns to 1, because the previous sweep left it at 0.
        TweenEngine::Instance().Kill(*mLight);
        TweenEngine::Instance().Kill(*t);
        mLight->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        TweenEngine::Fade(mLight, 0.0f, 1.0f)->SetDelay(2.0f);
        t->SetLocalPosition(Vector3(0.0f, -350.0f, 0.0f));
        TweenEngine::LocalMoveY(t, 0.0f, 3.0f);
    }
    if (mLight1) {
        auto t = mLight1->transform();
        TweenEngine::Instance().Kill(*mLight1);
        TweenEngine::Instance().Kill(*t);
        mLight1->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        TweenEngine::Fade(mLight1, 0.0f, 1.0f)->SetDelay(2.0f);
        t->SetLocalPosition(Vector3(0.0f, 350.0f, 0.0f));
        // Only this move restarts the pair, so without mLight1 the sweep runs once. The weak
        // pointer keeps the endless chain from holding the panel alive and ends it when the panel
        // is gone.
        std::weak_ptr<HUDChapterTask> weak = std::static_pointer_cast<HUDChapterTask>(shared_from_this());
        TweenEngine::LocalMoveY(t, 0.0f, 3.0f)->OnComplete([weak] {
            if (auto s = weak.lock(); engine::Alive(s)) s->ShowLight();
        });
    }
}

void HUDChapterTask::OnButtonClick_mButton() {
    if (auto press = ui::UIFind::Get<engine::Image>(transform(), "mType2/mButton/Image (1)")) {
        // Stops a fade still running from an earlier tap, so that two do not work on the same
        // image. The new one dips to alpha 0.2 in 0.1 s and returns to 1 in 0.15 s.
        TweenEngine::Instance().Kill(*press);
        std::weak_ptr<engine::Image> weak = press;
        TweenEngine::Fade(press, 0.2f, 0.1f)->OnComplete([weak] {
            if (auto p = weak.lock(); engine::Alive(p)) TweenEngine::Fade(p, 1.0f, 0.15f);
        });
    }
    // Empty until ShowData has drawn a row; before that, a tap only plays the press effect.
    if (!ShowTask) return;
    // This branch only sends the request. CanGet and the drawing stay as they are until ShowData
    // runs again.
    if (CanGet) {
        auto req = std::make_shared<msg::task::ChapterTaskGetRewardReq>();
        req->set_taskcfgid(ShowTask->id());
        app::MessageSender::Send(msg::MsgCode::Msg_Task_ChapterTaskGetRewardReq, req);
        return;
    }
    auto& store = ChapterTaskInstance::Instance();
    // Asks the store as it is now, unlike CanGet, which dates from the last draw.
    if (!store.CheckChapterFinish(store.NowChapterNumber)) {
        TasksUiHooks::Current().sendGoto(ShowTask->id());
        core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
        return;
    }
    // The screen arrives through the callback, which calls its OnShow with no data. The callback
    // captures nothing of this panel, so it does not matter whether the panel still exists by
    // then.
    app::UIManager::Instance().ShowUIAsync(UIChapterTask::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(NoData());
    });
}

}  // namespace features::tasks

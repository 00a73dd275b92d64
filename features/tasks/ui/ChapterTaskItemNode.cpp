/*
 * Draws one chapter task and sends the claim for its reward. Create plays the entrance of a new
 * node; OnShow then turns a task id into a table row, reads its state from ChapterTaskInstance and
 * sets texts, buttons and reward grid from it. Nodes are reused for other tasks, so OnShow sets
 * every state-dependent part both ways. The row it keeps in ChapterTask is what the claim button
 * later sends.
 */
#include "features/tasks/ui/ChapterTaskItemNode.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/ui/ChapterTaskRewardScrollView.h"
#include "features/tasks/ui/TaskUiText.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "app/ui/GetOrAddComponent.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

// One value shared by all nodes; it starts at 0 whenever the holder is made anew.
struct ClassWide {
    std::int32_t index = 0;
};

// Accepts a null widget, so a layout without that element is simply skipped.
template <class W>
void Active(const std::shared_ptr<W>& w, bool on) {
    if (w) w->gameObject()->SetActive(on);
}

}  // namespace

std::int32_t& ChapterTaskItemNode::Index() {
    return platform::DroppedOnReset<ClassWide>::Instance("features.tasks.ChapterTaskItemNode.Index").index;
}

void ChapterTaskItemNode::OnStart() {
    auto root = transform();
    mItemIcon = ui::UIFind::Get<engine::Image>(root, "mButton/mItemIcon");
    mItemCount = ui::UIFind::Get<engine::Text>(root, "mButton/mItemCount");
    mChapterTaskRewardScrollView = ui::UIFind::Get<ChapterTaskRewardScrollView>(root, "mButton/mChapterTaskRewardScrollView");
    mCheckImg = ui::UIFind::Get<engine::Image>(root, "mButton/mCheckImg");
    mGotoText = ui::UIFind::Get<engine::Text>(root, "mButton/mGotoBtn/mGotoText");
    mGotoBtn = ui::UIFind::Get<engine::Button>(root, "mButton/mGotoBtn");
    mToBeCompletedText = ui::UIFind::Get<engine::Text>(root, "mButton/mToBeCompletedText");
    mConfimText = ui::UIFind::Get<engine::Text>(root, "mButton/mConfimBtn/mConfimText");
    mConfimBtn = ui::UIFind::Get<engine::Button>(root, "mButton/mConfimBtn");
    mItemText = ui::UIFind::Get<engine::Text>(root, "mButton/mItemText");
    mItemTitle = ui::UIFind::Get<engine::Text>(root, "mButton/mItemTitle");
    mItemImg = ui::UIFind::Get<engine::Image>(root, "mButton/mItemImg");
    mButton = ui::UIFind::Get<engine::Button>(root, "mButton");
    // Makes the list call Create before this node's first task is shown.
    created = false;
}

void ChapterTaskItemNode::Create(std::int32_t index) {
    Index() = index;
    created = true;
    // Staggers the nodes: index 0 starts after 0.15 s, index 3 after 0.6 s, and each is done 0.25
    // s later.
    const float delay = static_cast<float>(index + 1) * 0.15f;
    auto group = app::GetOrAddComponent<engine::CanvasGroup>(gameObject());
    group->SetAlpha(0.0f);
    engine::TweenEngine::Fade(group, 1.0f, 0.25f)->SetDelay(delay);
    if (mButton) {
        auto t = mButton->transform();
        const engine::Vector3 p = t->localPosition();
        // Only z is kept; x and y are overwritten, so the button's resting place is x = 0, y = 0
        // whatever the layout says.
        t->SetLocalPosition(engine::Vector3(200.0f, 0.0f, p.z));
        engine::TweenEngine::LocalMoveX(t, 0.0f, 0.25f)->SetDelay(delay);
    }
}

void ChapterTaskItemNode::OnShow(const core::BoxedValue& data) {
    Wire(*this, mGotoBtn, &ChapterTaskItemNode::OnButtonClick_mGotoBtn);
    Wire(*this, mConfimBtn, &ChapterTaskItemNode::OnButtonClick_mConfimBtn);
    Wire(*this, mButton, &ChapterTaskItemNode::OnButtonClick_mButton);
    mChapterTaskRewardScrollView = ui::UIFind::Get<ChapterTaskRewardScrollView>(transform(), "mButton/mChapterTaskRewardScrollView");

    // The id is read from the boxed value's text form, so a number and a decimal string both work.
    const std::int32_t id = ParseDecimal(data.ToString());
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(id);
    if (row == nullptr) {
        // Clearing the row keeps a reused node from claiming the task it showed before.
        ChapterTask.reset();
        return;
    }
    ChapterTask = *row;
    auto& store = ChapterTaskInstance::Instance();
    enum class State { Running, Complete, Claimed } state = State::Running;
    std::int64_t progress = 0;
    // Finished tasks are looked up first, and the flag stored with them tells claimed (true) from
    // claimable (false). For a target of 10, a finished task reads "10/10", a running one with 4
    // reads "4/10", and one found in neither map counts as running with "0/10".
    if (const auto f = store.FinishTasks.find(id); f != store.FinishTasks.end()) {
        state = f->second ? State::Claimed : State::Complete;
        progress = row->param1();
    } else if (const auto r = store.RunTasks.find(id); r != store.RunTasks.end()) {
        progress = r->second;
    }
    auto& tables = app::TableManager::Instance();
    if (mItemText) mItemText->SetText(store.GetChapterDesc(*row));
    if (mItemCount) mItemCount->SetText(std::to_string(progress) + "/" + std::to_string(row->param1()));
    if (mItemIcon) mItemIcon->SetSprite(row->icon());
    if (mItemImg) mItemImg->SetSprite(row->image());
    if (mToBeCompletedText) mToBeCompletedText->SetText(tables.GetLocalString("ui_txt_chapter_05"));
    if (mConfimText) mConfimText->SetText(tables.GetLocalString("ui_btn_chapter_01"));

    Active(mCheckImg, state == State::Claimed);
    Active(mToBeCompletedText, state == State::Running);
    Active(mConfimBtn, state == State::Complete);
    if (mConfimBtn) {
        auto t = mConfimBtn->transform();
        // The pulse below loops without end, so a reused node must drop it and return to full size
        // before the new state is applied. It swings between 1 and 0.75, 0.5 s each way.
        engine::TweenEngine::Instance().Kill(*t);
        t->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        if (state == State::Complete) {
            engine::TweenEngine::Scale(t, 0.75f, 0.5f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    }
    Active(mGotoBtn, false);
    if (mChapterTaskRewardScrollView) {
        // Both calls are static and set values for the class rather than for this grid, so they
        // are made directly before the Show they are meant for.
        ChapterTaskRewardScrollView::Create(Index() + 1);
        ChapterTaskRewardScrollView::Geted(state == State::Claimed);
        mChapterTaskRewardScrollView->Show(row->reward());
    }
}

void ChapterTaskItemNode::OnHide() {
    Unwire(mGotoBtn);
    Unwire(mConfimBtn);
    Unwire(mButton);
}

void ChapterTaskItemNode::OnButtonClick_mConfimBtn() {
    // Empty until OnShow has found a row, and again after an id without one; nothing is sent then.
    if (!ChapterTask) return;
    auto req = std::make_shared<msg::task::ChapterTaskGetRewardReq>();
    req->set_taskcfgid(ChapterTask->id());
    app::MessageSender::Send(msg::MsgCode::Msg_Task_ChapterTaskGetRewardReq, req);
}

}  // namespace features::tasks

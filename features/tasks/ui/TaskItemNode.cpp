/*
 * Looks up a task node's widgets and connects its two buttons for as long as it is shown. OnStart
 * has to run before OnShow, which uses the button pointers found there, and OnHide disconnects the
 * same two, also on destruction.
 */
#include "features/tasks/ui/TaskItemNode.h"

#include "features/tasks/ui/ChapterTaskRewardScrollView.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::tasks {

// Each path is relative to this node and has to match the layout's child names; a renamed child
// needs its path changed here as well.
void TaskItemNode::OnStart() {
    auto r = transform();
    mItemIcon = ui::UIFind::Get<engine::Image>(r, "mTaskItem/mItemIcon");
    mItemCount = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mItemCount");
    mChapterTaskRewardScrollView = ui::UIFind::Get<ChapterTaskRewardScrollView>(r, "mTaskItem/mChapterTaskRewardScrollView");
    mCheckImg = ui::UIFind::Get<engine::Image>(r, "mTaskItem/mCheckImg");
    mGotoText = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mGotoBtn/mGotoText");
    mGotoBtn = ui::UIFind::Get<engine::Button>(r, "mTaskItem/mGotoBtn");
    mToBeCompletedText = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mToBeCompletedText");
    mConfimText = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mConfimBtn/mConfimText");
    mConfimBtn = ui::UIFind::Get<engine::Button>(r, "mTaskItem/mConfimBtn");
    mItemText = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mItemText");
    mItemTitle = ui::UIFind::Get<engine::Text>(r, "mTaskItem/mItemTitle");
    mItemImg = ui::UIFind::Get<engine::Image>(r, "mTaskItem/mItemImg");
    mTaskItem = ui::UIFind::Get<engine::RectTransform>(r, "mTaskItem");
}

void TaskItemNode::OnShow(const core::BoxedValue&) {
    // Looked up afresh at each showing, so this pointer replaces the one from OnStart; the path
    // must be kept the same in both places.
    mChapterTaskRewardScrollView = ui::UIFind::Get<ChapterTaskRewardScrollView>(transform(), "mTaskItem/mChapterTaskRewardScrollView");
    Wire(*this, mGotoBtn, &TaskItemNode::OnButtonClick_mGotoBtn);
    Wire(*this, mConfimBtn, &TaskItemNode::OnButtonClick_mConfimBtn);
}

// Has to mirror OnShow: a button wired there needs its Unwire here.
void TaskItemNode::OnHide() {
    Unwire(mGotoBtn);
    Unwire(mConfimBtn);
}

}  // namespace features::tasks

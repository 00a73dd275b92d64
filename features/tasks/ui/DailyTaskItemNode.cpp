/*
 * Looks up the widgets of a daily task node and connects its confirm button while the node is
 * shown. OnStart must come before OnShow, which passes on the button pointer found there; OnHide,
 * also run on destruction, disconnects it.
 */
#include "features/tasks/ui/DailyTaskItemNode.h"

#include "features/tasks/ui/UiBind.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::tasks {

// The paths start at this node's transform and must match the child names in the layout, so
// renaming or moving a child there means changing its path here too. Several widgets are nested in
// others, such as mConfimText under mConfimBtn.
void DailyTaskItemNode::OnStart() {
    auto r = transform();
    mClaimedText = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/mClaimed/mClaimedText");
    mClaimed = ui::UIFind::Get<engine::RectTransform>(r, "mDailyTaskItem/mClaimed");
    mNotReachedText = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/mNotReachedText");
    mConfimText = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/mConfimBtn/mConfimText");
    mConfimBtn = ui::UIFind::Get<engine::Button>(r, "mDailyTaskItem/mConfimBtn");
    mActivityTitle = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/Activity/mActivityTitle");
    mActivityText = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/Activity/mActivityText");
    mDailyTaskDesc = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/mDailyTaskDesc");
    mProgressText = ui::UIFind::Get<engine::Text>(r, "mDailyTaskItem/Progress/mProgressText");
    mDailyTaskItem = ui::UIFind::Get<engine::RectTransform>(r, "mDailyTaskItem");
}

void DailyTaskItemNode::OnShow(const core::BoxedValue&) { Wire(*this, mConfimBtn, &DailyTaskItemNode::OnButtonClick_mConfimBtn); }

void DailyTaskItemNode::OnHide() { Unwire(mConfimBtn); }

}  // namespace features::tasks

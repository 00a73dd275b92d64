/*
 * Finds the row's widgets by child path and ties the button's click handler to the time between
 * showing and hiding. OnStart has to run first, because OnShow and OnHide work on the mButton
 * pointer that it looks up.
 */
#include "features/tasks/ui/ChapterTaskNode.h"

#include "features/tasks/ui/UiBind.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::tasks {

void ChapterTaskNode::OnStart() {
    auto r = transform();
    mButton = ui::UIFind::Get<engine::Button>(r, "mButton");
    mChapterTaskNum = ui::UIFind::Get<engine::Text>(r, "mButton/mChapterTaskNum");
    mChapterTaskText = ui::UIFind::Get<engine::Text>(r, "mButton/mChapterTaskText");
    mChapterTaskTitle = ui::UIFind::Get<engine::Text>(r, "mButton/mChapterTaskTitle");
}

void ChapterTaskNode::OnShow(const core::BoxedValue&) { Wire(*this, mButton, &ChapterTaskNode::OnButtonClick_mButton); }

void ChapterTaskNode::OnHide() { Unwire(mButton); }

}  // namespace features::tasks

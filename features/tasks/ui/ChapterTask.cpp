/*
 * Looks up the panel's widgets once in OnStart, connects its three buttons on show and disconnects
 * them on hide. The lookup has to come first, because wiring uses the pointers it fills.
 */
#include "features/tasks/ui/ChapterTask.h"

#include "features/tasks/ui/ChapterTaskScrollView.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::tasks {

// Paths are relative to this component's own transform and must match the node names of the layout
// exactly; moving a node there means changing its string here.
void ChapterTask::OnStart() {
    auto r = transform();
    mUpBtn = ui::UIFind::Get<engine::Button>(r, "Title/mUpBtn");
    mUnfoldBtn = ui::UIFind::Get<engine::Button>(r, "Title/mUnfoldBtn");
    mChapterTaskText = ui::UIFind::Get<engine::Text>(r, "mType2/mButton/mChapterTaskText");
    mChapterTaskNum = ui::UIFind::Get<engine::Text>(r, "mType2/mButton/mChapterTaskNum");
    mChapterTaskTitle = ui::UIFind::Get<engine::Text>(r, "Title/mChapterTaskTitle");
    mButton = ui::UIFind::Get<engine::Button>(r, "mType2/mButton");
    mType2 = ui::UIFind::Get<engine::RectTransform>(r, "mType2");
    mType1 = ui::UIFind::Get<engine::RectTransform>(r, "mType1");
    mChapterTaskScrollView = ui::UIFind::Get<ChapterTaskScrollView>(r, "mType1/mChapterTaskScrollView");
}

// Each button wired here needs its counterpart in OnHide, so that repeated showing does not pile
// up listeners.
void ChapterTask::OnShow(const core::BoxedValue&) {
    Wire(*this, mUpBtn, &ChapterTask::OnButtonClick_mUpBtn);
    Wire(*this, mUnfoldBtn, &ChapterTask::OnButtonClick_mUnfoldBtn);
    Wire(*this, mButton, &ChapterTask::OnButtonClick_mButton);
}

void ChapterTask::OnHide() {
    Unwire(mUpBtn);
    Unwire(mUnfoldBtn);
    Unwire(mButton);
}

}  // namespace features::tasks

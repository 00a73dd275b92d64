/*
 * Declares a panel whose widget pointers are filled by OnStart and whose button listeners last
 * from OnShow to OnHide.
 */
#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

// A forward declaration is enough for the shared_ptr member; code that uses the list's members
// must include its header.
class ChapterTaskScrollView;

// The chapter panel's second layout with a list; nothing opens it. Its buttons do nothing.
class ChapterTask : public app::UIComponent {
public:
    ChapterTask() = default;
    ChapterTask(const ChapterTask&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mUpBtn() {}
    void OnButtonClick_mUnfoldBtn() {}
    void OnButtonClick_mButton() {}

    // These pointers are null until OnStart has run.
    std::shared_ptr<engine::Button> mUpBtn;
    std::shared_ptr<engine::Button> mUnfoldBtn;
    std::shared_ptr<engine::Text> mChapterTaskText;
    std::shared_ptr<engine::Text> mChapterTaskNum;
    std::shared_ptr<engine::Text> mChapterTaskTitle;
    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::RectTransform> mType2;
    std::shared_ptr<engine::RectTransform> mType1;
    std::shared_ptr<ChapterTaskScrollView> mChapterTaskScrollView;

protected:
    // A panel destroyed while on show gets no separate hide from here, so the listeners are
    // removed through OnHide; after an earlier hide this merely repeats the unwiring.
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

class ChapterTaskRewardScrollView;

// A node of the task page's list, which no code fills: it binds its widgets and its two buttons,
// which do nothing, and shows nothing.
class TaskItemNode : public app::UIComponent {
public:
    TaskItemNode() = default;
    TaskItemNode(const TaskItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mGotoBtn() {}
    void OnButtonClick_mConfimBtn() {}

    std::shared_ptr<engine::Image> mItemIcon;
    std::shared_ptr<engine::Text> mItemCount;
    std::shared_ptr<ChapterTaskRewardScrollView> mChapterTaskRewardScrollView;
    std::shared_ptr<engine::Image> mCheckImg;
    std::shared_ptr<engine::Text> mGotoText;
    std::shared_ptr<engine::Button> mGotoBtn;
    std::shared_ptr<engine::Text> mToBeCompletedText;
    std::shared_ptr<engine::Text> mConfimText;
    std::shared_ptr<engine::Button> mConfimBtn;
    std::shared_ptr<engine::Text> mItemText;
    std::shared_ptr<engine::Text> mItemTitle;
    std::shared_ptr<engine::Image> mItemImg;
    std::shared_ptr<engine::RectTransform> mTaskItem;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks

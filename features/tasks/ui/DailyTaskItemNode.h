#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

// A node of the daily task page's list, which no code fills: its confirm button does nothing.
class DailyTaskItemNode : public app::UIComponent {
public:
    DailyTaskItemNode() = default;
    DailyTaskItemNode(const DailyTaskItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mConfimBtn() {}

    std::shared_ptr<engine::Text> mClaimedText;
    std::shared_ptr<engine::RectTransform> mClaimed;
    std::shared_ptr<engine::Text> mNotReachedText;
    std::shared_ptr<engine::Text> mConfimText;
    std::shared_ptr<engine::Button> mConfimBtn;
    std::shared_ptr<engine::Text> mActivityTitle;
    std::shared_ptr<engine::Text> mActivityText;
    std::shared_ptr<engine::Text> mDailyTaskDesc;
    std::shared_ptr<engine::Text> mProgressText;
    std::shared_ptr<engine::RectTransform> mDailyTaskItem;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks

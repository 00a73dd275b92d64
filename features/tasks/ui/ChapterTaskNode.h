#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::tasks {

// A row of the unused chapter panel's list: writes nothing; its button does nothing.
class ChapterTaskNode : public app::UIComponent {
public:
    ChapterTaskNode() = default;
    ChapterTaskNode(const ChapterTaskNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mButton() {}

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Text> mChapterTaskNum;
    std::shared_ptr<engine::Text> mChapterTaskText;
    std::shared_ptr<engine::Text> mChapterTaskTitle;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks

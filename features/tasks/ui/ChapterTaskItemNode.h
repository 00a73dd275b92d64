#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"
#include "tables/task/Chapter_task.pb.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace features::tasks {

class ChapterTaskRewardScrollView;

// One task of the chapter on show: progress, state (running, complete with a pulsing claim button,
// claimed with a check mark) and its reward grid. The claim sends ChapterTaskGetRewardReq (2302)
// and changes nothing itself; the store's answer redraws the list.
class ChapterTaskItemNode : public app::UIComponent {
public:
    ChapterTaskItemNode() = default;
    ChapterTaskItemNode(const ChapterTaskItemNode&) = default;

    // The index handed to the latest Create of any task node.
    static std::int32_t& Index();

    void OnStart() override;
    // Fades in over 0.25 s and slides from x = 200 after (index + 1) x 0.15 s.
    void Create(std::int32_t index);
    // The data is the task's id.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mGotoBtn() {}
    void OnButtonClick_mButton() {}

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
    std::shared_ptr<engine::Button> mButton;
    std::optional<ExcelToProtobuf::Chapter_task> ChapterTask;
    bool created = false;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::tasks

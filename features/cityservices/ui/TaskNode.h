#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"
#include "protocol/city.pb.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace ExcelToProtobuf {
class Task;
}

namespace features::cityservices {

// One cell of the task order list: the order's type icon, name, quality colour and stars, and
// either its prosperity and favourability or the delivered mark. A click publishes TaskChoose
// (31076) with the order's id; every cell fades its highlight in or out on that event, from its
// start until it is destroyed. Main thread only.
class TaskNode : public app::UIComponent {
public:
    TaskNode() = default;
    // A copy (a cell made from the template) holds no subscription of its own yet.
    TaskNode(const TaskNode& other) : app::UIComponent(other) {}

    void OnStart() override;
    // Data: the order record (a SingleTask).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowData();
    // The entrance of list row `index`: fade, slide from 200 to the right and shrink from 1.25.
    void ShowCreat(std::int32_t index);
    // A cell moved to another row by scrolling: shown at once, without the entrance.
    void ShowAtOnce();
    void TaskChoose(std::int64_t id);
    void OnButtonClick_mButton();

    std::optional<msg::city::SingleTask> singleTask;
    const ExcelToProtobuf::Task* _Task = nullptr;
    std::int64_t TaskID = 0;

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::CanvasGroup> fade;
    std::shared_ptr<engine::Image> mSelectImg, mIcon;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::GameObject> mType1, mType2;
    std::shared_ptr<engine::Text> mProsperityText, mFavorabilityText, mCompletedText;
    std::shared_ptr<engine::Image> mQuestImg, mCheckImg;

protected:
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};

}  // namespace features::cityservices

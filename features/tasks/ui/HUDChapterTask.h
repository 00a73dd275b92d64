#pragma once

#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"
#include "tables/task/Chapter_task.pb.h"

namespace engine {
class Button;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

// The world HUD's chapter panel: the first unclaimed task of the current chapter with its progress,
// and a tap that claims it (finished), leads the troop to it (under way; GotoInstance.SendGoto and
// GuideUINewPlayerMove) or opens UIChapterTask (every task claimed). It stays at scale 0 until the
// store has a current chapter with task rows, and redraws on ChapterTaskListRefresh (31077) and
// when it becomes active. `inst` is the panel last created (the guide presses its button). Main
// thread only; OnHide (also run by the destroy) drops its listeners and subscription.
class HUDChapterTask : public app::UIComponent {
public:
    HUDChapterTask() = default;
    HUDChapterTask(const HUDChapterTask&) = default;

    static std::weak_ptr<HUDChapterTask>& inst();

    void OnStart() override;
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;

    void ShowData();
    void ShowLight();
    void OnButtonClick_mButton();
    void OnButtonClick_mUpBtn() {}
    void OnButtonClick_mUnfoldBtn() {}

    std::shared_ptr<engine::Button> mUpBtn;
    std::shared_ptr<engine::Button> mUnfoldBtn;
    std::shared_ptr<engine::Text> mChapterTaskText;
    std::shared_ptr<engine::Text> mChapterTaskNum;
    std::shared_ptr<engine::RawImage> mLight2;
    std::shared_ptr<engine::RawImage> mLight1;
    std::shared_ptr<engine::RawImage> mLight;
    std::shared_ptr<engine::Text> mChapterTaskTitle;
    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::RectTransform> mType2;
    std::optional<ExcelToProtobuf::Chapter_task> ShowTask;
    bool CanGet = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override { OnHide(); }

private:
    bool bound_ = false;
    bool subscribed_ = false;
};

}  // namespace features::tasks

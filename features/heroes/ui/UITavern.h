#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace google::protobuf {
class Message;
}
namespace features::itemsui {
class TopResource;
}

namespace features::heroes::ui {

// The tavern hub of a city: three choices, the resource bar (coin and diamonds) and a return
// button; the third choice opens the recruitment screen. Each show asks for the tavern's hero
// offer (1743) and installs the one shared handler of its answer (1744), which stays installed
// after the hub hides and fills TroopInstance::DicRecrultHero. Main thread only.
class UITavern : public app::UIComponent {
public:
    static constexpr const char* kName = "UITavern";

    UITavern() = default;
    UITavern(const UITavern&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mButton3();
    void OnButtonClick_mButton2() {}
    void OnButtonClick_mButton1() {}
    void OnButtonClick_mAddBtn() {}
    void OnButtonClick_mReturnBtn();
    // The offer handler: replaces the stored offer with the answer's heroList (by ascending key).
    static void OnRecruitHeroListAck(const std::shared_ptr<google::protobuf::Message>& message);

    std::shared_ptr<engine::Text> mButton3Text, mButton2Text, mButton1Text;
    std::shared_ptr<engine::Image> mButton3SelectImg, mButton2SelectImg, mButton1SelectImg;
    std::shared_ptr<engine::Button> mButton3, mButton2, mButton1;
    std::shared_ptr<engine::Text> mDialogText, mDialogTitle, mTitle;
    std::shared_ptr<features::itemsui::TopResource> mTopResource;
    std::shared_ptr<engine::Button> mReturnBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::heroes::ui

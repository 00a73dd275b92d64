#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace features::kingdom {

// The war (or peace) announcement between two kingdoms: both kingdoms fly in, a flash, their powers
// and the sentence appear; 30 s after it has settled everything fades and the screen closes itself,
// about 31.5 s after the notice; its close button ends it sooner. A new notice restarts the sequence on
// the open screen. A notice naming a kingdom without a Kingdom row closes the screen at once (logged).
// Main thread.
class UIPolicy : public app::UIComponent {
public:
    static constexpr const char* kName = "UIPolicy";

    UIPolicy() = default;
    UIPolicy(const UIPolicy&) = default;

    void OnStart() override;
    // The data is the KingdomRelationTipsNtf; anything else shows nothing.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowFight();
    void OnButtonClick_mCloseBtn();

    std::shared_ptr<msg::kingdom::KingdomRelationTipsNtf> Ntf;

    struct Side {
        std::shared_ptr<engine::CanvasGroup> fader;
        std::shared_ptr<engine::Image> flag;
        std::shared_ptr<engine::Image> badge;
        std::shared_ptr<engine::Text> name;
        std::shared_ptr<engine::CanvasGroup> powerFader;
        std::shared_ptr<engine::Text> power;
    };
    Side kingdoms[2];
    std::shared_ptr<engine::GameObject> mFightDeclare;
    std::shared_ptr<engine::Image> mLight;
    std::shared_ptr<engine::CanvasGroup> mFightDeclareContent;
    std::shared_ptr<engine::Image> mBG;
    std::shared_ptr<engine::Text> mPDeclareContent2;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<engine::Text> mCloseText;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void StopAll();
};

}  // namespace features::kingdom

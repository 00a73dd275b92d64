#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Canvas;
class Text;
}  // namespace engine

namespace features::login {

class PlayerScrollView;
class ServiceScrollView;
class UILogin;

// The server and character choice: the server list, the chosen server's characters, a choose
// button that confirms and closes, and New, which asks for a character on the chosen server (the
// login screen's handler of the answer logs in with it). It works on the current choice itself
// (GameBoot::ServerId, GameBoot::CharacterId). Main thread only; OnHide (also run by the destroy)
// drops its listeners and its subscription.
class UILoginChoose : public app::UIComponent {
public:
    static constexpr const char* kName = "UILoginChoose";

    UILoginChoose() = default;
    UILoginChoose(const UILoginChoose&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ServerInfoChoose();
    void OnButtonClick_mChooseBtn();
    void OnButtonClick_mNewBtn();
    void OnButtonClick_mCloseBtn() {}

    std::shared_ptr<engine::Text> mFinishText;
    std::shared_ptr<engine::Button> mChooseBtn;
    std::shared_ptr<engine::Text> mCancelText;
    std::shared_ptr<engine::Button> mNewBtn;
    std::shared_ptr<PlayerScrollView> mPlayerScrollView;
    std::shared_ptr<ServiceScrollView> mServiceScrollView;
    std::shared_ptr<engine::Text> mFlagTitle1;
    std::shared_ptr<engine::Text> mFlagTitle;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::weak_ptr<UILogin> uiLogin;

protected:
    // Keeps its own canvas's sorting override on, so that it draws above the screens beneath.
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void BindLists();
    std::weak_ptr<engine::Canvas> canvas_;  // of the screen's root, found once
};

}  // namespace features::login

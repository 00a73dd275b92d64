#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "login.pb.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::login {

// One server of the choice screen's server list: its caption and state, and a mark on the chosen
// server; a click on an online server makes it the chosen one (stored as "Save_ServerID") and
// publishes ServerInfoChoose (31029). Main thread only; OnHide (also run by the destroy) drops its
// listeners and its subscription.
class ServiceNode : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowChoose();
    void OnButtonClick_mButton();
    void OnButtonClick_mNormal() {}

    std::shared_ptr<engine::Text> mStateText;
    std::shared_ptr<engine::Text> mNameText;
    std::shared_ptr<engine::GameObject> mSelect;
    std::shared_ptr<engine::Button> mNormal;
    std::shared_ptr<engine::Button> mButton;
    std::int32_t Index = 0;
    msg::login::ServerInfo Info;

protected:
    void OnDestroy() override { OnHide(); }
};

// One character of the choice screen's character list: its id, a "New" mark the first time a
// character created here is drawn, and a mark on the current character (which also stores it as
// "Save_PlayerID"); a click makes it current and publishes PlayerChoose (31030).
class PlayerNode : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowChoose();
    void OnButtonClick_mPlayerBtn();

    std::shared_ptr<engine::Text> mItemText2;
    std::shared_ptr<engine::Text> mItemText1;
    std::shared_ptr<engine::Image> mImg;
    std::shared_ptr<engine::Image> mSelect;
    std::shared_ptr<engine::Button> mPlayerBtn;
    std::int32_t Index = 0;
    msg::login::CharacterInfo Info;

protected:
    void OnDestroy() override { OnHide(); }
};

// Every server of the login module's list, in the server's order.
class ServiceScrollView : public ui::RecyclingScrollView {
public:
    std::vector<std::int32_t> dataList;
    void OnShow(const core::BoxedValue& data) override;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

// The chosen server's last two characters, the last first, in a grid.
class PlayerScrollView : public ui::RecyclingScrollView {
public:
    std::vector<std::int64_t> dataList;
    void OnShow(const core::BoxedValue& data) override;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

// The login module's lists, empty when the login scene is not current.
const std::vector<msg::login::ServerInfo>& CurrentServers();
std::vector<msg::login::CharacterInfo>* CurrentCharacters();

}  // namespace features::login

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace features::login {

// A second, simpler chooser of server and character: a grid of server buttons and one of the
// chosen server's characters, each cloned from a hidden template and named with its id; it keeps
// its own choice until its choose button logs in with it, and its create button asks for a
// character on the chosen server. No screen of the road opens it. Main thread only; OnHide (also
// run by the destroy) drops its listeners and handlers.
class ServerInfoListPanel : public app::UIComponent {
public:
    static constexpr const char* kName = "ServerInfoListPanel";

    ServerInfoListPanel() = default;
    ServerInfoListPanel(const ServerInfoListPanel&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ChooseServer(std::int32_t id);
    void ShowPlayerList();
    void ChoosePlayer(std::int64_t id);
    void OnButtonClick_mButtonChoose();
    void OnButtonClick_mButtonCreat();

    std::shared_ptr<engine::Button> mButtonChoose;
    std::shared_ptr<engine::Button> mButtonCreat;
    std::shared_ptr<engine::Button> mPlayerButton;
    std::shared_ptr<engine::Image> mPlayerGrid;
    std::shared_ptr<engine::Button> mServerButton;
    std::shared_ptr<engine::Image> mServerGrid;
    std::vector<std::shared_ptr<engine::GameObject>> ListServerBtn;
    std::int32_t ChooseServerID = 0;
    std::vector<std::shared_ptr<engine::GameObject>> ListPlayerBtn;
    std::int64_t ChoosePlayerID = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnCreateCharacterAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);
    bool registered_ = false;
};

}  // namespace features::login

#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Text;
}

namespace google::protobuf {
class Message;
}

namespace features::login {

enum class ReconnectStep : std::int32_t { None = 0, ReconnectSocket = 1, AuthLogin = 2, CharacterLogin = 3 };

// Restores the game-server connection and the login when the connection drops on the world map:
// reconnects to the address chosen at login (up to nine retries 0.5 s apart), sends AuthReq, then
// LoginReq, and on a zero LoginAck closes itself and restarts the world map's loading. A refused
// character login is repeated every 0.5 s up to ten times; then the client returns to the login
// scene with a tip. Each step travels as UIReconnectStep (31026). Main thread only.
class UIReconnect : public app::UIComponent {
public:
    static constexpr const char* kName = "UIReconnect";
    static constexpr std::int32_t kMaxSocketRetries = 9;
    static constexpr std::int32_t kMaxCharacterLoginTries = 10;

    UIReconnect() = default;
    UIReconnect(const UIReconnect&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    std::shared_ptr<engine::Text> mText;
    ReconnectStep step = ReconnectStep::None;
    std::int32_t ReConnectCount = 0;
    std::int32_t characterLoginTries = 0;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnStep(std::int32_t step);
    void OnConnectSucceed();
    void OnConnectFailed();
    void OnAuthAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);
    void PublishLater(ReconnectStep next);
    bool subscribed_ = false;
};

}  // namespace features::login

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/time/AnswerWait.h"
#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}

namespace google::protobuf {
class Message;
}

namespace features::login {

enum class ReconnectStep : std::int32_t { None = 0, ReconnectSocket = 1, AuthLogin = 2, CharacterLogin = 3 };

// Restores the game-server connection and the login when the connection drops on the world map:
// reconnects to the address chosen at login (up to nine retries 0.5 s apart; a try that has not
// connected within kConnectSeconds of game time is given up and counts as failed), sends AuthReq,
// then LoginReq, and on a zero LoginAck closes itself and restarts the world map's loading. A refused
// character login is repeated every 0.5 s up to ten times; then the client returns to the login
// scene with a tip. Each step travels as UIReconnectStep (31026). Main thread only.
//
// Every end is bounded, as on the first sign-in's road. A round whose connection tries all fail
// stops the rounds at once with the unreachable tip, and waits for a press on the screen. A round
// that ends without a login (the connection drops during it or within kSteadySeconds of game time
// of its login, its AuthReq is refused, or its AuthReq or LoginReq has no answer within
// LoginModule::kLoginAnswerSeconds) counts as dropped; the connection of a refused or unanswered
// round is given up. Each dropped round waits twice as long as the one before it (up to
// kMaxBackOffSeconds) before it starts, and once as many rounds have been dropped as the login
// scene's road is started (the first and LoginModule::kMaxRelogins more) the rounds stop with
// the same tip (a drop or a map entry meanwhile starts nothing). The stop's words come from the
// language tables and stay on the screen until the press. The count outlives the screen, since
// each drop opens the screen again; a new sign-in road forgets it.
class UIReconnect : public app::UIComponent {
public:
    static constexpr const char* kName = "UIReconnect";
    static constexpr std::int32_t kMaxSocketRetries = 9;
    static constexpr std::int32_t kMaxCharacterLoginTries = 10;
    static constexpr float kFirstStepSeconds = 0.5f;
    static constexpr float kMaxBackOffSeconds = 8.0f;
    static constexpr float kSteadySeconds = 30.0f;
    // A connection try's limit, the first sign-in's wait for an answer (LoginModule's): at an
    // address that drops packets the system's own connect time-out would hold each try for minutes.
    static constexpr float kConnectSeconds = 30.0f;
    // Text keys of the screen's words while it reconnects, and once it has stopped.
    static constexpr const char* kReconnectingKey = "ui_reconnect_txt_01";
    static constexpr const char* kStoppedKey = "ui_reconnect_txt_02";
    static std::int32_t MaxDroppedRounds();
    // Game time before the first step of a round that follows `dropped` dropped rounds.
    static float BackOffSeconds(std::int32_t dropped);

    UIReconnect() = default;
    UIReconnect(const UIReconnect&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // A new sign-in road: the rounds of the last world map are forgotten.
    static void ForgetRounds();
    // True once the rounds have stopped for a press on the screen.
    bool Stopped() const;
    // Starts the rounds again once they have stopped; otherwise nothing.
    void OnButtonClick_mBtn();

    std::shared_ptr<engine::Text> mText;
    std::shared_ptr<engine::Button> mBtn;
    ReconnectStep step = ReconnectStep::None;
    std::int32_t ReConnectCount = 0;
    std::int32_t characterLoginTries = 0;

protected:
    void OnDestroy() override;

private:
    void OnStep(std::int32_t step);
    void OnConnectSucceed();
    void OnConnectFailed();
    void AwaitConnect();
    void GiveUpConnect();
    void OnAuthAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);
    void PublishLater(ReconnectStep next, float seconds = kFirstStepSeconds);
    void AwaitAnswer();
    void StartRound();
    void DropRound(const std::string& why);
    void NextRound();
    void StopRounds(const std::string& why);
    void ShowText();
    bool subscribed_ = false;
    std::int32_t pendingTimer_ = -1;  // the one step waiting for its timer; -1: none
    app::AnswerWait answer_;          // the AuthReq's or LoginReq's wait for its answer
    app::AnswerWait connect_;         // the connection try's wait for its outcome
};

}  // namespace features::login

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/scene/MapModule.h"
#include "app/time/AnswerWait.h"
#include "protocol/login.pb.h"

namespace google::protobuf {
class Message;
}

namespace app {

// The module of "LoginScene": opens the tip root and the login screen, listens for the first
// successful login answer and initialises the feature stores at every entry. It also bounds the
// road for the login screens, whose instances a lost connection replaces: how often the road
// starts again, and how long a login request waits for its answer. Main thread only.
class LoginModule : public MapModule {
public:
    static constexpr const char* kSceneName = "LoginScene";
    // The screens every entry opens.
    static constexpr const char* kTipRoot = "UITipRoot";
    static constexpr const char* kLoginScreen = "UILogin";
    // Roads that start again after the first one (a lost connection reopens the login screen)
    // before the screen stops and waits for the player.
    static constexpr std::int32_t kMaxRelogins = 10;
    // Game time a LoginReq, an AuthReq or a CreateCharacterReq waits for its answer.
    static constexpr float kLoginAnswerSeconds = 30.0f;

    // Filled by the login screens; emptied on exit.
    std::vector<msg::login::ServerInfo> ListServerInfo;
    std::vector<msg::login::CharacterInfo> ListCharacter;

    // Counts a road that starts; false once the first road and kMaxRelogins more have started
    // since the entry or the last ResetRoads.
    bool BeginRoad();
    void ResetRoads() { roadsStarted_ = 0; }
    std::int32_t RoadsStarted() const { return roadsStarted_; }
    // A LoginReq went out: `onTimeout` runs when no LoginAck (of any code) arrives within
    // kLoginAnswerSeconds. A later call replaces the earlier wait. The screens wait for the
    // AuthAck, the CreateCharacterAck and the entrance the same way and end the wait with
    // AnswerArrived; after a successful LoginAck the map entry waits with the LoginReq's timeout.
    void AwaitLoginAnswer(std::function<void()> onTimeout);
    void AnswerArrived() { answerWait_.Stop(); }

    void OnEnter() override;
    void OnExit() override;
    void Update() override {}

    // The login answer (LoginAck): only code 0 counts as success; the first success opens the
    // loading screen and removes every handler of LoginAck.
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);

private:
    std::int32_t roadsStarted_ = 0;
    AnswerWait answerWait_;
    std::function<void()> lastTimeout_;  // of the last wait: the map entry's wait ends the same way
};

}  // namespace app

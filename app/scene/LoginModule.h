#pragma once

#include <memory>
#include <vector>

#include "app/scene/MapModule.h"
#include "protocol/login.pb.h"

namespace google::protobuf {
class Message;
}

namespace app {

// The module of "LoginScene": opens the tip root and the login screen, listens for the first
// successful login answer and initialises the feature stores at every entry.
class LoginModule : public MapModule {
public:
    // Filled by the login screens; emptied on exit.
    std::vector<msg::login::ServerInfo> ListServerInfo;
    std::vector<msg::login::CharacterInfo> ListCharacter;

    void OnEnter() override;
    void OnExit() override;
    void Update() override {}

    // The login answer (LoginAck): only code 0 counts as success; the first success opens the
    // loading screen and removes every handler of LoginAck.
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);
};

}  // namespace app

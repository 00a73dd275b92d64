#include "app/scene/LoginModule.h"

#include "app/boot/GameBoot.h"
#include "app/state/GameInstance.h"
#include "app/state/ScreenCallbacks.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "platform/engine/Debug.h"
#include "core/MyEventAction.h"
#include "protocol/MsgCode.h"

namespace app {

void LoginModule::OnEnter() {
    roadsStarted_ = 0;
    auto& screens = UIManager::Instance();
    screens.ShowUIAsync(kTipRoot, ScreenCallbacks::ShowWithNoData());
    screens.ShowUIAsync(kLoginScreen, ScreenCallbacks::ShowWithNoData());
    auto self = std::static_pointer_cast<LoginModule>(shared_from_this());
    core::EventManager::Instance().Subscribe(
        msg::MsgCode::Msg_Login_LoginAck,
        core::MyEventAction<std::shared_ptr<google::protobuf::Message>>::Bind<&LoginModule::OnLoginAck>(self));
    GameInstance::Instance().Init();
}

void LoginModule::OnExit() {
    answerWait_.Stop();
    UIManager::Instance().CloseUI(kLoginScreen);
    ListServerInfo.clear();
    ListCharacter.clear();
}

bool LoginModule::BeginRoad() {
    if (roadsStarted_ > kMaxRelogins) return false;
    ++roadsStarted_;
    return true;
}

void LoginModule::AwaitLoginAnswer(std::function<void()> onTimeout) {
    lastTimeout_ = onTimeout;
    answerWait_.Await(kLoginAnswerSeconds, std::move(onTimeout));
}

void LoginModule::OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::LoginAck>(message);
    if (ack) answerWait_.Stop();  // answered, whatever the code
    // An error code, positive or negative, is no login.
    if (!ack || ack->code() != 0) return;
    GameInstance::Instance().mPID = ack->pid();
    GameBoot::CharacterId = ack->pid();
    GameBoot::AccountLogonSuccess();
    UIManager::Instance().ShowUIAsync("UILoading", ScreenCallbacks::ShowWithNoData());
    core::EventManager::Instance().RemoveAllSubscribe(msg::MsgCode::Msg_Login_LoginAck);
    // The map entry that travels on waits as long as the login did and ends the same way, with
    // the loading screen taken down so that the tip and the retry can be seen and pressed. The
    // travel's exit ends the wait.
    if (auto timeout = lastTimeout_) {
        AwaitLoginAnswer([timeout] {
            engine::Debug::LogWarning("LoginModule: no map entry came within the login answer's time limit");
            UIManager::Instance().CloseUI("UILoading");
            timeout();
        });
    }
}

}  // namespace app

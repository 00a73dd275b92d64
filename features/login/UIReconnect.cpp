#include "features/login/UIReconnect.h"

#include "app/boot/GameBoot.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/login/LoginSettings.h"
#include "login.pb.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

void Publish(ReconnectStep step) {
    core::EventManager::Instance().Publish(core::UIReconnectStep, static_cast<std::int32_t>(step));
}

}  // namespace

void UIReconnect::OnStart() {
    mText = ui::UIFind::Get<engine::Text>(transform(), "mText");
    auto self = std::static_pointer_cast<UIReconnect>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::UIReconnectStep, core::MyEventAction<std::int32_t>::Bind<&UIReconnect::OnStep>(self));
    bus.Subscribe(app::ConnectSucceed, core::MyEventAction<>::Bind<&UIReconnect::OnConnectSucceed>(self));
    bus.Subscribe(app::ConnectFailed, core::MyEventAction<>::Bind<&UIReconnect::OnConnectFailed>(self));
    subscribed_ = true;
}

void UIReconnect::OnShow(const core::BoxedValue&) {
    step = ReconnectStep::None;
    ReConnectCount = 0;
    characterLoginTries = 0;
    PublishLater(ReconnectStep::ReconnectSocket);
}

void UIReconnect::PublishLater(ReconnectStep next) {
    app::TimeInstance::Instance().AddTimerCallback(0.5f, [next] { Publish(next); }, false, GetLifeToken());
}

void UIReconnect::OnHide() {
    if (!subscribed_) return;
    subscribed_ = false;
    auto& bus = core::EventManager::Instance();
    for (std::int32_t id : {static_cast<std::int32_t>(core::UIReconnectStep), static_cast<std::int32_t>(app::ConnectSucceed),
                            static_cast<std::int32_t>(app::ConnectFailed)}) {
        bus.RemoveAllSubscribe(id);
    }
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
    network.UnregisterReceivePBCallBack(Code::Msg_Login_LoginAck);
}

void UIReconnect::OnStep(std::int32_t value) {
    step = static_cast<ReconnectStep>(value);
    auto self = std::static_pointer_cast<UIReconnect>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    switch (step) {
        case ReconnectStep::ReconnectSocket:
            LoginSettings::Instance().Step("reconnecting to the game server");
            app::GameBoot::CreateConnectToGameServer();
            break;
        case ReconnectStep::AuthLogin:
            network.RegisterReceivePBCallBack(Code::Msg_Login_AuthAck, MessageAction::Bind<&UIReconnect::OnAuthAck>(self));
            app::GameBoot::AuthLogin();
            break;
        case ReconnectStep::CharacterLogin:
            network.RegisterReceivePBCallBack(Code::Msg_Login_LoginAck, MessageAction::Bind<&UIReconnect::OnLoginAck>(self));
            ++characterLoginTries;
            app::GameBoot::CharacterLogin();
            break;
        default: break;
    }
}

void UIReconnect::OnConnectSucceed() {
    ReConnectCount = 0;
    Publish(ReconnectStep::AuthLogin);
}

void UIReconnect::OnConnectFailed() {
    ReConnectCount += 1;
    if (ReConnectCount <= kMaxSocketRetries) PublishLater(ReconnectStep::ReconnectSocket);
}

void UIReconnect::OnAuthAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::AuthAck>(message);
    const std::int32_t code = ack ? ack->code() : -1;
    if (code != 0) {
        app::GameInstance::Instance().ShowTipNoLocal(
            app::CompositeFormat::Format("ReLoginError - ErrorCode: {0}", {std::to_string(code)}));
        PublishLater(ReconnectStep::ReconnectSocket);
    } else {
        Publish(ReconnectStep::CharacterLogin);
    }
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
}

void UIReconnect::OnLoginAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::LoginAck>(message);
    const std::int32_t code = ack ? ack->code() : -1;
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_Login_LoginAck);
    if (code != 0) {
        app::GameInstance::Instance().ShowTipNoLocal(
            app::CompositeFormat::Format("Character ReLoginError - ErrorCode: {0}", {std::to_string(code)}));
        if (characterLoginTries < kMaxCharacterLoginTries) {
            PublishLater(ReconnectStep::CharacterLogin);
        } else {
            // The server keeps refusing the character: start the road again from the login scene.
            app::GameInstance::Instance().ShowTipNoLocal("The character could not log in again. Please log in.");
            app::UIManager::Instance().CloseUI(kName);
            app::MapManager::Instance().TravelToScene("LoginScene", false);
        }
        return;
    }
    LoginSettings::Instance().Step("logged in again; resuming the world map");
    app::UIManager::Instance().CloseUI(kName);
    if (app::MapManager::Exists()) {
        if (auto world = std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule())) {
            world->Reconnect();
        }
    }
}

}  // namespace features::login

#include "features/login/UIReconnect.h"

#include "app/boot/GameBoot.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "app/scene/LoginModule.h"
#include "features/login/LoginSettings.h"
#include "login.pb.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

void Publish(ReconnectStep step) {
    core::EventManager::Instance().Publish(core::UIReconnectStep, static_cast<std::int32_t>(step));
}

// The rounds since the last steady session, for the process: every drop opens the screen again.
struct Rounds {
    std::int32_t dropped = 0;  // rounds in a row that ended in a drop
    bool open = false;         // a round has started and not logged in yet
    bool loggedIn = false;     // a round has logged in, at `loggedInAt` (game time)
    float loggedInAt = 0.0f;
    bool stopped = false;      // the rounds wait for a press
    const void* screen = nullptr;  // the screen running the rounds (compared only)
};

Rounds& State() {
    static Rounds* state = [] {
        auto* created = new Rounds();
        platform::StateRegistry::Register("features::login::UIReconnect", [created] { *created = Rounds(); });
        return created;
    }();
    return *state;
}

}  // namespace

static_assert(UIReconnect::kConnectSeconds == app::LoginModule::kLoginAnswerSeconds,
              "a connection try waits as long as the first sign-in waits for an answer");

std::int32_t UIReconnect::MaxDroppedRounds() { return 1 + app::LoginModule::kMaxRelogins; }

float UIReconnect::BackOffSeconds(std::int32_t dropped) {
    float seconds = kFirstStepSeconds;
    for (std::int32_t i = 0; i < dropped && seconds < kMaxBackOffSeconds; ++i) seconds *= 2.0f;
    return seconds < kMaxBackOffSeconds ? seconds : kMaxBackOffSeconds;
}

bool UIReconnect::Stopped() const { return State().stopped; }

void UIReconnect::OnStart() {
    mText = ui::UIFind::Get<engine::Text>(transform(), "mText");
    mBtn = ui::UIFind::Get<engine::Button>(transform(), "mBtn");
    if (mBtn) {
        std::weak_ptr<UIReconnect> weak = std::static_pointer_cast<UIReconnect>(shared_from_this());
        mBtn->onClick.RemoveAllListeners();
        mBtn->onClick.AddListener(
            [weak] {
                if (auto s = weak.lock()) s->OnButtonClick_mBtn();
            },
            GetLifeToken());
    }
    auto self = std::static_pointer_cast<UIReconnect>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::UIReconnectStep, core::MyEventAction<std::int32_t>::Bind<&UIReconnect::OnStep>(self));
    bus.Subscribe(app::ConnectSucceed, core::MyEventAction<>::Bind<&UIReconnect::OnConnectSucceed>(self));
    bus.Subscribe(app::ConnectFailed, core::MyEventAction<>::Bind<&UIReconnect::OnConnectFailed>(self));
    subscribed_ = true;
}

void UIReconnect::OnShow(const core::BoxedValue&) {
    Rounds& rounds = State();
    // Stopped, the screen waits for a press: neither a later drop nor a map entry's check of the
    // connection starts it again. A round still waiting for its first step is told of the same
    // drop once more (the map entered meanwhile checks the connection too).
    if (rounds.stopped || (rounds.open && step == ReconnectStep::None && pendingTimer_ >= 0)) {
        rounds.screen = this;
        ShowText();  // a screen opened anew over the stop shows it too
        return;
    }
    const float now = engine::Time::time();
    // A drop during a round, or soon after its login, is one more dropped round; a drop after a
    // steady session (or the first sign-in's) starts the count again.
    const bool quick = rounds.open || (rounds.loggedIn && now - rounds.loggedInAt < kSteadySeconds);
    rounds.dropped = quick ? rounds.dropped + 1 : 0;
    rounds.loggedIn = false;
    rounds.screen = this;
    ShowText();
    NextRound();
}

void UIReconnect::NextRound() {
    const std::int32_t dropped = State().dropped;
    if (dropped >= MaxDroppedRounds()) {
        StopRounds("after " + std::to_string(dropped) + " dropped rounds");
        return;
    }
    StartRound();
}

void UIReconnect::StartRound() {
    Rounds& rounds = State();
    rounds.open = true;
    answer_.Stop();
    connect_.Stop();
    step = ReconnectStep::None;
    ReConnectCount = 0;
    characterLoginTries = 0;
    PublishLater(ReconnectStep::ReconnectSocket, BackOffSeconds(rounds.dropped));
}

void UIReconnect::DropRound(const std::string& why) {
    LoginSettings::Instance().Step("re-login round dropped: " + why);
    // The connection is given up, so that nothing of it (a late answer, its close) reaches the
    // next round.
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
    network.UnregisterReceivePBCallBack(Code::Msg_Login_LoginAck);
    network.CloseConnect();
    answer_.Stop();
    connect_.Stop();
    ++State().dropped;
    NextRound();
}

void UIReconnect::StopRounds(const std::string& why) {
    Rounds& rounds = State();
    rounds.open = false;
    rounds.stopped = true;
    rounds.screen = this;
    LoginSettings::Instance().Step("reconnect stopped " + why);
    if (pendingTimer_ >= 0) app::TimeInstance::Instance().RemoveCallback(pendingTimer_);
    pendingTimer_ = -1;
    answer_.Stop();
    connect_.Stop();
    step = ReconnectStep::None;
    // No connection is left to give up: the last one dropped, failed or was given up.
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
    network.UnregisterReceivePBCallBack(Code::Msg_Login_LoginAck);
    app::GameInstance::Instance().ShowTipNoLocal(Local(kStoppedKey));
    ShowText();
}

void UIReconnect::ShowText() {
    // The screen's own words: nothing else writes them, so the stop's stay until the press.
    if (mText) mText->SetText(Local(State().stopped ? kStoppedKey : kReconnectingKey));
}

void UIReconnect::OnButtonClick_mBtn() {
    if (!State().stopped) return;
    State() = Rounds();
    State().screen = this;
    LoginSettings::Instance().Step("reconnect started again by a press");
    ShowText();
    StartRound();
}

void UIReconnect::PublishLater(ReconnectStep next, float seconds) {
    // One step waits at a time: a round started anew replaces what the last one had armed.
    auto& timers = app::TimeInstance::Instance();
    if (pendingTimer_ >= 0) timers.RemoveCallback(pendingTimer_);
    std::weak_ptr<UIReconnect> weak = std::static_pointer_cast<UIReconnect>(shared_from_this());
    pendingTimer_ = timers.AddTimerCallback(
        seconds,
        [weak, next] {
            if (auto self = weak.lock()) self->pendingTimer_ = -1;  // ids are reused once a timer has run
            Publish(next);
        },
        false, GetLifeToken());
}

void UIReconnect::OnDestroy() {
    OnHide();
    if (State().screen == this) State().screen = nullptr;
}

void UIReconnect::ForgetRounds() { State() = Rounds(); }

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
    answer_.Stop();
    connect_.Stop();
}

void UIReconnect::OnStep(std::int32_t value) {
    step = static_cast<ReconnectStep>(value);
    auto self = std::static_pointer_cast<UIReconnect>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    switch (step) {
        case ReconnectStep::ReconnectSocket:
            LoginSettings::Instance().Step("reconnecting to the game server");
            app::GameBoot::CreateConnectToGameServer();
            AwaitConnect();
            break;
        case ReconnectStep::AuthLogin:
            network.RegisterReceivePBCallBack(Code::Msg_Login_AuthAck, MessageAction::Bind<&UIReconnect::OnAuthAck>(self));
            app::GameBoot::AuthLogin();
            AwaitAnswer();
            break;
        case ReconnectStep::CharacterLogin:
            network.RegisterReceivePBCallBack(Code::Msg_Login_LoginAck, MessageAction::Bind<&UIReconnect::OnLoginAck>(self));
            ++characterLoginTries;
            app::GameBoot::CharacterLogin();
            AwaitAnswer();
            break;
        default: break;
    }
}

void UIReconnect::AwaitAnswer() {
    std::weak_ptr<UIReconnect> weak = std::static_pointer_cast<UIReconnect>(shared_from_this());
    // The first sign-in's wait: an answer that does not come ends the round as a dropped one.
    answer_.Await(app::LoginModule::kLoginAnswerSeconds, [weak] {
        auto self = weak.lock();
        if (self && engine::Alive(self)) self->DropRound("the game server did not answer");
    });
}

void UIReconnect::AwaitConnect() {
    std::weak_ptr<UIReconnect> weak = std::static_pointer_cast<UIReconnect>(shared_from_this());
    connect_.Await(kConnectSeconds, [weak] {
        auto self = weak.lock();
        if (self && engine::Alive(self)) self->GiveUpConnect();
    });
}

void UIReconnect::GiveUpConnect() {
    LoginSettings::Instance().Step("connection try given up after " + std::to_string(static_cast<int>(kConnectSeconds)) + " s");
    // Closed without an event: the try's own outcome, however late, reaches nothing.
    app::NetworkManager::Instance().CloseConnect();
    OnConnectFailed();
}

void UIReconnect::OnConnectSucceed() {
    connect_.Stop();
    ReConnectCount = 0;
    Publish(ReconnectStep::AuthLogin);
}

void UIReconnect::OnConnectFailed() {
    connect_.Stop();
    if (State().stopped) return;
    ReConnectCount += 1;
    if (ReConnectCount <= kMaxSocketRetries) {
        PublishLater(ReconnectStep::ReconnectSocket);
        return;
    }
    // As on the first sign-in's road: a server that cannot be reached waits for the player.
    StopRounds("after " + std::to_string(ReConnectCount) + " failed connections");
}

void UIReconnect::OnAuthAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::AuthAck>(message);
    const std::int32_t code = ack ? ack->code() : -1;
    answer_.Stop();
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
    if (code != 0) {
        app::GameInstance::Instance().ShowTipNoLocal(
            app::CompositeFormat::Format("ReLoginError - ErrorCode: {0}", {std::to_string(code)}));
        DropRound("AuthAck refused with code " + std::to_string(code));
        return;
    }
    Publish(ReconnectStep::CharacterLogin);
}

void UIReconnect::OnLoginAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::LoginAck>(message);
    const std::int32_t code = ack ? ack->code() : -1;
    answer_.Stop();
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_Login_LoginAck);
    if (code != 0) {
        app::GameInstance::Instance().ShowTipNoLocal(
            app::CompositeFormat::Format("Character ReLoginError - ErrorCode: {0}", {std::to_string(code)}));
        if (characterLoginTries < kMaxCharacterLoginTries) {
            PublishLater(ReconnectStep::CharacterLogin);
        } else {
            // The server keeps refusing the character: start the road again from the login scene.
            State() = Rounds();
            app::GameInstance::Instance().ShowTipNoLocal("The character could not log in again. Please log in.");
            app::UIManager::Instance().CloseUI(kName);
            app::MapManager::Instance().TravelToScene("LoginScene", false);
        }
        return;
    }
    State().open = false;
    State().loggedIn = true;
    State().loggedInAt = engine::Time::time();
    LoginSettings::Instance().Step("logged in again; resuming the world map");
    app::UIManager::Instance().CloseUI(kName);
    if (app::MapManager::Exists()) {
        if (auto world = std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule())) {
            world->Reconnect();
        }
    }
}

}  // namespace features::login

/*
 * Takes the player from the first screen to a logged-in character, first as a step machine and
 * then as a chain of events. Until the connection is opened, event handlers only record the next
 * loginStep and Update acts on it; after that, connect events and server answers lead straight to
 * the next request. Waits for answers are held by the login module: AnswerArrived ends one, and
 * its expiry leads to StopRoad. The chosen ids live in GameBoot and the server and character lists
 * in the module, so the choice screen works on the same data.
 */
#include "features/login/UILogin.h"

#include <algorithm>

#include "app/accountsdk/EntranceAddresses.h"
#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/login/LoginRegistration.h"
#include "features/login/LoginSettings.h"
#include "features/login/UIReconnect.h"
#include "features/login/LoginPing.h"
#include "features/login/UILoginChoose.h"
#include "login.pb.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NetworkReachability.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
using engine::TweenEngine;
using ui::UIFind;

// Null when there is no map manager or when the current map is not the login scene, so callers
// test the result. It is looked up afresh for each use and not kept, because the current map
// module can change while an answer is under way.
std::shared_ptr<app::LoginModule> CurrentLoginModule() {
    if (!app::MapManager::Exists()) return nullptr;
    return std::dynamic_pointer_cast<app::LoginModule>(app::MapManager::Instance().CurrMapModule());
}

// Ids are stored as text. A missing key reads as "0" and text that does not parse also gives 0, so
// callers can treat 0 as "nothing saved".
std::int64_t StoredId(const char* key) {
    std::int64_t value = 0;
    if (!platform::TextParser::TryParseInt64(engine::PlayerPrefs::GetString(key, "0"), value)) return 0;
    return value;
}

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

void SetScale(const std::shared_ptr<engine::Button>& button, float s) {
    if (button) button->transform()->SetLocalScale(engine::Vector3(s, s, s));
}

}  // namespace

// The stored value defaults to 0, which leaves automatic mode to the two flags; a stored value
// other than 0 turns it off. With the start scene's flag set, a device with nothing stored runs
// automatically and one that stored 1 does not.
bool UILogin::AutoMode() {
    const auto start = app::GameStart::inst();
    const bool scene = (start && start->AutoLogin) || LoginSettings::Instance().forceAutoLogin;
    return scene && engine::PlayerPrefs::GetInt("AutoLogin", 0) == 0;
}

// The paths must match the screen's layout. The code using these widgets tests them for null
// first, so new uses should do the same.
void UILogin::Bind() {
    auto root = transform();
    mBlack = UIFind::Get<engine::Image>(root, "Root/mBlack");
    mBlackLoadingText = UIFind::Get<engine::Text>(root, "Root/mBlackLoading/mBlackLoadingText");
    mBlackLoading = UIFind::Get<engine::Image>(root, "Root/mBlackLoading");
    mlogin = UIFind::Get<engine::Text>(root, "Root/mlogin");
    mVersion = UIFind::Get<engine::Text>(root, "Root/mBtn/mVersion");
    mChoose = UIFind::Get<engine::Text>(root, "Root/mBtn/mChooseBtn/BG/mChoose");
    mChooseBtn = UIFind::Get<engine::Button>(root, "Root/mBtn/mChooseBtn");
    mTitle = UIFind::Get<engine::Text>(root, "Root/mBtn/mStartGame/Mask/BG/mTitle");
    mStartGame = UIFind::Get<engine::Button>(root, "Root/mBtn/mStartGame");
    mBtn = UIFind::Get<engine::Button>(root, "Root/mBtn");
}

// Bind comes before the texts and scales below, which need the widgets it finds. Only part of the
// subscriptions is made here: the SDK and entrance events are added in OnShow, and OnHide ends
// both groups.
void UILogin::OnStart() {
    loginStep = UILoginStep::None;
    ipAddressesList.clear();
    reconnectCount = 0;
    Bind();
    LoginRegistration::InstallMapEntry();
    if (mVersion) mVersion->SetText("Version:" + app::GameBoot::GameClientVersion());
    if (mTitle) mTitle->SetText(Local("ui_server_btn_03"));
    // Zero scale hides both buttons until there is something to choose or start. OnAuthAck grows
    // them to full size, except in automatic mode, where they stay hidden.
    SetScale(mChooseBtn, 0.0f);
    SetScale(mStartGame, 0.0f);
    PlayIntro();

    auto self = std::static_pointer_cast<UILogin>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_Login_AuthAck, MessageAction::Bind<&UILogin::OnAuthAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Login_CreateCharacterAck,
                                      MessageAction::Bind<&UILogin::OnCreateCharacterAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Login_LoginAck, MessageAction::Bind<&UILogin::OnLoginAck>(self));
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::AnonymousLogin_Success, core::MyEventAction<>::Bind<&UILogin::OnAnonymousLogin>(self));
    bus.Subscribe(app::ConnectSucceed, core::MyEventAction<>::Bind<&UILogin::OnConnectSucceed>(self));
    bus.Subscribe(app::ConnectFailed, core::MyEventAction<>::Bind<&UILogin::OnConnectFailed>(self));
    handlersRegistered_ = true;
}

// The intro runs beside the sign-in and nothing waits for it. Its callbacks hold the images
// themselves and not the screen, so they do not depend on the screen still being there.
void UILogin::PlayIntro() {
    if (!mBlack) return;
    auto black = mBlack;
    auto logo = UIFind::Get<engine::Transform>(transform(), "Root/mBlackLoading/Logo");
    auto blackImage = UIFind::Get<engine::Image>(transform(), "Root/mBlackLoading/Black");
    // The cover starts to fade at 0.5 s and is gone at 2.0 s. Only then does the callback start
    // the rest: the logo moves and shrinks from 2.1 s to 2.6 s, and the second black image fades
    // from 2.25 s to 3.25 s.
    TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(black), 0.0f, 1.5f)
        ->SetDelay(0.5f)
        ->OnComplete([black, logo, blackImage] {
            if (logo) {
                TweenEngine::LocalMove(logo, engine::Vector3(-579.5f, 305.4f, 0.0f), 0.5f)->SetDelay(0.1f);
                TweenEngine::Scale(logo, 0.8f, 0.5f)->SetDelay(0.1f);
            }
            if (auto go = black->gameObject()) go->SetActive(false);
            if (blackImage) TweenEngine::Fade(std::static_pointer_cast<engine::Graphic>(blackImage), 0.0f, 1.0f)->SetDelay(0.25f);
        });
}

// Run on each show. Old listeners are removed first, otherwise a second show would make one click
// call its handler twice.
void UILogin::SetListeners() {
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UILogin::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        // The listener holds the screen weakly, so a button does not keep its own screen alive.
        // The locked pointer then keeps the object in being until the handler returns, even if the
        // handler closes the screen.
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mChooseBtn, &UILogin::OnButtonClick_mChooseBtn);
    bind(mStartGame, &UILogin::OnButtonClick_mStartGame);
    bind(mBtn, &UILogin::OnButtonClick_mBtn);
}

void UILogin::OnShow(const core::BoxedValue&) {
    SetListeners();
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    // The delay also gives the order its safety margin: the two subscriptions below exist before
    // StartRoad starts the SDK, so its SDKInitOK finds a listener.
    app::TimeInstance::Instance().AddTimerCallback(
        0.5f,
        [weak] {
            if (auto self = weak.lock()) self->StartRoad();
        },
        false, GetLifeToken());
    auto self = std::static_pointer_cast<UILogin>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::SDKInitOK, core::MyEventAction<>::Bind<&UILogin::OnSdkInitOk>(self));
    bus.Subscribe(core::GetServerEntance,
                  core::MyEventAction<std::shared_ptr<app::EntranceAddresses>>::Bind<&UILogin::OnServerEntrance>(self));
}

// The tests run in a fixed order, and the SDK starts only when all have passed. The settings are
// tested before BeginRoad is called, so a stop for unreadable settings never reaches the module's
// limit on roads.
void UILogin::StartRoad() {
    if (engine::GetInternetReachability() == engine::NetworkReachability::NotReachable) {
        app::GameInstance::Instance().ShowTipNoLocal(
            "The current network is unavailable. Please check the system configuration.");
        if (mlogin) mlogin->SetText("The network is unavailable.");
        return;
    }
    // The device's account is in the stored settings: signed in without them, it would be a new one.
    if (engine::PlayerPrefs::Unreadable()) {
        StopRoad(Local(kSettingsUnreadableKey));
        return;
    }
    // A save that failed before the tip layer was up (at start-up, say) is told here.
    if (engine::PlayerPrefs::TakeRefusedSaveNotice()) app::GameInstance::Instance().ShowTipNoLocal(Local(kSettingsNotSavedKey));
    // A connection lost in this scene reopens this screen, which starts the road again: a server
    // that keeps dropping the client would otherwise have it reconnect for good.
    if (auto module = CurrentLoginModule(); module && !module->BeginRoad()) {
        StopRoad(kUnreachableTip);
        return;
    }
    UIReconnect::ForgetRounds();
    LoginSettings::Instance().Step("starting the account SDK");
    // Nothing is returned here. The road continues in OnSdkInitOk when SDKInitOK is published.
    app::GameBoot::V3SDKInit();
}

// Setting roadStopped_ is what arms the press on the screen. Steps, addresses and counters are
// left as they are, since OnButtonClick_mBtn clears them before the next start.
void UILogin::StopRoad(const std::string& tip) {
    roadStopped_ = true;
    ++stops_;
    LoginSettings::Instance().Step("road stopped");
    app::GameInstance::Instance().ShowTipNoLocal(tip);
    if (mlogin) {
        mlogin->SetText(tip);
        // OnAuthAck shrinks this text to zero, so a road that stops after the account answer has
        // to bring it back to full size for the tip to be seen.
        mlogin->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    }
}

// Presses count only while the road is stopped, so a touch during a running sign-in cannot start a
// second one. Everything the last road left behind is cleared before the new start: a
// WaitingForCreate still true would make the start button dead, and old addresses would be pinged
// along with the new ones.
void UILogin::OnButtonClick_mBtn() {
    if (!roadStopped_) return;
    roadStopped_ = false;
    WaitingForCreate = false;
    loginStep = UILoginStep::None;
    ipAddressesList.clear();
    pingSender.reset();
    reconnectCount = 0;
    if (auto module = CurrentLoginModule()) module->ResetRoads();
    // With the settings still unreadable, StartRoad would stop again at once. They are read first,
    // and the callback of that read starts the road.
    if (engine::PlayerPrefs::Unreadable()) {
        ReadSettingsAgain();
        return;
    }
    StartRoad();
}

void UILogin::ReadSettingsAgain() {
    LoginSettings::Instance().Step("reading the stored settings again");
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    engine::PlayerPrefs::ReadAgain([weak](bool read) {
        auto self = weak.lock();
        // The read can end after the screen is gone. The object may also still be referenced when
        // the engine has already destroyed it, so both are tested before its widgets are used.
        if (!self || !engine::Alive(self)) return;
        if (read) {
            LoginSettings::Instance().Step("stored settings read");
            // Read only now: the language and the volume they hold were not applied at start-up.
            app::GameBoot::ApplyStoredChoices();
            // The title was set in OnStart, before the stored language was known. It is looked up
            // again after ApplyStoredChoices so that it comes in the player's language.
            if (self->mTitle) self->mTitle->SetText(Local("ui_server_btn_03"));
        }
        // Still unreadable, the road stops again with the same words.
        self->StartRoad();
    });
}

void UILogin::OnHide() {
    for (const auto& button : {mChooseBtn, mStartGame, mBtn}) {
        if (button) button->onClick.RemoveAllListeners();
    }
    // The destroy runs this method as well as the hide. The flag set in OnStart lets the part
    // below run once, while clearing the buttons above can be repeated without effect.
    if (!handlersRegistered_) return;
    handlersRegistered_ = false;
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_Login_AuthAck);
    network.UnregisterReceivePBCallBack(Code::Msg_Login_CreateCharacterAck);
    auto& bus = core::EventManager::Instance();
    // The login module's own LoginAck handler stays: only this screen's leaves.
    bus.Unsubscribe(Code::Msg_Login_LoginAck, MessageAction::Bind<&UILogin::OnLoginAck>(this));
    // These five are removed by id alone, with no handler named, unlike LoginAck above. The ids
    // come from both core and app, and the casts give the list a single element type.
    for (std::int32_t id : {static_cast<std::int32_t>(core::AnonymousLogin_Success), static_cast<std::int32_t>(app::ConnectSucceed),
                            static_cast<std::int32_t>(app::ConnectFailed), static_cast<std::int32_t>(core::SDKInitOK),
                            static_cast<std::int32_t>(core::GetServerEntance)}) {
        bus.RemoveAllSubscribe(id);
    }
    pingSender.reset();
}

// Only records the step; the request for the entrance goes out in the next Update.
void UILogin::OnSdkInitOk() {
    LoginSettings::Instance().Step("account SDK started");
    loginStep = UILoginStep::SDKInitOk;
}

// The wait ends whether or not there are addresses. A null or empty list still goes on to FindIP,
// where Update finds nothing to ping and connects directly.
void UILogin::OnServerEntrance(std::shared_ptr<app::EntranceAddresses> list) {
    if (auto module = CurrentLoginModule()) module->AnswerArrived();
    if (list) {
        for (const auto& address : list->addresses) ipAddressesList.push_back(address);
        LoginSettings::Instance().Step("server entrance: " + std::to_string(list->addresses.size()) + " address(es)");
    } else {
        LoginSettings::Instance().Step("server entrance: no address");
    }
    loginStep = UILoginStep::FindIP;
    // Starts at the largest value so that the first successful ping of this list becomes the
    // candidate, whatever an earlier road measured.
    minRoundtripTime = std::numeric_limits<std::int64_t>::max();
}

// Does at most one step per call and never blocks. Addresses go round FindIP and FindIPWait one at
// a time until the list is empty, then the connection is opened. With round trips of 80, 45 and 60
// ms the second address is kept; if the first had taken 25 ms, the other two would not be pinged.
void UILogin::Update() {
    switch (loginStep) {
        case UILoginStep::SDKInitOk:
            // Moved on before the request, so the next Update does not ask again and a FindIP set
            // by OnServerEntrance is not written over.
            loginStep = UILoginStep::GetServerEntrance;
            app::GameBoot::GetServerEntrance();
            AwaitEntrance();
            break;
        case UILoginStep::FindIP:
            if (!ipAddressesList.empty()) {
                const auto& settings = LoginSettings::Instance();
                // The address stays at the front of the list while it is pinged; FindIPWait reads
                // it from there and removes it when the ping is done.
                pingSender = settings.makePing(ipAddressesList.front(), app::GameBoot::gate_port, settings.pingTimeoutSeconds);
                loginStep = UILoginStep::FindIPWait;
            } else {
                // The fallback is used only when no address is known at all. If all pings of this
                // road fail, an address found by an earlier one is kept.
                if (!app::GameBoot::fastestIP || app::GameBoot::fastestIP->empty()) {
                    app::GameBoot::fastestIP = LoginSettings::Instance().fallbackGameServerAddress;
                }
                LoginSettings::Instance().Step("connecting to " + *app::GameBoot::fastestIP + ":" +
                                               std::to_string(app::GameBoot::gate_port));
                app::GameBoot::CreateConnectToGameServer();
                // Update has no case for Connect, so the step machine rests here and
                // OnConnectSucceed or OnConnectFailed takes over.
                loginStep = UILoginStep::Connect;
            }
            break;
        case UILoginStep::FindIPWait: {
            // A null sender is possible, since OnHide drops it without changing the step; Update
            // then does nothing.
            if (!pingSender || !pingSender->isDone()) break;
            const std::int64_t t = pingSender->time();
            const std::string address = ipAddressesList.front();
            LoginSettings::Instance().Step("ping " + address + ": " + (t >= 0 ? std::to_string(t) + " ms" : "failed"));
            // A failed or negative round trip is never a candidate.
            if (t >= 0 && t < minRoundtripTime) {
                minRoundtripTime = t;
                app::GameBoot::fastestIP = address;
                // At 30 ms or less the search ends and the remaining addresses are dropped; at 31
                // ms it goes on.
                if (t <= kFastEnoughMs) ipAddressesList.clear();
            }
            // The clear above may have emptied the list already, and pop_front on an empty deque
            // is undefined.
            if (!ipAddressesList.empty()) ipAddressesList.pop_front();
            pingSender.reset();
            loginStep = UILoginStep::FindIP;
            break;
        }
        default: break;
    }
}

void UILogin::OnConnectSucceed() {
    // Cleared on success, so the limit applies to failures in a row and not to the total.
    reconnectCount = 0;
    LoginSettings::Instance().Step("connected; signing in anonymously");
    app::GameBoot::AnonymousLogin();
}

void UILogin::OnConnectFailed() {
    reconnectCount += 1;
    LoginSettings::Instance().Step("connection failed (" + std::to_string(reconnectCount) + ")");
    // The first four failures each bring another try after 0.3 s, and the fifth stops the road:
    // five attempts in all when the count started at 0.
    if (reconnectCount > kMaxConnectRetries) {
        StopRoad(kUnreachableTip);
        return;
    }
    app::TimeInstance::Instance().AddTimerCallback(0.3f, [] { app::GameBoot::CreateConnectToGameServer(); }, false,
                                                   GetLifeToken());
}

void UILogin::OnAnonymousLogin() {
    LoginSettings::Instance().Step("signed in; sending AuthReq");
    app::GameBoot::AuthLogin();
    AwaitAnswer();
}

// Call it right after sending a request. The module keeps the wait and calls back only if
// AnswerArrived has not ended it in time; without a login module the request has no time limit.
void UILogin::AwaitAnswer() {
    auto module = CurrentLoginModule();
    if (!module) return;
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    module->AwaitLoginAnswer([weak] {
        auto self = weak.lock();
        if (!self || !engine::Alive(self)) return;
        // The connection that never answered is given up, so that nothing of it reopens
        // the screen later; a press starts the road on a new one.
        app::NetworkManager::Instance().CloseConnect();
        self->StopRoad(kNoAnswerTip);
    });
}

void UILogin::AwaitEntrance() {
    auto module = CurrentLoginModule();
    if (!module) return;
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    // A refused or unusable entrance answer publishes no addresses: the road stops for a press.
    module->AwaitLoginAnswer([weak] {
        auto self = weak.lock();
        if (self && engine::Alive(self)) self->StopRoad(kNoEntranceTip);
    });
}

// Fills the module's lists and settles on a server and character before anything is shown. ShowTip
// and the start press both depend on these ids, where 0 means none.
void UILogin::OnAuthAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::AuthAck>(message);
    if (!ack) return;
    if (auto module = CurrentLoginModule()) module->AnswerArrived();
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipNoLocal(app::CompositeFormat::Format("LoginError - ErrorCode: {0}", {std::to_string(ack->code())}));
        return;
    }
    LoginSettings::Instance().Step("AuthAck: " + std::to_string(ack->server_size()) + " server(s), " +
                                   std::to_string(ack->character_size()) + " character(s)");
    auto module = CurrentLoginModule();
    if (!module) return;
    // The lists are replaced, not extended, so signing in again does not leave duplicates.
    module->ListServerInfo.assign(ack->server().begin(), ack->server().end());
    module->ListCharacter.assign(ack->character().begin(), ack->character().end());

    app::GameBoot::CharacterId = 0;
    app::GameBoot::ServerId = 0;
    const std::int64_t savedServer64 = StoredId("Save_ServerID");
    const std::int32_t savedServer =
        savedServer64 >= INT32_MIN && savedServer64 <= INT32_MAX ? static_cast<std::int32_t>(savedServer64) : 0;
    const std::int64_t savedPlayer = StoredId("Save_PlayerID");
    const auto& servers = module->ListServerInfo;
    const auto& characters = module->ListCharacter;
    // The saved server counts only if it is listed and online; otherwise the first online one is
    // taken. With 3 saved but offline, 1 offline and 2 online, the choice is 2. When none is
    // online, ServerId stays 0.
    if (savedServer != 0 && std::any_of(servers.begin(), servers.end(), [&](const auto& s) { return s.id() == savedServer && s.online(); })) {
        app::GameBoot::ServerId = savedServer;
    } else if (auto first = std::find_if(servers.begin(), servers.end(), [](const auto& s) { return s.online(); }); first != servers.end()) {
        app::GameBoot::ServerId = first->id();
    }
    if (app::GameBoot::ServerId != 0) {
        const std::int32_t sid = app::GameBoot::ServerId;
        // The saved character must belong to the chosen server; otherwise the last one listed
        // there is taken. With characters 7 and 9 on server 2 and 11 on server 3, server 2 and a
        // saved 11 give 9. A server without characters leaves 0.
        if (std::any_of(characters.begin(), characters.end(), [&](const auto& c) { return c.sid() == sid && c.id() == savedPlayer; })) {
            app::GameBoot::CharacterId = savedPlayer;
        } else if (auto last = std::find_if(characters.rbegin(), characters.rend(), [&](const auto& c) { return c.sid() == sid; });
                   last != characters.rend()) {
            app::GameBoot::CharacterId = last->id();
        }
    }
    // On a device without this marker, the choice just made is dropped and the marker is written.
    // ShowTip then shows the text for no choice, and the start press picks a server itself.
    if (engine::PlayerPrefs::GetString("Save_NewPlayer").empty()) {
        engine::PlayerPrefs::SetString("Save_NewPlayer", "Player");
        app::GameBoot::CharacterId = 0;
        app::GameBoot::ServerId = 0;
    }
    ShowTip();
    if (!AutoMode()) {
        if (mChooseBtn) TweenEngine::Scale(mChooseBtn->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(0.15f);
        if (mStartGame) TweenEngine::Scale(mStartGame->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
    } else {
        std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
        // Automatic mode goes through the same handler as a real press, so the WaitingForCreate
        // guard and the character creation apply to it too.
        app::TimeInstance::Instance().AddTimerCallback(
            2.0f, [weak] {
                if (auto s = weak.lock()) s->OnButtonClick_mStartGame();
            }, false, GetLifeToken());
    }
    if (mlogin) mlogin->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
}

// Also called by the choice screen once the player has confirmed. Both ids must be set for the
// server and character text; otherwise the general one is shown.
void UILogin::ShowTip() {
    auto module = CurrentLoginModule();
    std::string text;
    if (module && app::GameBoot::ServerId != 0 && app::GameBoot::CharacterId != 0) {
        std::string serverId;
        for (const auto& s : module->ListServerInfo) {
            if (s.id() == app::GameBoot::ServerId) {
                serverId = std::to_string(s.id());
                break;
            }
        }
        std::string characterId;
        for (const auto& c : module->ListCharacter) {
            if (c.id() == app::GameBoot::CharacterId) {
                characterId = std::to_string(c.id());
                break;
            }
        }
        text = app::CompositeFormat::Format(Local("ui_server_txt_03"), {serverId}) + "  " + Local("ui_server_txt_06") + characterId;
    } else {
        text = Local("ui_server_txt_07");
    }
    if (mChoose) mChoose->SetText(text);
    if (mChooseBtn) {
        auto go = mChooseBtn->gameObject();
        go->SetActive(false);
        go->SetActive(true);
        // The button ends inactive in automatic mode and active otherwise.
        if (AutoMode()) go->SetActive(false);
    }
}

// WaitingForCreate covers the whole stretch from the press to the login, not just a creation. It
// keeps a second press from sending a second request, and is released when the server refuses or
// the road is started again.
void UILogin::OnButtonClick_mStartGame() {
    if (WaitingForCreate) return;
    WaitingForCreate = true;
    auto module = CurrentLoginModule();
    if (!module) return;
    if (app::GameBoot::ServerId == 0 || app::GameBoot::CharacterId == 0) {
        const auto& servers = module->ListServerInfo;
        auto first = std::find_if(servers.begin(), servers.end(), [](const auto& s) { return s.online(); });
        if (first == servers.end()) {
            // No server to create a character on: the player may press again once one is online.
            WaitingForCreate = false;
            app::GameInstance::Instance().ShowTipNoLocal("No server is online.");
            return;
        }
        app::GameBoot::ServerId = first->id();
        const std::int32_t sid = app::GameBoot::ServerId;
        const auto& characters = module->ListCharacter;
        auto last = std::find_if(characters.rbegin(), characters.rend(), [&](const auto& c) { return c.sid() == sid; });
        if (last == characters.rend()) {
            auto request = std::make_shared<msg::login::CreateCharacterReq>();
            request->set_sid(sid);
            LoginSettings::Instance().Step("creating a character on server " + std::to_string(sid));
            // The press ends here for now. OnCreateCharacterAck takes the new character's id and
            // calls StartGame, so the login must not be sent yet.
            app::NetworkManager::Instance().SendPB(Code::Msg_Login_CreateCharacterReq, request);
            AwaitAnswer();
            return;
        }
        app::GameBoot::CharacterId = last->id();
    }
    StartGame();
}

// Both ids must be settled before the call: the press handler sees to that, and the creation
// answer supplies the new character's id.
void UILogin::StartGame() {
    LoginSettings::Instance().Step("logging in character " + std::to_string(app::GameBoot::CharacterId) + " on server " +
                                   std::to_string(app::GameBoot::ServerId));
    app::GameBoot::CharacterLogin();
    AwaitAnswer();
}

// Answers creations from the choice screen too, since both screens send the same request; in
// either case the new character is logged in at once.
void UILogin::OnCreateCharacterAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::CreateCharacterAck>(message);
    if (!ack) return;
    if (auto module = CurrentLoginModule()) module->AnswerArrived();
    if (ack->code() != 0) {
        // The player may press start again.
        WaitingForCreate = false;
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto module = CurrentLoginModule();
    // The character has to be in the list, and its id in GameBoot, before ServerInfoChoose is
    // published. The choice screen checks the current id against that list and would otherwise
    // replace it with another character's.
    if (module) module->ListCharacter.push_back(ack->character());
    app::GameBoot::CharacterId = ack->character().id();
    app::GameBoot::NewCharacterId = ack->character().id();
    core::EventManager::Instance().Publish(core::ServerInfoChoose);
    StartGame();
}

void UILogin::OnLoginAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::login::LoginAck>(message);
    if (!ack) return;
    // WaitingForCreate stays true after a success, so further presses do nothing while the map is
    // entered. A refusal clears it and the player can press again.
    if (ack->code() == 0) {
        LoginSettings::Instance().Step("LoginAck: logged in");
        return;
    }
    WaitingForCreate = false;
    LoginSettings::Instance().Step("LoginAck: refused with code " + std::to_string(ack->code()));
    app::GameInstance::Instance().ShowTipError(ack->code());
}

void UILogin::OnButtonClick_mChooseBtn() {
    std::weak_ptr<UILogin> weak = std::static_pointer_cast<UILogin>(shared_from_this());
    // The choice screen opens later, so the callback may find no object or no component, and this
    // screen may be gone by then. The link back is weak, so neither screen keeps the other alive.
    app::UIManager::Instance().ShowUIAsync(UILoginChoose::kName, [weak](const std::shared_ptr<engine::GameObject>& go) {
        auto choose = go ? go->GetComponent<UILoginChoose>() : nullptr;
        if (!choose) return;
        choose->uiLogin = weak;
        choose->OnShow(app::UIComponent::NoData());
    });
}

}  // namespace features::login

#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace app {
class EntranceAddresses;
}

namespace features::login {

class LoginPing;

enum class UILoginStep : std::int32_t { None = 0, SDKInitOk = 1, GetServerEntrance = 2, FindIP = 3, FindIPWait = 4, Connect = 5 };

// The first screen of the login scene and the driver of the sign-in road: starts the account SDK,
// takes the entrance addresses, pings them one at a time and keeps the fastest, connects (with
// retries), signs in anonymously and at the game server, picks the server and character from the
// account answer and, on the start press (or by itself in automatic mode), creates a character
// when the server has none and logs it in. The road ends in a tip, and waits for a press on the
// screen to start again, once a lost connection has started it again too often or a login
// request has waited too long for its answer (both bounded by the login module). Main thread
// only. Its subscriptions end in OnHide, which the destroy also runs; a screen closed from its
// own button is released after the click. The server entrance and, after the login answer, the
// map entry wait as long as a login answer, and end the same way.
class UILogin : public app::UIComponent {
public:
    static constexpr const char* kName = "UILogin";
    static constexpr std::int32_t kMaxConnectRetries = 4;
    static constexpr std::int64_t kFastEnoughMs = 30;

    UILogin() = default;
    UILogin(const UILogin&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowTip();
    void OnButtonClick_mStartGame();
    void OnButtonClick_mChooseBtn();
    // Starts the road again once it has stopped; otherwise nothing.
    void OnButtonClick_mBtn();
    void StartGame();
    // The request just sent (AuthReq, CreateCharacterReq, LoginReq) ends the road with a tip when
    // no answer comes within LoginModule::kLoginAnswerSeconds.
    void AwaitAnswer();
    // The entrance request just sent ends the road with a tip when no usable answer (the
    // entrance addresses) comes within LoginModule::kLoginAnswerSeconds.
    void AwaitEntrance();

    // Automatic mode: the start scene's flag (or the run command's) and the stored "AutoLogin" 0.
    static bool AutoMode();

    static constexpr const char* kUnreachableTip = "The game server cannot be reached. Touch the screen to try again.";
    static constexpr const char* kNoAnswerTip = "The game server did not answer the login. Touch the screen to try again.";
    static constexpr const char* kNoEntranceTip = "The server entrance gave no address. Touch the screen to try again.";
    // The stored settings, which hold the device's account, cannot be read: the road does not
    // start (a new account would be made), and a press reads them again.
    static constexpr const char* kSettingsUnreadableKey = "ui_login_txt_settings_unreadable";
    // A save of the stored settings failed this run (told once, here or wherever the tip layer is).
    static constexpr const char* kSettingsNotSavedKey = "tips_settings_not_saved";
    // True while the road has stopped and waits for a press on the screen.
    bool RoadStopped() const { return roadStopped_; }
    // How often the road has stopped on this screen.
    std::int32_t Stops() const { return stops_; }

    std::shared_ptr<engine::Image> mBlack;
    std::shared_ptr<engine::Text> mBlackLoadingText;
    std::shared_ptr<engine::Image> mBlackLoading;
    std::shared_ptr<engine::Text> mlogin;
    std::shared_ptr<engine::Text> mVersion;
    std::shared_ptr<engine::Text> mChoose;
    std::shared_ptr<engine::Button> mChooseBtn;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mStartGame;
    std::shared_ptr<engine::Button> mBtn;

    std::int32_t reconnectCount = 0;
    UILoginStep loginStep = UILoginStep::None;
    std::deque<std::string> ipAddressesList;
    std::shared_ptr<LoginPing> pingSender;
    std::int64_t minRoundtripTime = std::numeric_limits<std::int64_t>::max();
    bool WaitingForCreate = false;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void Bind();
    void SetListeners();
    void PlayIntro();
    void StartRoad();
    void StopRoad(const std::string& tip);
    // The stored settings are read again; the road starts once they read, and stops again else.
    void ReadSettingsAgain();
    void OnSdkInitOk();
    void OnServerEntrance(std::shared_ptr<app::EntranceAddresses> list);
    void OnConnectSucceed();
    void OnConnectFailed();
    void OnAnonymousLogin();
    void OnAuthAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnCreateCharacterAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnLoginAck(const std::shared_ptr<google::protobuf::Message>& message);

    bool handlersRegistered_ = false;
    bool roadStopped_ = false;
    std::int32_t stops_ = 0;
};

}  // namespace features::login

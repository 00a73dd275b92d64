#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/accountsdk/AccountSdkBoot.h"

namespace app {

// The boot object's sign-in road on top of the SDK adapter: the composed device id, the game-server
// connection, the anonymous account sign-in, the account and character logins at the game server
// (AuthReq 101, LoginReq 105) and the character report after the login answer. Main thread only;
// each step reports as the login screens expect (31007, or the game server's answer), a failed
// step shows its tip and publishes nothing.
class AccountSdkRoad : public AccountSdkBoot {
public:
    // (code, message, data text): code 0 is a successful sign-in whose data carries "account_id_str".
    using SignInAnswer = std::function<void(int code, const std::string& message, const std::optional<std::string>& data)>;
    // The account service's anonymous sign-in (user and password of the device-bound account).
    using SignIn = std::function<void(const std::string& user, const std::string& password, SignInAnswer answer)>;

    AccountSdkRoad();

    void CreateConnectToGameServer() override;
    void AnonymousLogin() override;
    void AuthLogin() override;
    void CharacterLogin() override;
    void AccountLogonSuccess() override;

    // "v2@" + Android id + "@" + the device identifier + the stored suffix + "@0077", composed once
    // per run (CreatNewUDID starts it again).
    static std::string GetUDID();
    static std::string GetAndroidID();
    static std::string GetADID();
    static std::string GetGAID();

    // The sign-in answer (public for tests).
    static void OnSignIn(int code, const std::string& message, const std::optional<std::string>& data);

    // Replaces the SDK's anonymous sign-in (tests).
    void SetSignIn(SignIn signIn) { signIn_ = std::move(signIn); }

private:
    SignIn signIn_;
};

}  // namespace app

#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"
#include "sdk/login/proxies/AndroidGooglePlayGames.h"

namespace sdk {

// The login proxy of Play Games: its user id is the player id and its token the JSON text
// {"server_auth_code": ...}. Every answer is given on the main thread (OrnThreadMgr). It keeps the
// default channel-user operation, which never answers.
class GooglePlayGamesLogin : public Login::Proxy {
public:
    GooglePlayGamesLogin();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;

    // The sign-in's end, on the main thread.
    void Finish(const Login::LoginCallBack& callback, int code, const std::string& message,
                const std::optional<nlohmann::json>& result);

private:
    std::unique_ptr<AndroidGooglePlayGames> _androidGooglePlayGames;
};

}  // namespace sdk

#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"

namespace sdk {

// The login proxy of the Android channel SDK, reached through the channel bridge (OrnSdk). The
// channel decides the provider; the proxy stores the result in that provider's proxy (or in
// itself when the provider has none), exchanges a WeChat sign-in code through the account service
// and restores a one-click sign-in from stored settings. The channel answers on its own threads;
// every answer is moved to the main thread (OrnThreadMgr) before state changes. It is also the
// fallback proxy of platforms without one. Its channel-user operation never answers.
class AndroidLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kOneClickAddressKey = "one_click_login_last_key_address";
    static constexpr const char* kOneClickPasswordKey = "one_click_login_last_key_password";

    AndroidLoginProxy();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    // The login listener's success, on the main thread.
    void OnLoginSuccess(const Login::LoginCallBack& callback, const std::string& token, const std::string& uid);
    void GetWechatAccessToken(const std::string& code, const Login::LoginCallBack& callback);
};

}  // namespace sdk

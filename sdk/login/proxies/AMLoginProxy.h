#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The login proxy of the anonymous platform: checks the configuration, signs the device account in
// with the anonymous authorisation request, and remembers the signed-in account (its name and the
// SHA-256 digest of its password) in stored settings, so that a later start restores it without a
// request. Main thread only.
class AMLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kLastUserKey = "login_last_key_user";
    static constexpr const char* kLastTokenKey = "login_last_key_token";

    AMLoginProxy() : Login::Proxy(Login::Platform::Anonymous) {}
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;

private:
    void SignedIn(const std::string& account, const std::string& password);
};

}  // namespace sdk

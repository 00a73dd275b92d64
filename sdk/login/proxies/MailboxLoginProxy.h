#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The e-mail login proxy: the account service checks a code sent to the address and answers a
// password for it, which is saved (protected by the key store) so that later starts sign in
// without a code. Its token is the saved password text {"password": ...}. Main thread only.
class MailboxLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kAddressKey = "mailbox_login_last_key_address";
    static constexpr const char* kPasswordKey = "mailbox_login_last_key_password";

    MailboxLoginProxy();
    static void BootstrapInit();
    static bool IsMailboxPasswordSaved();
    // The address rule of the sign-in ("name@host.domain" with single - + . separators).
    static bool IsValidAddress(const std::string& address);

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    void SaveMailboxInfo(const std::string& address, const std::string& password);
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
};

}  // namespace sdk

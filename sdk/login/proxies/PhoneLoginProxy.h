#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The phone login proxy, the e-mail proxy's twin for phone numbers. Main thread only.
class PhoneLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kNumberKey = "phone_login_last_key_number";
    static constexpr const char* kPasswordKey = "phone_login_last_key_password";

    PhoneLoginProxy();
    static void BootstrapInit();
    static bool CheckPassWordIsSaved();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    void SavePhoneAndPassWord(const std::string& phone, const std::string& password);
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
};

}  // namespace sdk

#pragma once

#include <memory>

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The login proxy of the social network, through its SDK reached over the Java bridge (the class
// below, whose listener reports results as JSON texts {"access_token", "user_id", "cancelled",
// "error", "result"}). The SDK answers on its own threads; answers are queued to ThreadManager and
// given on the main thread. Main thread only.
class FBLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kSdkClass = "com.cvn.sdkauth.social.SocialSdk";
    static constexpr const char* kListenerInterface = "com.cvn.sdkauth.social.SocialSdkListener";

    FBLoginProxy();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    // The user id joined with the application ids when there are more than one ("42:A_B").
    static std::string CustomUserId(const std::string& userId);
    // The SDK's results, on the main thread.
    void OnLoginResult(const Login::LoginCallBack& callback, const std::string& result);
    void OnRefreshResult(const Login::LoginCallBack& callback, const std::string& result);
    void OnApiResult(const Login::LoginCallBack& callback, const std::string& result);

    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;
};

}  // namespace sdk

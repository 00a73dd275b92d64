#pragma once

#include <memory>

#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The login proxy of LINE, through its SDK reached over the Java bridge (the class below). Its
// token is the ID token (the "rawString" of a JSON one) and its user id the LINE user id. Every
// answer but those of Init and of an uninitialised Logout is queued to ThreadManager and given on
// the main thread. Main thread only.
class LineLoginProxy : public Login::Proxy {
public:
    static constexpr const char* kSdkClass = "com.cvn.sdkauth.line.LineSdk";
    static constexpr const char* kListenerInterface = "com.cvn.sdkauth.line.LineSdkListener";

    LineLoginProxy();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    bool isInit() const { return isInit_; }
    // The sign-in's success, on the main thread.
    void OnLoginSuccess(const Login::LoginCallBack& callback, const std::string& idToken, const std::string& userId,
                        const std::string& displayName, const std::string& pictureUrl, const std::string& refreshToken);
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;

private:
    bool isInit_ = false;
};

}  // namespace sdk

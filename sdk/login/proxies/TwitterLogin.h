#pragma once

#include <atomic>
#include <memory>

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/login/LoginProxy.h"

namespace sdk {

// The login proxy of Twitter through the maker's Java library: its token is the access token and
// its user id the fixed "AUTH_BY_ACCESS_TOKEN". The library answers on its own threads; answers are
// queued to ThreadManager and given on the main thread. Main thread only.
class TwitterLogin : public Login::Proxy {
public:
    static constexpr const char* kManagerClass = "com.corvane.orn.login.twitter.ORNTwitterLoginManager";
    static constexpr const char* kListenerInterface = "com.corvane.orn.login.twitter.ORNTwitterLoginListener";

    TwitterLogin();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;

    bool isInit() const { return isInit_; }
    // The listener's answers, on the main thread.
    void AnswerInit(Login::ResultCode code, const std::string& message, const std::string& data);
    void AnswerLogin(bool success, const std::string& message, const std::string& accessToken);

private:
    Login::LoginCallBack mInitCallBack;
    Login::LoginCallBack mLoginCallBack;
    Login::LoginCallBack mLogOutCallBack;
    std::atomic<bool> isInit_{false};
    std::shared_ptr<android::AndroidJavaProxy> mListener;
};

}  // namespace sdk

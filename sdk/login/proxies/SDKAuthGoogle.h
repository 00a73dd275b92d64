#pragma once

#include <atomic>
#include <memory>

#include "platform/android/AndroidJavaProxy.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace sdk {

// The login proxy of Google account sign-in through the maker's Java library: its token is the
// Google ID token and its user id the Google id, "@" and the client id. The library answers on its
// own threads; the init flag is set there, everything else is queued to ThreadManager and done on
// the main thread. Main thread only.
class SDKAuthGoogle : public Login::Proxy {
public:
    static constexpr const char* kInterfaceClass = "com.corvane.orndemo.android.googlelogin.ORNGLoginInterface";
    static constexpr const char* kListenerInterface = "com.corvane.orndemo.android.googlelogin.ORNGLoginListener";
    // The Play services check of this build (a Java class of the maker's library).
    static constexpr const char* kPlayServicesClass = "com.cvn.sdkauth.google.PlayServicesCheck";

    SDKAuthGoogle();
    static void BootstrapInit();

    void Init(Login::LoginCallBack callback, const std::string& first, const std::string& second, bool debug) override;
    void Login(Login::LoginCallBack callback, bool force, const std::string& extra) override;
    void Logout(Login::LoginCallBack callback) override;
    void RefreshAccessToken(Login::LoginCallBack callback, bool force) override;
    void GetUserInfoWithThirdChannel(Login::LoginCallBack callback, const Login::Data& extension) override;

    // The listener's answers, on the main thread.
    void AnswerInit(bool success, const std::string& message, const std::string& data);
    void AnswerLogin(bool success, const std::string& id, const std::string& idToken, const std::string& email,
                     const std::string& extension);
    void AnswerLogout(bool success, const std::string& data);

    bool isInit() const { return isInit_; }
    std::shared_ptr<SDKAuthChannelUserInfo> UserInfo;

private:
    bool PlayServicesAvailable(const android::JavaValue& activity) const;

    Login::LoginCallBack mInitCallback;
    Login::LoginCallBack mLoginCallback;
    Login::LoginCallBack mLogoutCallback;
    std::string mClientId;
    std::atomic<bool> isInit_{false};
    std::shared_ptr<android::AndroidJavaProxy> mListener;
    android::JavaValue activity_;
    bool activityRead_ = false;
};

}  // namespace sdk

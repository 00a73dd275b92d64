#pragma once

#include <string>

#include "sdk/login/LoginResult.h"

namespace sdk {

// The dispatcher between the sign-in flow and the login proxies: each operation goes to the
// platform's proxy with a callback that logs the answer, passes it on once and uploads an event
// for an Error. A platform without a proxy answers Error at once. Main thread only.
class SDKLogin {
public:
    using LoginCallBack = Login::LoginCallBack;
    using ExitCallBack = std::function<void(Login::ResultCode code, const std::string& msg)>;

    static void Init(Login::Platform platform, LoginCallBack callback, const std::string& first = std::string(),
                     const std::string& second = std::string());
    static void Login(Login::Platform platform, LoginCallBack callback, bool force, const std::string& extra);
    static void Logout(Login::Platform platform, LoginCallBack callback, const Login::Data& extension = {});
    static void RefreshAccessToken(Login::Platform platform, LoginCallBack callback, bool force,
                                   const Login::Data& extension = {});
};

}  // namespace sdk

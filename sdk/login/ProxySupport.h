#pragma once

#include <string>

#include "sdk/login/LoginResult.h"

namespace sdk::Login {

// What every login proxy does around its own work: the diagnostic line, the blank test of a stored
// credential, the answer to a callback that may be empty, and forgetting a stored sign-in.
class ProxySupport {
public:
    // A line of the SDK's diagnostic log, when the log is set up.
    static void Diagnostic(const std::string& line);
    // True when the text is empty or only white space.
    static bool Blank(const std::string& s);
    // Calls the callback when one is given.
    static void Answer(const LoginCallBack& callback, ResultCode code, const std::string& message, const Data& data);
    // Forgets a stored sign-in: both settings emptied and the settings file saved.
    static void ForgetStoredSignIn(const char* userKey, const char* secretKey);
};

}  // namespace sdk::Login

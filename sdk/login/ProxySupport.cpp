#include "sdk/login/ProxySupport.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/PlayerPrefs.h"
#include "sdk/services/LogUtil.h"

namespace sdk::Login {

void ProxySupport::Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

bool ProxySupport::Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void ProxySupport::Answer(const LoginCallBack& callback, ResultCode code, const std::string& message, const Data& data) {
    if (callback) callback(code, message, data);
}

void ProxySupport::ForgetStoredSignIn(const char* userKey, const char* secretKey) {
    engine::PlayerPrefs::SetString(userKey, std::string());
    engine::PlayerPrefs::SetString(secretKey, std::string());
    engine::PlayerPrefs::Save();
}

}  // namespace sdk::Login

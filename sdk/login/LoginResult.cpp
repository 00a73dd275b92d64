#include "sdk/login/LoginResult.h"

namespace sdk::Login {

const char* ResultCodeName(ResultCode code) {
    switch (code) {
        case ResultCode::OK: return "OK";
        case ResultCode::Error: return "Error";
        case ResultCode::AntiAddiction: return "AntiAddiction";
        case ResultCode::RejectPrivacyProtocol: return "RejectPrivacyProtocol";
        case ResultCode::MustUpdate: return "MustUpdate";
        case ResultCode::SwitchAccount: return "SwitchAccount";
        case ResultCode::BackToGameLogin: return "BackToGameLogin";
    }
    return "";
}

std::string DataText(const Data& data) {
    if (const auto* s = std::any_cast<std::string>(&data)) return *s;
    return std::string();
}

}  // namespace sdk::Login

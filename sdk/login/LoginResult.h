#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk::Login {

using Platform = LoginPlatform;

// The results of the login proxies' callbacks. Proxies answer only OK or Error.
enum class ResultCode : std::int32_t {
    OK = 1,
    Error = 2,
    AntiAddiction = 3,
    RejectPrivacyProtocol = 4,
    MustUpdate = 5,
    SwitchAccount = 6,
    BackToGameLogin = 7,
};

// The member's name ("Error").
const char* ResultCodeName(ResultCode code);

// The data of a proxy answer: a reply text (std::string), a channel user record
// (std::shared_ptr<SDKAuthChannelUserInfo>) or nothing (an empty std::any, "none").
using Data = std::any;

// The callback of every proxy operation: (code, message, data).
using LoginCallBack = std::function<void(ResultCode code, const std::string& msg, const Data& data)>;

// The text of an answer's data: a text as it is, anything else as the empty text.
std::string DataText(const Data& data);

}  // namespace sdk::Login

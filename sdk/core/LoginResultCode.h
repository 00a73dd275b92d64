#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

// Results of the sign-in flow, as far as the channel listeners report them.
enum class LoginResultCode : std::int32_t { AntiAddiction = 3, RejectPrivacyProtocol = 4, MustUpdate = 5 };

// How the sign-in flow learns why the channel SDK ended the login.
using LoginExitCallBack = std::function<void(LoginResultCode code, const std::string& message)>;

}  // namespace sdk

// The authorisation service's sign-in replies as the sign-in flow reads them: the account result,
// the last account reply with its error code, the error-code match and the token refresh reply.
// None may crash; a token read from a reply is masked in every log line from then on.
//
// Input: the reply text; it is fed to every reader in turn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuthResultInfo.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/login/AuthAccountInfo.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKAuthRefreshManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    platform::StateRegistry::ResetAll();

    // The default platform has no proxy, so no user table is touched.
    sdk::SDKAuthResultInfo auth;
    auth.SetAuth2Info(sdk::LoginPlatform::Default, reply);
    if (auth.jwt.size() >= 4) {
        const std::string line = sdk::Redactor::Redact("token " + auth.jwt + " end");
        FUZZ_CHECK(line.find(" " + auth.jwt + " ") == std::string::npos);
    }
    FUZZ_CHECK(auth.ToString().starts_with(auth.jwt.empty() ? "jwt = \n" : "jwt = ***\n"));

    sdk::AuthAccountInfo account;
    account.SetAuthAccountInfo(reply);
    (void)account.GetAccountPhoneNumber();
    using Code = sdk::SDKAuth::AuthV3CallbackCode;
    (void)sdk::SDKAuthImplement::IsErrorCodeMatched(reply, {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH, Code::AUTH_DEVICE_BANNED_ERROR});

    // A refresh reply with no character set: it may update the token but sends nothing.
    sdk::V3SDKManager::Instance().AuthResultInfo().SetJwt("eyJ.fuzz.token");
    sdk::SDKAuthRefreshManager::Instance().RefreshAccountTokenCallback(true, "Request success", reply);
    platform::StateRegistry::ResetAll();
    return 0;
}

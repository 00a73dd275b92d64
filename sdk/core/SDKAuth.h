#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/SDKAuthInitparameter.h"
#include "sdk/core/SDKCharacterInfo.h"

namespace sdk {

struct AuthAccountInfo;

// What a game calls to sign in: initialise a login platform, sign in through its proxy, exchange
// the proxy's credentials for the account token, and later authorise the game's character. Every
// operation answers its callback exactly once, on the main thread, and never throws; every step
// leaves an event in the SDK's event log, with secrets masked. Main thread only.
class SDKAuth {
public:
    enum class AuthV3CallbackCode : std::int32_t {
        AUTH_SUCCESS = 0,
        AUTH_UNKNOWN_ERROR = 1,
        AUTH_MISSING_PARAMTERS = 2,
        AUTH_EMPTY_CHARACTER = 3,
        AUTH_HAS_CHARACTER = 4,
        AUTH_USER_CANCEL = 5,
        AUTH_SET_CHARACTER_SUCCESS = 6,
        AUTH_SET_CHARACTER_ERROR = 7,
        AUTH_THIRD_CHANNEL_LOGIN_ERROR = 8,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR = 100,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR = 101,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR = 102,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR = 103,
        AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR = 104,
        AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR = 105,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR = 106,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS = 107,
        AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR = 108,
        AUTH_PHONE_LOGIN_PASSWORD_INVALID = 109,
        AUTH_MAILBOX_LOGIN_PASSWORD_INVALID = 110,
        AUTH_PHONE_LOGIN_NONE_CACHED_ERROR = 111,
        AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR = 112,
        AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID = 113,
        AUTH_DEVICE_BANNED_ERROR = 9006,
        AUTH_ACCOUNT_BANNED_ERROR = 9011,
        AUTH_NOT_SUPPORT_ERROR = 9012,
        AUTH_CHARACTER_BANNED_ERROR = 5003,
        AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST = 5005,
        AUTH_PHONE_LOGIN_CODE_NOT_MATCH = 5006,
        AUTH_MAILBOX_LOGIN_ACCOUNT_NOT_EXIST = 5005,
        AUTH_MAILBOX_LOGIN_CODE_NOT_MATCH = 5006,
        AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT = 5020,
    };
    // The first enumerator of the value in declared order ("AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST" for 5005).
    static std::string CodeName(AuthV3CallbackCode code);

    // (code, message, data text or none).
    using AuthCallBack =
        std::function<void(AuthV3CallbackCode code, const std::string& message, const std::optional<std::string>& data)>;
    // (success, message, data text or none).
    using AuthLoginCallBack =
        std::function<void(bool success, const std::string& message, const std::optional<std::string>& data)>;
    using AuthBindCallBack = AuthLoginCallBack;

    static void InitAndLoginV3(SDKAuthInitparameter param, AuthCallBack callBack, bool queryCharacterWhenLogin);
    static void LoginV3(LoginPlatform platform, AuthCallBack callBack, bool queryCharacterWhenLogin);
    static void SetCharacterInfo(const SDKCharacterInfo& info, AuthCallBack callBack);
    static void DoCharacterAuthorize(const std::string& characterID, AuthBindCallBack callBack);
    static std::vector<std::string> DefaultScope();

    // The record of a platform; Unknown stands for the current platform. None when nothing is recorded.
    static std::optional<SDKAuthInitparameter> GetSDKAuthInitialedParameter(LoginPlatform platform);
    // Records a platform's parameters and makes it the current one.
    static void RecordInitialedParameter(const SDKAuthInitparameter& parameter);

    // The last account reply parsed; none before the first.
    static std::shared_ptr<AuthAccountInfo> AuthResultInfo();
    // Replaces AuthResultInfo with a new record filled from the text.
    static void SetAuthAccountInfo(const std::string& text);
    static bool CheckLocalPhoneData();
    static bool CheckLocalMailboxData();

    static void Clear();

    // The callback wrapped so that it runs at most once (a second answer is dropped and logged).
    static AuthCallBack Once(AuthCallBack callBack);
};

}  // namespace sdk

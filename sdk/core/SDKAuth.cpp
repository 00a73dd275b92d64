#include "sdk/core/SDKAuth.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/core/SDKGateWayResultInfo.h"
#include "sdk/login/AuthAccountInfo.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKAuthRefreshManager.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/SDKPush.h"
#include "sdk/services/UploadLogUtil.h"

namespace sdk {
namespace {

using Code = SDKAuth::AuthV3CallbackCode;

struct AuthState {
    std::shared_ptr<AuthAccountInfo> authResultInfo;
};

AuthState& State() {
    static AuthState* state = [] {
        auto* s = new AuthState();
        platform::StateRegistry::Register("sdk.SDKAuth", [] { State() = AuthState(); });
        return s;
    }();
    return *state;
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

const char* Bool(bool b) { return b ? "True" : "False"; }

std::string Format3(const char* pattern, const std::string& a, const std::string& b, const std::string& c) {
    std::string text = pattern;
    const std::string args[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (auto pos = text.find(mark); pos != std::string::npos) text.replace(pos, mark.size(), args[i]);
    }
    return text;
}

void LogEvent(const std::string& action, const std::string& message, const std::string& platform) {
    SDKAuthImplement::LogEvent(action, message, platform);
}

// The text of an Args member: missing gives empty, null gives empty.
std::string ArgText(const nlohmann::json& args, const char* key) { return AuthJson::TextOf(args, key); }

}  // namespace

std::string SDKAuth::CodeName(AuthV3CallbackCode code) {
    switch (code) {
        case Code::AUTH_SUCCESS: return "AUTH_SUCCESS";
        case Code::AUTH_UNKNOWN_ERROR: return "AUTH_UNKNOWN_ERROR";
        case Code::AUTH_MISSING_PARAMTERS: return "AUTH_MISSING_PARAMTERS";
        case Code::AUTH_EMPTY_CHARACTER: return "AUTH_EMPTY_CHARACTER";
        case Code::AUTH_HAS_CHARACTER: return "AUTH_HAS_CHARACTER";
        case Code::AUTH_USER_CANCEL: return "AUTH_USER_CANCEL";
        case Code::AUTH_SET_CHARACTER_SUCCESS: return "AUTH_SET_CHARACTER_SUCCESS";
        case Code::AUTH_SET_CHARACTER_ERROR: return "AUTH_SET_CHARACTER_ERROR";
        case Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR: return "AUTH_THIRD_CHANNEL_LOGIN_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR: return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_INIT_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR: return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_LOGIN_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR:
            return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_PARAMETER_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR: return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_ERROR";
        case Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR: return "AUTHBIND_ACCOUNT_THIRD_CHANNEL_AUTHORIZE_JSON_ERROR";
        case Code::AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR: return "AUTHBIND_ACCOUNT_THIRD_CHANNEL_JWT_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR:
            return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_GET_CHARACTER_LIST_ERROR";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS: return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_HAS_CHARACTERS";
        case Code::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR: return "AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR";
        case Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID: return "AUTH_PHONE_LOGIN_PASSWORD_INVALID";
        case Code::AUTH_MAILBOX_LOGIN_PASSWORD_INVALID: return "AUTH_MAILBOX_LOGIN_PASSWORD_INVALID";
        case Code::AUTH_PHONE_LOGIN_NONE_CACHED_ERROR: return "AUTH_PHONE_LOGIN_NONE_CACHED_ERROR";
        case Code::AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR: return "AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR";
        case Code::AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID: return "AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID";
        case Code::AUTH_DEVICE_BANNED_ERROR: return "AUTH_DEVICE_BANNED_ERROR";
        case Code::AUTH_ACCOUNT_BANNED_ERROR: return "AUTH_ACCOUNT_BANNED_ERROR";
        case Code::AUTH_NOT_SUPPORT_ERROR: return "AUTH_NOT_SUPPORT_ERROR";
        case Code::AUTH_CHARACTER_BANNED_ERROR: return "AUTH_CHARACTER_BANNED_ERROR";
        case Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST: return "AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST";
        case Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH: return "AUTH_PHONE_LOGIN_CODE_NOT_MATCH";
        case Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT: return "AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT";
    }
    return std::to_string(static_cast<std::int32_t>(code));
}

SDKAuth::AuthCallBack SDKAuth::Once(AuthCallBack callBack) {
    auto called = std::make_shared<bool>(false);
    return [callBack = std::move(callBack), called](Code code, const std::string& message,
                                                    const std::optional<std::string>& data) {
        if (*called) {
            if (auto* log = LogUtil::I()) log->Log("SDKAuth: a second answer of one call is dropped, code " + CodeName(code));
            return;
        }
        *called = true;
        if (!callBack) return;
        try {
            callBack(code, message, data);
        } catch (const std::exception& e) {
            LogUtil::EngineError(std::string("SDKAuth callback has exception:") + e.what());
        }
    };
}

void SDKAuth::InitAndLoginV3(SDKAuthInitparameter param, AuthCallBack callBack, bool queryCharacterWhenLogin) {
    callBack = Once(std::move(callBack));
    Redactor::AddSecret(param.Password);
    LogEvent("cp_init_and_login", param.ToString(), LoginPlatformName(param.Platform));
    if (param.Platform == LoginPlatform::Android && param.Args && param.Args->is_object() && param.Args->contains("login_type")) {
        const std::string type = AuthJson::Text((*param.Args)["login_type"]);
        if (type == "Phone") {
            param.Platform = LoginPlatform::Phone;
            param.Phone = ArgText(*param.Args, "phone_number");
            param.Code = ArgText(*param.Args, "verification_code");
        } else if (type == "Anonymous") {
            param.Platform = LoginPlatform::Anonymous;
            param.Account = ArgText(*param.Args, "account");
            param.Password = ArgText(*param.Args, "password");
            Redactor::AddSecret(param.Password);
        }
    }
    const std::string platformName = LoginPlatformName(param.Platform);
    if (!V3SDKManager::Instance().isInit) {
        const std::string message = "Fail InitAndLoginV3,None init?";
        callBack(Code::AUTH_UNKNOWN_ERROR, message, std::nullopt);
        LogEvent("cp_init_and_login_callback", message, platformName);
        return;
    }
    const LoginPlatform platform = param.Platform;
    SDKAuthImplement::Instance().InitV3(
        std::move(param), [platform, platformName, callBack, queryCharacterWhenLogin](
                              Code code, const std::string& message, const std::optional<std::string>& data) {
            const std::string text = Format3("Code: {0}, message: {1}, data: {2}", CodeName(code), message, data.value_or(""));
            LogEvent("sdk_login_init_callback", text, platformName);
            if (code != Code::AUTH_SUCCESS) {
                callBack(code, message, data);
                LogEvent("cp_init_and_login_callback", text, platformName);
                return;
            }
            LoginV3(platform, callBack, queryCharacterWhenLogin);
        });
}

void SDKAuth::LoginV3(LoginPlatform platform, AuthCallBack callBack, bool queryCharacterWhenLogin) {
    callBack = Once(std::move(callBack));
    auto& impl = SDKAuthImplement::Instance();
    const std::string extension = impl.Extension();
    const std::string platformName = LoginPlatformName(platform);
    impl.RefreshTokenV3(
        platform,
        [platform, platformName, callBack, extension, queryCharacterWhenLogin](Code code, const std::string& message,
                                                                              const std::optional<std::string>& data) {
            const std::string text = Format3("code: {0}, message: {1}, data: {2}", CodeName(code), message, data.value_or(""));
            LogEvent("sdk_refresh_token_callback", text, platformName);
            const bool phoneInvalid = code == Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID && platform == LoginPlatform::Phone;
            if (!phoneInvalid && code != Code::AUTH_SUCCESS) {
                SDKAuthImplement::Instance().LoginV3(platform, callBack, extension, queryCharacterWhenLogin, false);
                return;
            }
            callBack(code, message, data);
            LogEvent("cp_init_and_login_callback", text, platformName);
        },
        extension);
}

void SDKAuth::SetCharacterInfo(const SDKCharacterInfo& info, AuthCallBack callBack) {
    callBack = Once(std::move(callBack));
    LogEvent("cp_set_character_info", info.ToString(), std::string());
    if (Blank(info.CharacterId)) {
        const std::string message = "ORN SDK Error: SetCharacterInfo character is empty!";
        callBack(Code::AUTH_SET_CHARACTER_ERROR, message, std::string());
        LogEvent("cp_set_character_info_callback", message, std::string());
        return;
    }
    SDKAuthRefreshManager::Instance().Stop();
    V3SDKManager::Instance().SetCharacterInfo(std::make_shared<SDKCharacterInfo>(info));
    DoCharacterAuthorize(info.CharacterId, [callBack](bool success, const std::string& message,
                                                      const std::optional<std::string>& data) {
        const std::string dataText = data.value_or(std::string());
        LogEvent("cp_set_character_info_callback",
                 Format3("success: {0}, message: {1}, data: {2}", Bool(success), message, dataText), std::string());
        if (success) {
            SDKAuthRefreshManager::Instance().Init();
            SDKPush::PushAutoInit();
            UploadLogUtil::Instance().SetLogConfig(false);
            callBack(Code::AUTH_SET_CHARACTER_SUCCESS, message, dataText);
            return;
        }
        Code code = Code::AUTH_SET_CHARACTER_ERROR;
        if (auto parsed = AuthJson::Parse(dataText); parsed && parsed->is_object()) {
            auto ec = parsed->find("error_code");
            auto em = parsed->find("error_msg");
            if (ec != parsed->end() && ec->is_number_integer() && ec->get<std::int64_t>() == 5003 && em != parsed->end() &&
                em->is_string() && em->get<std::string>() == "character is forbidden") {
                code = Code::AUTH_CHARACTER_BANNED_ERROR;
            }
        }
        SDKAuthImplement::UploadEvent(UploadLogUtil::CN_ORN_CHARACTER_AUTH, CodeName(code), message, dataText);
        callBack(code, message, dataText);
    });
}

void SDKAuth::DoCharacterAuthorize(const std::string& characterID, AuthBindCallBack callBack) {
    SDKGateway::CharacterAuthorize(
        characterID, SDKAuthImplement::Instance().ScopeText(),
        [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
            LogEvent("sdk_character_authorize_callback",
                     Format3("success: {0}, message: {1}, data: {2}", Bool(success), message, content.value_or("")),
                     std::string());
            bool outcome = false;
            if (success) {
                // Updated in place: a malformed reply leaves the held result as it was.
                V3SDKManager::Instance().GateWayResultInfo().SetGateway2Info(content.value_or(std::string()));
                outcome = !GlobalUtil::sCharacterJwtToken().empty();
            }
            if (callBack) callBack(outcome, message, content);
        },
        false, Foundation::DeviceUniqueIdentifier());
}

std::vector<std::string> SDKAuth::DefaultScope() { return SDKAuthImplement::Instance().DefaultScope(); }

std::optional<SDKAuthInitparameter> SDKAuth::GetSDKAuthInitialedParameter(LoginPlatform platform) {
    return SDKAuthImplement::Instance().GetSDKAuthInitialedParameter(platform);
}

void SDKAuth::RecordInitialedParameter(const SDKAuthInitparameter& parameter) {
    SDKAuthImplement::Instance().Record(parameter);
}

std::shared_ptr<AuthAccountInfo> SDKAuth::AuthResultInfo() { return State().authResultInfo; }

void SDKAuth::SetAuthAccountInfo(const std::string& text) {
    auto info = std::make_shared<AuthAccountInfo>();
    State().authResultInfo = info;
    info->SetAuthAccountInfo(text);
}

bool SDKAuth::CheckLocalPhoneData() {
    return !engine::PlayerPrefs::GetString("phone_login_last_key_password").empty();
}

bool SDKAuth::CheckLocalMailboxData() {
    return !Blank(engine::PlayerPrefs::GetString("mailbox_login_last_key_password"));
}

void SDKAuth::Clear() { State() = AuthState(); }

}  // namespace sdk

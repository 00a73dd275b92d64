#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SDKAuthInitparameter.h"

namespace sdk {

// The work behind SDKAuth: platform initialisation, the proxy sign-in with its refresh-first road,
// the account authorisation (/authorize), the character-list check, the failure mapping and the
// binding and verification requests. One instance, created on first use. Main thread only; one
// sign-in at a time.
class SDKAuthImplement {
public:
    using AuthCallBack = SDKAuth::AuthCallBack;
    using AuthLoginCallBack = SDKAuth::AuthLoginCallBack;
    using Code = SDKAuth::AuthV3CallbackCode;

    static SDKAuthImplement& Instance();

    void InitV3(SDKAuthInitparameter param, AuthCallBack callBack);
    void RefreshTokenV3(LoginPlatform platform, AuthCallBack callBack, const std::string& extension);
    void LoginV3(LoginPlatform platform, AuthCallBack callBack, const std::string& extension, bool queryCharacterWhenLogin,
                 bool needReLogin);
    void PrivateAuthorize(LoginPlatform platform, AuthLoginCallBack callBack);

    bool SetAuth2Info(LoginPlatform platform, const std::optional<std::string>& content);
    void CheckTheAccountHasCharacter(const std::string& accountId, AuthCallBack callBack);
    void RespondsLoginError(LoginPlatform platform, const std::string& message, const std::string& data,
                            AuthCallBack callBack, bool queryCharacterWhenLogin, const std::string& extension);
    static bool IsErrorCodeMatched(const std::optional<std::string>& response, const std::vector<Code>& codes);

    void LogOutV3(AuthCallBack callBack, const std::string& extension = std::string());
    void SilentRequestLogDataAsync();
    static std::string SafeGetString(const nlohmann::json* dictionary, const std::string& key);

    void BindAuthorize(const std::string& clientId, const std::string& user, const std::string& password,
                       const std::string& udid, LoginPlatform platform, AuthLoginCallBack callBack,
                       const std::optional<std::string>& scope);
    void VerifyPhoneCode(const std::string& phone, const std::string& code, AuthCallBack callBack);
    void VerifyMailboxCode(const std::string& mail, const std::string& code, AuthCallBack callBack);

    std::string ClientID() const;
    const std::string& Extension() const { return extension_; }
    std::string CurrentAccountID() const;
    LoginPlatform CurrentPlatform() const { return currentPlatform_; }
    LoginPlatform CurrentCcnPlatform() const { return currentCcnPlatform_; }
    // None until the first InitV3 (or a recorded platform).
    const std::optional<std::map<LoginPlatform, SDKAuthInitparameter>>& mInitializeed() const { return initialized_; }
    std::optional<SDKAuthInitparameter> GetSDKAuthInitialedParameter(LoginPlatform platform) const;
    // Records a platform's parameters and makes it the current platform.
    void Record(const SDKAuthInitparameter& parameter);

    const std::vector<std::string>& DefaultScope() const { return defaultScope_; }
    std::string ScopeText() const;
    // "anonymous:<user id>" and the proxy's token (or the anonymous password setting).
    std::string GetUser(LoginPlatform platform) const;
    std::string GetPassword(LoginPlatform platform) const;

    // A saved batch event (the message masked) and a single uploaded event.
    static void LogEvent(const std::string& action, const std::string& message, LoginPlatform platform);
    static void LogEvent(const std::string& action, const std::string& message, const std::string& platformText);
    static void UploadEvent(const std::string& action, const std::string& code, const std::string& message,
                            const std::string& platformText);

private:
    SDKAuthImplement() = default;
    void MapAndroidPlatform(LoginPlatform& platform);

    std::string extension_;
    std::vector<std::string> defaultScope_ = {"auth", "pay", "message"};
    LoginPlatform currentPlatform_ = LoginPlatform::Default;
    LoginPlatform currentCcnPlatform_ = LoginPlatform::Default;
    std::optional<std::map<LoginPlatform, SDKAuthInitparameter>> initialized_;
};

}  // namespace sdk

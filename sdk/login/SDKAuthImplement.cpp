#include "sdk/login/SDKAuthImplement.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/OrnSdk.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKCore.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/ReflectionUtils.h"
#include "sdk/login/AuthAccountInfo.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/UploadLogUtil.h"

namespace sdk {
namespace {

using Code = SDKAuth::AuthV3CallbackCode;
using Login::ResultCode;

std::unique_ptr<SDKAuthImplement>& Holder() {
    static std::unique_ptr<SDKAuthImplement>* holder = [] {
        auto* h = new std::unique_ptr<SDKAuthImplement>();
        platform::StateRegistry::Register("sdk.SDKAuthImplement", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Format(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        std::size_t pos = 0;
        while ((pos = text.find(mark, pos)) != std::string::npos) {
            text.replace(pos, mark.size(), args[i]);
            pos += args[i].size();
        }
    }
    return text;
}

std::string Three(const char* pattern, const std::string& code, const std::string& message,
                  const std::optional<std::string>& data) {
    return Format(pattern, {code, message, data.value_or(std::string())});
}

std::optional<std::string> ToText(const Login::Data& data) {
    if (const auto* s = std::any_cast<std::string>(&data)) return *s;
    return std::nullopt;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

void Deliver(const SDKAuth::AuthCallBack& callBack, Code code, const std::string& message,
             const std::optional<std::string>& data) {
    if (callBack) callBack(code, message, data);
}

// Platforms whose recorded parameters a new init replaces even after a successful one.
bool InReinitSet(LoginPlatform platform) {
    const auto v = static_cast<std::uint32_t>(platform);
    return v < 32 && ((0x3C3B0u >> v) & 1u) != 0;
}

}  // namespace

SDKAuthImplement& SDKAuthImplement::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new SDKAuthImplement());
    return *holder;
}

void SDKAuthImplement::LogEvent(const std::string& action, const std::string& message, LoginPlatform platform) {
    LogEvent(action, message, LoginPlatformName(platform));
}

void SDKAuthImplement::LogEvent(const std::string& action, const std::string& message, const std::string& platformText) {
    UploadLogUtil::Instance().SaveBatchLog(action, Redactor::Redact(message), platformText);
}

void SDKAuthImplement::UploadEvent(const std::string& action, const std::string& code, const std::string& message,
                                   const std::string& platformText) {
    UploadLogUtil::Instance().UploadCallback(action, code, Redactor::Redact(message), Redactor::Redact(platformText),
                                             std::nullopt);
}

std::string SDKAuthImplement::ClientID() const {
    const auto& info = V3SDKManager::Instance().appInfo;
    return info ? info->ClientId() : std::string();
}

std::string SDKAuthImplement::CurrentAccountID() const { return V3SDKManager::Instance().AuthResultInfo().account_id_str; }

std::string SDKAuthImplement::ScopeText() const {
    std::string text;
    for (const auto& s : defaultScope_) {
        if (!text.empty()) text += ',';
        text += s;
    }
    return text;
}

std::optional<SDKAuthInitparameter> SDKAuthImplement::GetSDKAuthInitialedParameter(LoginPlatform platform) const {
    if (platform == LoginPlatform::Unknown) platform = currentPlatform_;
    if (!initialized_) return std::nullopt;
    auto found = initialized_->find(platform);
    if (found == initialized_->end()) return std::nullopt;
    return found->second;
}

void SDKAuthImplement::Record(const SDKAuthInitparameter& parameter) {
    if (!initialized_) initialized_.emplace();
    (*initialized_)[parameter.Platform] = parameter;
    currentPlatform_ = parameter.Platform;
    Redactor::AddSecret(parameter.Password);
}

std::string SDKAuthImplement::GetUser(LoginPlatform platform) const {
    auto* proxy = Login::Proxy::P(platform);
    if (proxy == nullptr) proxy = Login::Proxy::P(LoginPlatform::Android);
    const std::string name = platform == LoginPlatform::OneClickLogin ? "phone" : Lower(LoginPlatformName(platform));
    return name + ":" + (proxy ? proxy->UserId() : std::string());
}

std::string SDKAuthImplement::GetPassword(LoginPlatform platform) const {
    auto* proxy = Login::Proxy::P(platform);
    if (proxy == nullptr) proxy = Login::Proxy::P(LoginPlatform::Android);
    const std::string token = proxy ? proxy->Token() : std::string();
    if (platform == LoginPlatform::Anonymous && token.empty()) return SDKLoginSettings::Instance().anonymousPassword;
    return token;
}

void SDKAuthImplement::InitV3(SDKAuthInitparameter param, AuthCallBack callBack) {
    const LoginPlatform platform = param.Platform;
    const std::string name = LoginPlatformName(platform);
    LogEvent("sdk_login_init", param.ToString(), platform);
    Redactor::AddSecret(param.Password);
    if (platform == LoginPlatform::Phone && Blank(param.Phone) && !SDKAuth::CheckLocalPhoneData()) {
        Deliver(callBack, Code::AUTH_PHONE_LOGIN_NONE_CACHED_ERROR,
                Format("Init Platform:{0}.phone is empty and none saved phone", {name}), std::string());
        return;
    }
    if (platform == LoginPlatform::Email && Blank(param.MailAddress) && !SDKAuth::CheckLocalMailboxData()) {
        Deliver(callBack, Code::AUTH_MAILBOX_LOGIN_NONE_CACHED_ERROR,
                Format("Init Platform:{0}.mail is empty and none saved mail", {name}), std::string());
        return;
    }
    if (!initialized_) initialized_.emplace();
    auto found = initialized_->find(platform);
    if (found == initialized_->end()) {
        initialized_->emplace(platform, param);
    } else if (InReinitSet(found->second.Platform) || !found->second.InitSuccess) {
        found->second = param;
    } else {
        Deliver(callBack, Code::AUTH_SUCCESS, "Already init.", std::string());
        return;
    }
    if (platform == LoginPlatform::Facebook) {
        extension_ = param.Permissions;
    } else if (platform == LoginPlatform::Android) {
        extension_ = param.Args ? param.Args->dump() : std::string("null");
    } else {
        extension_ = param.AppKey;
    }
    SDKLogin::Init(platform, [this, param, callBack](ResultCode code, const std::string& msg, const Login::Data& data) mutable {
        if (code == ResultCode::OK) {
            currentPlatform_ = param.Platform;
            param.InitSuccess = true;
            if (!initialized_) initialized_.emplace();
            (*initialized_)[param.Platform] = param;
            SilentRequestLogDataAsync();
            Deliver(callBack, Code::AUTH_SUCCESS, msg, ToText(data));
        } else {
            Deliver(callBack, Code::AUTH_UNKNOWN_ERROR, msg, ToText(data));
        }
    });
}

void SDKAuthImplement::SilentRequestLogDataAsync() {
    Foundation::RequestGoogleAdvertisingIDAsync([](const std::string&) {});
    Foundation::RequestFireBaseInstanceIDAsync([](const std::string&) {});
}

void SDKAuthImplement::MapAndroidPlatform(LoginPlatform& platform) {
    if (platform != LoginPlatform::Android) return;
    platform = OrnSdk::GetPlatformFromCcn(platform);
    if (platform != currentCcnPlatform_ && initialized_) {
        auto found = initialized_->find(currentCcnPlatform_);
        if (found != initialized_->end()) {
            const SDKAuthInitparameter copy = found->second;
            (*initialized_)[platform] = copy;
        }
    }
}

void SDKAuthImplement::RefreshTokenV3(LoginPlatform platform, AuthCallBack callBack, const std::string& extension) {
    LogEvent("sdk_refresh_token", extension, platform);
    SDKLogin::RefreshAccessToken(
        platform,
        [this, platform, callBack](ResultCode code, const std::string& msg, const Login::Data& data) mutable {
            if (code != ResultCode::OK) {
                Deliver(callBack, msg == "user canceled" ? Code::AUTH_USER_CANCEL : Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg,
                        ToText(data));
                return;
            }
            currentCcnPlatform_ = platform;
            currentPlatform_ = platform;
            LoginPlatform mapped = platform;
            MapAndroidPlatform(mapped);
            PrivateAuthorize(mapped, [this, mapped, callBack](bool ok, const std::string& message,
                                                             const std::optional<std::string>& content) {
                if (!ok) {
                    RespondsLoginError(mapped, message, content.value_or(std::string()), callBack, true, std::string());
                    return;
                }
                if (mapped == LoginPlatform::Anonymous) {
                    Deliver(callBack, Code::AUTH_SUCCESS, message, content);
                } else {
                    CheckTheAccountHasCharacter(CurrentAccountID(), callBack);
                }
            });
        },
        false, extension);
}

void SDKAuthImplement::LoginV3(LoginPlatform platform, AuthCallBack callBack, const std::string& extension,
                               bool queryCharacterWhenLogin, bool needReLogin) {
    LogEvent("sdk_login", extension, platform);
    SDKLogin::Login(
        platform,
        [this, platform, callBack, extension, queryCharacterWhenLogin](ResultCode code, const std::string& msg,
                                                                      const Login::Data& data) {
            const std::optional<std::string> dataText = ToText(data);
            const std::string proxyText = Three("code: {0}, message: {1}, data: {2}", Login::ResultCodeName(code), msg, dataText);
            LogEvent("sdk_login_callback", proxyText, platform);
            if (code == ResultCode::OK) {
                currentCcnPlatform_ = platform;
                currentPlatform_ = platform;
                LoginPlatform mapped = platform;
                MapAndroidPlatform(mapped);
                PrivateAuthorize(mapped, [this, mapped, callBack, extension, queryCharacterWhenLogin, proxyText](
                                             bool ok, const std::string& message, const std::optional<std::string>& content) {
                    LogEvent("sdk_server_authrorize_callback", proxyText, mapped);
                    if (ok && mapped != LoginPlatform::Anonymous && queryCharacterWhenLogin) {
                        CheckTheAccountHasCharacter(CurrentAccountID(), callBack);
                    } else if (ok) {
                        Deliver(callBack, Code::AUTH_SUCCESS, message, content);
                        LogEvent("cp_pay_init_callback", proxyText, mapped);
                    } else {
                        RespondsLoginError(mapped, message, content.value_or(std::string()), callBack,
                                           queryCharacterWhenLogin, extension);
                    }
                });
                return;
            }
            if (msg == "user canceled") {
                Deliver(callBack, Code::AUTH_USER_CANCEL, msg, dataText);
                LogEvent("cp_pay_init_callback", proxyText, platform);
                return;
            }
            if (platform == LoginPlatform::Anonymous) {
                SDKAuth::SetAuthAccountInfo(dataText.value_or(std::string()));
                RespondsLoginError(platform, msg, dataText.value_or(std::string()), callBack, true, std::string());
                return;
            }
            if (IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH})) {
                Deliver(callBack, Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH, msg, dataText);
                return;
            }
            if (IsErrorCodeMatched(dataText, {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST})) {
                Deliver(callBack, Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST, msg, dataText);
                return;
            }
            Deliver(callBack, Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR, msg, dataText);
            LogEvent("cp_pay_init_callback", proxyText, platform);
        },
        needReLogin, extension_);
}

void SDKAuthImplement::PrivateAuthorize(LoginPlatform platform, AuthLoginCallBack callBack) {
    LogEvent("sdk_server_authrorize", std::string(), platform);
    std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth) + "/authorize";
    url += (url.find('?') == std::string::npos ? "?client_id=" : "&client_id=") + UrlCodec::Encode(ClientID());
    const auto recorded = GetSDKAuthInitialedParameter(platform);
    SdkParams form;
    form["client_id"] = ClientID();
    form["user"] = GetUser(platform);
    form["password"] = GetPassword(platform);
    form["scope"] = ScopeText();
    form["device_id"] = Foundation::DeviceUniqueIdentifier();
    form["udid"] = recorded ? recorded->Udid : std::string();
    form["iso_country_code"] = recorded && !Blank(recorded->IsoCountryCode) ? recorded->IsoCountryCode : std::string();
    form["bundle_id"] = Foundation::BundleIdentifier();
    Redactor::AddSecret(form["password"].value_or(std::string()));
    // The form as logged on a rejection: every field but the password.
    nlohmann::ordered_json logged = nlohmann::ordered_json::object();
    for (const auto& [key, value] : form) {
        if (key != "password") logged[key] = value.value_or(std::string());
    }
    const std::string loggedForm = logged.dump();
    Http2::Post(url, Names::ServerName::Auth, form,
                [this, platform, callBack, loggedForm](bool success, const std::string& message,
                                                       const std::optional<std::string>& content) {
                    const std::string name = LoginPlatformName(platform);
                    if (!success) {
                        if (callBack) {
                            callBack(false, Format("Private authorize request fail. platform= {0}, msg={1}", {name, message}),
                                     std::nullopt);
                        }
                        return;
                    }
                    const bool ok = SetAuth2Info(platform, content);
                    if (callBack) callBack(ok, message, content);
                    std::any none;
                    if (platform == LoginPlatform::NineGame && Login::Proxy::P(LoginPlatform::Android)) {
                        ReflectionUtils::GetInstance().ExecuteReflection(none, "ORN.AndroidLoginProxy",
                                                                         "NotifyNineGameAuthorizeSucceed", {});
                    } else if (platform == LoginPlatform::OneClickLogin) {
                        if (Login::Proxy::P(LoginPlatform::OneClickLogin)) {
                            ReflectionUtils::GetInstance().ExecuteReflection(none, "ORN.OneClickLogin", "NotifyAuthorizeSucceed", {});
                        }
                        if (Login::Proxy::P(LoginPlatform::Android)) {
                            ReflectionUtils::GetInstance().ExecuteReflection(none, "ORN.AndroidLoginProxy",
                                                                             "NotifyOneClickAuthorizeSucceed", {});
                        }
                    }
                    if (!ok) {
                        const std::string text =
                            Format("Private authorize fail. platform= {0}, msg={1} param={2} content={3}",
                                   {name, message, loggedForm, content.value_or(std::string())});
                        Diagnostic(text);
                        UploadEvent(UploadLogUtil::CN_ORN_LOGIN_AUTH, "AUTH_UNKNOWN_ERROR", text, name);
                    }
                });
}

bool SDKAuthImplement::SetAuth2Info(LoginPlatform platform, const std::optional<std::string>& content) {
    const std::string text = content.value_or(std::string());
    V3SDKManager::Instance().AuthResultInfo().SetAuth2Info(platform, text);
    SDKAuth::SetAuthAccountInfo(text);
    return V3SDKManager::Instance().AccountToken().size() > 1;
}

void SDKAuthImplement::CheckTheAccountHasCharacter(const std::string& accountId, AuthCallBack callBack) {
    SDKGateway::CharacterList(
        accountId,
        [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
            Code code = Code::AUTH_UNKNOWN_ERROR;
            std::string text;
            if (!success) {
                text = "Character list fail! message=" + message;
            } else {
                try {
                    auto parsed = AuthJson::Parse(content.value_or(std::string()));
                    if (!parsed || !parsed->is_object() || !parsed->contains("characters")) {
                        text = "Get Character list error! message=" + message;
                    } else {
                        const auto& characters = (*parsed)["characters"];
                        if (characters.is_array() && !characters.empty()) {
                            code = Code::AUTH_SUCCESS;
                            text = "Has character! message=" + message;
                        } else {
                            code = Code::AUTH_EMPTY_CHARACTER;
                            text = "Character list is empty! message=" + message;
                        }
                    }
                } catch (const std::exception&) {
                    code = Code::AUTH_UNKNOWN_ERROR;
                    text = "CheckTheAccountHasCharacter json error! message=" + message;
                }
            }
            Deliver(callBack, code, text, content);
            LogEvent("cp_pay_init_callback", text, std::string());
        },
        std::string());
}

void SDKAuthImplement::RespondsLoginError(LoginPlatform platform, const std::string& message, const std::string& data,
                                          AuthCallBack callBack, bool queryCharacterWhenLogin, const std::string& extension) {
    const auto last = SDKAuth::AuthResultInfo();
    const std::int32_t code = last ? last->error_code : 1;
    LogEvent("cp_pay_init_callback", Format("code: {0}, message: {1}, data: {2}", {std::to_string(code), message, data}),
             platform);
    if (code == static_cast<std::int32_t>(Code::AUTH_ACCOUNT_BANNED_ERROR) ||
        code == static_cast<std::int32_t>(Code::AUTH_DEVICE_BANNED_ERROR)) {
        Deliver(callBack, static_cast<Code>(code), message, data);
        return;
    }
    if (code == 5005 || code == 5006 || code == 6014) {
        std::optional<Code> mapped;
        if (platform == LoginPlatform::OneClickLogin) mapped = Code::AUTH_ONE_CLICK_LOGIN_PASSWORD_INVALID;
        if (platform == LoginPlatform::Email) mapped = Code::AUTH_MAILBOX_LOGIN_PASSWORD_INVALID;
        if (platform == LoginPlatform::Phone) mapped = Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID;
        if (mapped) {
            LogOutV3(nullptr);
            Deliver(callBack, *mapped, message, data);
            return;
        }
        // Any other platform takes the general failure below.
    }
    if (platform == LoginPlatform::GooglePlusV3) {
        LogEvent("sdk_server_authrorize_callback", data, platform);
        LoginV3(platform, callBack, extension, queryCharacterWhenLogin, true);
        return;
    }
    Deliver(callBack, Code::AUTH_UNKNOWN_ERROR, message, data);
    const std::string text = "ORN login failed, message:" + message + ", data:" + data;
    UploadEvent(UploadLogUtil::CN_ORN_LOGIN, "AUTH_UNKNOWN_ERROR", text, LoginPlatformName(platform));
    Diagnostic(text);
}

bool SDKAuthImplement::IsErrorCodeMatched(const std::optional<std::string>& response, const std::vector<Code>& codes) {
    if (codes.empty() || !response || Blank(*response)) return false;
    auto parsed = AuthJson::Parse(*response);
    if (!parsed) {
        Diagnostic("Exception parse error code matched,e=not JSON response=" + *response);
        return false;
    }
    if (!parsed->is_object() || !parsed->contains("error_code")) return false;
    const std::string text = AuthJson::Text((*parsed)["error_code"]);
    return std::any_of(codes.begin(), codes.end(),
                       [&](Code c) { return text == std::to_string(static_cast<std::int32_t>(c)); });
}

void SDKAuthImplement::LogOutV3(AuthCallBack callBack, const std::string&) {
    V3SDKManager::Instance().Logout();
    std::vector<LoginPlatform> platforms;
    for (const auto& [platform, _] : Login::Proxy::Proxies()) platforms.push_back(platform);
    for (auto platform : platforms) {
        SDKLogin::Logout(platform, [](ResultCode, const std::string&, const Login::Data&) {});
    }
    Deliver(callBack, Code::AUTH_SUCCESS, "success", std::string());
}

std::string SDKAuthImplement::SafeGetString(const nlohmann::json* dictionary, const std::string& key) {
    return Login::Proxy::SafeGetString(dictionary, key);
}

void SDKAuthImplement::BindAuthorize(const std::string& clientId, const std::string& user, const std::string& password,
                                     const std::string& udid, LoginPlatform platform, AuthLoginCallBack callBack,
                                     const std::optional<std::string>& scope) {
    std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Auth);
    std::string account = user;
    if (platform == LoginPlatform::Anonymous) {
        url += "/authorize/anonymous";
    } else {
        url += "/authorize";
        account = Lower(LoginPlatformName(platform)) + ":" + user;
    }
    const std::string scopeText = scope.value_or(ScopeText());
    const std::string deviceId = Foundation::DeviceUniqueIdentifier();
    const auto& info = V3SDKManager::Instance().appInfo;
    const std::string clientKey = info ? info->ClientKey : std::string();
    if (clientId.empty() || user.empty() || password.empty() || scopeText.empty() || deviceId.empty() || udid.empty() ||
        clientKey.empty()) {
        if (callBack) callBack(false, "param error", std::string());
        return;
    }
    Redactor::AddSecret(password);
    SdkParams form;
    form["client_id"] = clientId;
    form["user"] = account;
    form["password"] = password;
    form["scope"] = scopeText;
    form["device_id"] = deviceId;
    form["udid"] = udid;
    form["client_key"] = clientKey;
    url += (url.find('?') == std::string::npos ? "?client_id=" : "&client_id=") + UrlCodec::Encode(clientId);
    const std::string name = LoginPlatformName(platform);
    Http2::Post(url, Names::ServerName::Auth, form,
                [callBack, name](bool success, const std::string& message, const std::optional<std::string>& content) {
                    if (!callBack) return;
                    if (!success) {
                        callBack(false, Format("{0} Authorize error, {1}", {name, message}), content);
                        return;
                    }
                    auto parsed = AuthJson::Parse(content.value_or(std::string()));
                    const std::string accountId = parsed ? SafeGetString(&*parsed, "account_id") : std::string();
                    if (!accountId.empty()) {
                        callBack(true, "success", content);
                    } else {
                        callBack(false, "auth error", content);
                    }
                });
}

void SDKAuthImplement::VerifyPhoneCode(const std::string& phone, const std::string& code, AuthCallBack callBack) {
    SdkParams form;
    form["phone_number"] = phone;
    form["verification_code"] = code;
    Redactor::AddSecret(code);
    SDKCore::ORNAccountRequest(Names::ServerName::Auth, "/sms/verify/verification/code", SDKCore::Method::Post,
                               std::move(form),
                               [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
                                   Deliver(callBack, success ? Code::AUTH_SUCCESS : Code::AUTH_UNKNOWN_ERROR, message, content);
                               });
}

void SDKAuthImplement::VerifyMailboxCode(const std::string& mail, const std::string& code, AuthCallBack callBack) {
    SdkParams form;
    form["email"] = mail;
    form["verification_code"] = code;
    Redactor::AddSecret(code);
    SDKCore::ORNAccountRequest(Names::ServerName::Auth, "/email/verify/verification/code", SDKCore::Method::Post,
                               std::move(form),
                               [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
                                   Deliver(callBack, success ? Code::AUTH_SUCCESS : Code::AUTH_UNKNOWN_ERROR, message, content);
                               });
}

}  // namespace sdk

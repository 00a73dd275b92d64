#include "sdk/core/SDKGateway.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "nlohmann/json.hpp"
#include "sdk/core/AuthJson.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SDKCore.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CVOpenUDID.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/Foundation.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ClientId() {
    const auto& info = V3SDKManager::Instance().appInfo;
    return info ? info->ClientId() : std::string(":");
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

nlohmann::json OptionalText(const std::optional<std::string>& value) {
    return value ? nlohmann::json(Redactor::Redact(*value)) : nlohmann::json(nullptr);
}

// "success" as a truth value: a boolean as itself, "true"/"false" in any case, a number by being
// non-zero. Anything else throws.
bool SuccessMember(const nlohmann::json& reply) {
    auto found = reply.find("success");
    if (found == reply.end()) throw std::runtime_error("reply has no success member");
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0.0;
    if (found->is_string()) {
        std::string text = found->get<std::string>();
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "true") return true;
        if (text == "false") return false;
    }
    throw std::runtime_error("success member is not a truth value");
}

}  // namespace

std::string SDKGateway::LogSign(const std::string& text) {
    return CommonUtil::GetMd5(text + SdkSettings::Instance().logSecretKey);
}

void SDKGateway::GetEntrance(GatewayCallback callBack, const std::string& udid) {
    LogUtil::EngineLog("GetEntrance enter, udid = " + udid);
    try {
        const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::GateWay) + "/entrance?" +
                                "client_id=" + UrlCodec::Encode(ClientId()) +
                                "&bundle_id=" + UrlCodec::Encode(Foundation::BundleIdentifier());
        SdkHeaders headers;
        if (!Blank(udid)) headers["udid"] = udid;
        Http2::Get(url, Names::ServerName::GateWay, std::move(callBack), headers);
    } catch (const std::exception& e) {
        if (callBack) callBack(false, std::string("Exception get Entrance.e=") + e.what(), std::string());
    }
}

void SDKGateway::CharacterAuthorize(const std::string& characterID, const std::string& scope, GatewayCallback callBack,
                                    bool needCharacterIDs, const std::optional<std::string>& deviceID) {
    Diagnostic("Gateway CharacterAuthorize");
    SdkParams form;
    form["current_character_id"] = characterID;
    form["need_character_ids"] = std::string(needCharacterIDs ? "true" : "false");
    form["scope"] = scope;
    form["device_id"] = deviceID ? *deviceID : Foundation::DeviceUniqueIdentifier();
    form["bundle_id"] = Foundation::BundleIdentifier();
    form["extra_info"] = GetLogExtraInfo();
    Diagnostic("Gateway CharacterAuthorize...start request");
    SDKCore::ORNAccountRequest(
        Names::ServerName::GateWay, "/authorize/character", SDKCore::Method::Post, std::move(form),
        [callBack](bool success, const std::string& message, const std::optional<std::string>& content) {
            Diagnostic(std::string("Gateway CharacterAuthorize...request finished, success:") +
                       (success ? "True" : "False") + ", message:" + message);
            CommonUtil::Instance().InitLogHeartBeat();
            if (callBack) callBack(success, message, content);
        });
}

void SDKGateway::CharacterList(const std::string& accountID, GatewayCallback callBack, const std::string& accountName) {
    if (accountID.empty() && accountName.empty()) {
        if (callBack) callBack(false, "AccountID 和 AccountName 不能同时为空,必须有一个参数", std::nullopt);
        return;
    }
    SdkParams form;
    if (accountID.empty()) {
        form["account_name"] = accountName;
    } else {
        form["account_id"] = accountID;
    }
    SDKCore::ORNAccountRequest(Names::ServerName::GateWay, "/characters", SDKCore::Method::Post, std::move(form),
                               std::move(callBack));
}

void SDKGateway::SendHeartBeatLog() {
    SDKCore::ORNCharacterRequest(Names::ServerName::GateWay, "/character/heartbeat", SDKCore::Method::Post, SdkParams(),
                                 [](bool, const std::string&, const std::optional<std::string>&) {});
}

std::string SDKGateway::LogConfigQuery(std::string* sortedValues) {
    auto& manager = V3SDKManager::Instance();
    const std::string gameVersion = manager.appInfo ? manager.appInfo->GameVersion : std::string();
    const std::pair<std::string, std::string> params[] = {
        {"client_id", ClientId()},
        {"bundle_id", Foundation::BundleIdentifier()},
        {"device_id", Foundation::DeviceUniqueIdentifier()},
        {"account_id", manager.AccountId()},
        {"character_id", manager.CharacterInfo().CharacterId},
        {"sdk_version", V3SDKManager::Version},
        {"game_version", gameVersion},
    };
    std::string query;
    for (const auto& [name, value] : params) {
        if (!query.empty()) query += '&';
        query += name + "=" + UrlCodec::Encode(value);
    }
    std::vector<std::pair<std::string, std::string>> sorted(std::begin(params), std::end(params));
    std::sort(sorted.begin(), sorted.end());
    std::string values;
    for (const auto& [_, value] : sorted) values += value;
    if (sortedValues != nullptr) *sortedValues = values;
    return query;
}

void SDKGateway::GetLogConfig(GatewayCallback callback) {
    try {
        std::string sortedValues;
        const std::string query = LogConfigQuery(&sortedValues);
        const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Collector) + "/sdklog/config?" +
                                query + "&sign=" + LogSign(sortedValues);
        Diagnostic("GetLogConfig sortedValue:" + sortedValues);
        Diagnostic("GetLogConfig url:" + url);
        Http2::Get(url, Names::ServerName::Collector, std::move(callback));
    } catch (const std::exception& e) {
        if (callback) callback(false, std::string("Exception get log config, e=") + e.what(), std::string());
    }
}

void SDKGateway::UploadLogInfo(const std::optional<std::string>& action, const std::optional<std::string>& code,
                               const std::optional<std::string>& msg, const std::optional<std::string>& platform,
                               const std::optional<std::string>& commonParam, GatewayCallback callback) {
    try {
        nlohmann::ordered_json body;
        body["action"] = OptionalText(action);
        body["code"] = OptionalText(code);
        body["msg"] = OptionalText(msg);
        body["platform"] = OptionalText(platform);
        body["common_param"] = OptionalText(commonParam);
        // A message that echoes a reply need not be UTF-8: its bad bytes are replaced, not the upload lost.
        const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const std::string clientId = ClientId();
        const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Collector) +
                                "/sdklog/upload?client_id=" + UrlCodec::Encode(clientId) +
                                "&sign=" + LogSign(clientId + text);
        Http2::Post(url, Names::ServerName::Collector, text, std::move(callback), {{"Content-Type", "application/json"}});
    } catch (...) {
        // Nothing is sent and nobody is called.
    }
}

void SDKGateway::UploadBatchLog(const std::vector<LogRecord>& paramDictList, GatewayCallback callback) {
    if (paramDictList.empty()) return;
    try {
        nlohmann::ordered_json body = nlohmann::ordered_json::array();
        for (const auto& record : paramDictList) {
            nlohmann::ordered_json entry = nlohmann::ordered_json::object();
            for (const auto& [key, value] : record) entry[key] = Redactor::Redact(value);
            body.push_back(std::move(entry));
        }
        // A message that echoes a reply need not be UTF-8: its bad bytes are replaced, not the upload lost.
        const std::string text = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const std::string clientId = ClientId();
        const std::string url = Names::SharedInstance().GetServerUrl(Names::ServerName::Collector) +
                                "/sdklog/batchupload?client_id=" + UrlCodec::Encode(clientId) +
                                "&sign=" + LogSign(clientId + text);
        Http2::Post(
            url, Names::ServerName::Collector, text,
            [callback](bool success, const std::string& message, const std::optional<std::string>& content) {
                bool ok = false;
                try {
                    if (success) {
                        const auto reply = AuthJson::Parse(content.value_or(std::string()));
                        ok = reply && reply->is_object() && SuccessMember(*reply);
                    }
                } catch (const std::exception& e) {
                    if (callback) callback(false, std::string("HTTPRequest callback has exception:") + e.what(), std::string());
                    return;
                }
                if (callback) callback(ok, message, content);
            },
            {{"Content-Type", "application/json"}});
    } catch (...) {
    }
}

std::string SDKGateway::GetLogExtraInfo() {
    try {
        // Without the sign-in flow's record of its platform there is no device information.
        const auto recorded = SDKAuth::GetSDKAuthInitialedParameter(LoginPlatform::Unknown);
        if (!recorded) return std::string();
        const int rootState = Foundation::DeviceRootState();
        nlohmann::ordered_json info;
        info["pf_open_udid"] = Foundation::GetUDID();
        info["open_udid"] = recorded->Udid;
        info["platform"] = Foundation::PlatformName();
        info["bundle_id"] = Foundation::BundleIdentifier();
        info["app_version"] = Foundation::AppVersion();
        info["os_version"] = Foundation::OSVersion();
        info["device_name"] = Foundation::GetDeviceModel();
        info["locale_country"] = Foundation::LocaleCountryCode();
        info["locale_language"] = Foundation::LocaleLanguageCode();
        info["device_state"] = rootState == -1 ? std::string() : std::to_string(rootState);
        info["google_aid"] = Foundation::GoogleAdvertisingID();
        info["android_id"] = CVOpenUDID::GetAndroidID();
        info["device_id"] = Foundation::DeviceUniqueIdentifier();
        info["mac_address"] = Foundation::MACAddress();
        info["latitude"] = Foundation::DecimalText(Foundation::Latitude());
        info["longitude"] = Foundation::DecimalText(Foundation::Longitude());
        info["altitude"] = Foundation::DecimalText(Foundation::Altitude());
        info["network_type"] = Foundation::GetNetworkState();
        info["third_part_device_id"] = std::string();
        info["firebase_instance_id"] = Foundation::FireBaseInstanceID();
        info["oaid"] = std::string();
        return info.dump();
    } catch (...) {
        return std::string();
    }
}

}  // namespace sdk

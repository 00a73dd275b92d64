#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/SdkTypes.h"
#include "tsl/ordered_map.h"

namespace sdk {

// Requests of the gateway (entrance, character authorisation and list, heartbeat) and of the log
// collector (configuration, single and batch uploads with their MD5 signatures). Every query and
// form value is percent-encoded and every body is written by the JSON library. Callbacks arrive on
// the main thread, except the immediate failures, which arrive on the caller's thread.
class SDKGateway {
public:
    using GatewayCallback = RequestCallBack;
    using LogRecord = tsl::ordered_map<std::string, std::string>;

    static void GetEntrance(GatewayCallback callBack, const std::string& udid);
    static void CharacterAuthorize(const std::string& characterID, const std::string& scope, GatewayCallback callBack,
                                   bool needCharacterIDs, const std::optional<std::string>& deviceID);
    static void CharacterList(const std::string& accountID, GatewayCallback callBack, const std::string& accountName);
    static void SendHeartBeatLog();
    static void GetLogConfig(GatewayCallback callback);
    static void UploadLogInfo(const std::optional<std::string>& action, const std::optional<std::string>& code,
                              const std::optional<std::string>& msg, const std::optional<std::string>& platform,
                              const std::optional<std::string>& commonParam, GatewayCallback callback);
    static void UploadBatchLog(const std::vector<LogRecord>& paramDictList, GatewayCallback callback);
    // The device information JSON of the extra info; empty text when a source fails.
    static std::string GetLogExtraInfo();

    // The log sign: lower-case hex MD5 of text + the log secret.
    static std::string LogSign(const std::string& text);
    // The log-config query without its sign, and the text the sign covers (values by name order).
    static std::string LogConfigQuery(std::string* sortedValues);
};

}  // namespace sdk

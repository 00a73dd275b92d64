#pragma once

#include <string>

namespace sdk {

// The SDK's process-wide values. Main thread only (timers post to the main thread first).
class GlobalUtil {
public:
    static constexpr const char* sAnonymousNotMatched = "Not matched";
    static constexpr const char* sGoogleServiceNotAvailable = "Google Service Not Available";

    // The persistent data folder + "/CVN_LOG_INFO_LIST".
    static std::string sLogInfoPath();
    // The character token of the last character authorisation; empty until one.
    static const std::string& sCharacterJwtToken();
    // Replaces the character token; the new one is a secret to every log line from now on.
    static void SetCharacterJwtToken(const std::string& token);
    // The log secret (configuration: SdkSettings::logSecretKey).
    static const std::string& sLogSecretKey();
    // The device-information record, set once at SDK start-up.
    static std::string& sDeviceInfo();
    // Progress of the UDID store: "Undo", "Doing", "Finish".
    static std::string& sUdidStatus();
    static bool& sGooglePlayServiceCheck();
};

}  // namespace sdk

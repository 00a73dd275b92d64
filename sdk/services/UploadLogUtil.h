#pragma once

#include <optional>
#include <string>

namespace sdk {

// The SDK's event log as far as the core needs it: the collector's configuration (its two
// switches) and single events sent at once. Saved events and their batch upload are the log
// collector's own work and not part of this build: SaveBatchLog writes a diagnostic line only.
// Never throws to its caller. Main thread only.
class UploadLogUtil {
public:
    static constexpr const char* CN_PUSH_REGISTER = "push_register";
    static constexpr const char* CN_ORN_CHARACTER_AUTH = "orn_character_auth";
    static constexpr const char* CN_ORN_LOGIN = "orn_login";
    static constexpr const char* CN_ORN_LOGIN_AUTH = "orn_login_auth";

    static UploadLogUtil& Instance();

    // Fetches the collector's configuration and sets the switches from its "info".
    void SetLogConfig(bool isUploadBatch);
    void SaveBatchLog(const std::string& action, const std::string& msg, const std::string& platform);
    void UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                        const std::string& platform, const std::optional<std::string>& extensionParam);

    bool isEnableLog() const { return isEnableLog_; }
    bool isEnableBatchLog() const { return isEnableBatchLog_; }
    // The common parameters of a single event, as compact JSON.
    std::string CommonParams(const std::optional<std::string>& extensionParam) const;
    // Applies a configuration reply; false when the reply is unusable.
    bool ApplyConfig(bool success, const std::optional<std::string>& content);

private:
    UploadLogUtil() = default;
    bool isEnableLog_ = false;
    bool isEnableBatchLog_ = false;
};

}  // namespace sdk

#pragma once

#include <string>

namespace sdk {

// The SDK's diagnostic log: lines written through I() appear only while the internal switch is on
// (off by default). Every line, diagnostic or not, passes the Redactor first. Any thread.
class LogUtil {
public:
    // The instance while the internal log is on, else null: `if (auto* log = LogUtil::I()) log->Log(...)`.
    static LogUtil* I();
    static bool GetInternalLogEnable();
    static void SetInternalLogEnable(bool enable);

    // "[sdkorn]" + tag + ": " + message, as an information line of the engine log.
    void Log(const std::string& message, const std::string& tag = std::string());
    void LogWarning(const std::string& message);
    void LogError(const std::string& message);

    // Lines the SDK always writes to the engine log, redacted.
    static void EngineLog(const std::string& message);
    static void EngineWarning(const std::string& message);
    static void EngineError(const std::string& message);
};

}  // namespace sdk

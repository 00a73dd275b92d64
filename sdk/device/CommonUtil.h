#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "nlohmann/json.hpp"
#include "platform/runtime/DateTime.h"

namespace sdk {

// The SDK's small services: the gateway heartbeat timer, MD5, Base64, JSON and time conversions.
// The heartbeat ticks every 30 s on the timer thread, which only posts the request to the main thread.
class CommonUtil {
public:
    static constexpr std::int64_t kHeartBeatMs = 30000;

    static CommonUtil& Instance();

    // Sets the heartbeat up once per process; later calls do nothing.
    void InitLogHeartBeat();
    bool HeartBeatRunning() const { return logHeartTimer_ != 0; }

    // Lower-case hex MD5 of the UTF-8 bytes; empty text on failure.
    static std::string GetMd5(const std::string& str);
    static std::string EncodeBase64(const std::string& bytes);
    // The decoded text, or def when text is none or not valid Base64.
    static std::optional<std::string> DecodeBase64(const std::optional<std::string>& text,
                                                   const std::optional<std::string>& def);
    // def for a blank text; the object for a JSON object; none (an empty optional) for other JSON;
    // def when it does not parse.
    static std::optional<nlohmann::json> String2dict(const std::string& text, const std::optional<nlohmann::json>& def);

    std::int64_t CurrentTimeMillis() const;
    std::int64_t ToUnixMillis(const platform::DateTime& dateTime) const;
    // No Play services on this platform: true (the check is off unless switched on).
    bool isGooglePlayServicesAvailable() const { return true; }

private:
    CommonUtil() = default;
    void StartTimer();
    void StopTimer();
    int logHeartTimer_ = 0;
    bool initLogHeart_ = false;
};

}  // namespace sdk

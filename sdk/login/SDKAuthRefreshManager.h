#pragma once

#include <optional>
#include <string>

namespace sdk {

// Keeps the account token and the character token fresh: once a character is authorised, every
// hour it asks the authorisation service for a new account token and, while that token is valid,
// re-authorises the character on the gateway. The timer fires on the timer thread and only posts
// the refresh to the SDK's main-thread queue, so the auth, gateway and character records are
// touched on the main thread alone. No log line carries a token or a reply body.
class SDKAuthRefreshManager {
public:
    static SDKAuthRefreshManager& Instance();

    // Starts the hourly timer (a running one keeps its schedule).
    void Init();
    // Stops and drops the timer.
    void Stop();
    void OnDestroy();

    // The timer's work, on the main thread.
    void RefreshAccountToken();
    void RefreshAccountTokenCallback(bool success, const std::string& message, const std::optional<std::string>& data);
    void RefreshCharacterToken();
    void RefreshCharacterTokenCallback(bool success, const std::string& message, const std::optional<std::string>& data);

    bool isInit() const { return isInit_; }
    bool Running() const { return refreshTokenTimer_ != 0; }

    ~SDKAuthRefreshManager();

private:
    SDKAuthRefreshManager() = default;
    bool isInit_ = false;
    int refreshTokenTimer_ = 0;  // SdkTimers id; 0 when stopped
};

}  // namespace sdk

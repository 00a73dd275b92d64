#pragma once

#include <string>

namespace app {

// The game's ids and secrets at the account service. They are settings, not code: the defaults
// suit the local test realm, and the run command may replace them from its environment
// (CLIENT_ACCOUNT_GAME_ID, CLIENT_ACCOUNT_CLIENT_KEY, CLIENT_ACCOUNT_NAME_HOST,
// CLIENT_ACCOUNT_NAME_PORT, CLIENT_ACCOUNT_CA_FILE, CLIENT_ACCOUNT_FALLBACK_GATE_HOST,
// CLIENT_ACCOUNT_ANONYMOUS_PASSWORD). The client key and the anonymous-account password are never
// logged.
struct AccountServiceSettings {
    static constexpr int kNameServicePort = 10443;
    static constexpr const char* kNameServicePath = "/orn/name";

    std::string gameId = "1001";
    std::string clientKey = "0000000000";            // 10 letters and digits
    std::string nameServiceHost = "127.0.0.1";
    int nameServicePort = kNameServicePort;
    // PEM file of the authority the account service's certificates are signed by; empty: the
    // system's trust store.
    std::string caFile;
    std::string fallbackGateHost = "127.0.0.1";      // resolved when the entrance's gate host is not
    std::string anonymousPassword = "804937";        // six decimal digits

    static AccountServiceSettings& Instance();

    // "https://<host>:<port>/orn/name" (port 10443 by default).
    std::string NameServiceUrl() const;
    // Replaces each setting whose environment variable is set and not empty.
    void LoadFromEnvironment();
};

}  // namespace app

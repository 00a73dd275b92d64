/*
 * Holds the account service's settings in one shared object, whose defaults LoadFromEnvironment
 * overrides variable by variable.
 */
#include "app/boot/AccountServiceSettings.h"

#include <cstdlib>

#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"

namespace app {

AccountServiceSettings& AccountServiceSettings::Instance() {
    static AccountServiceSettings* instance = [] {
        auto* s = new AccountServiceSettings();
        // A reset assigns defaults into the same object, so references to it stay valid but values
        // loaded from the environment are lost until they are loaded again.
        platform::StateRegistry::Register("app.AccountServiceSettings", [] { Instance() = AccountServiceSettings(); });
        return s;
    }();
    return *instance;
}

std::string AccountServiceSettings::NameServiceUrl() const {
    return "https://" + nameServiceHost + ":" + std::to_string(nameServicePort) + kNameServicePath;
}

void AccountServiceSettings::LoadFromEnvironment() {
    auto take = [](const char* name, std::string& into) {
        const char* value = std::getenv(name);
        // An unset or empty variable leaves the current value alone.
        if (value != nullptr && *value != '\0') into = value;
    };
    take("CLIENT_ACCOUNT_GAME_ID", gameId);
    take("CLIENT_ACCOUNT_CLIENT_KEY", clientKey);
    take("CLIENT_ACCOUNT_NAME_HOST", nameServiceHost);
    std::string port;
    take("CLIENT_ACCOUNT_NAME_PORT", port);
    if (!port.empty()) {
        std::int64_t n = 0;
        // Ports 1 to 65535 are accepted; "70000" or text that is no number keeps the current port.
        if (platform::TextParser::TryParseInt64(port, n) && n > 0 && n < 65536) nameServicePort = static_cast<int>(n);
    }
    take("CLIENT_ACCOUNT_CA_FILE", caFile);
    take("CLIENT_ACCOUNT_FALLBACK_GATE_HOST", fallbackGateHost);
    take("CLIENT_ACCOUNT_ANONYMOUS_PASSWORD", anonymousPassword);
}

}  // namespace app

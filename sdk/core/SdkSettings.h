#pragma once

#include <cstddef>
#include <string>

namespace sdk {

// The account SDK's configuration: where it finds its services when the name service cannot be
// used, which certificate authority it trusts, its time-outs and the secrets it shares with the
// collector. Read at start (the game's boot fills it before V3SDKManager::Init); main thread only.
// The log secret is never logged.
struct SdkSettings {
    // Default name-service origin per environment (gold, beta, dev); https only.
    std::string defaultNameAddressGold = "https://names.gold.account.invalid";
    std::string defaultNameAddressBeta = "https://names.beta.account.invalid";
    std::string defaultNameAddressDev = "https://names.dev.account.invalid";
    // Default service host per environment name, used to build a service's default URL.
    std::string defaultHostGold = "gold.account.invalid";
    std::string defaultHostBeta = "beta.account.invalid";
    std::string defaultHostDev = "dev.account.invalid";

    // PEM file of the authority that signs the account service's certificates; empty: the
    // system's trust store. Verification of the peer and of its host name is always on.
    std::string caFile;
    long connectTimeoutMs = 10000;
    long requestTimeoutMs = 30000;
    // Largest account-service reply body; a longer one fails its request.
    std::size_t maxReplyBytes = 4 * 1024 * 1024;

    // Salt of the collector signatures: 17 ASCII letters and underscores, shared with the service.
    std::string logSecretKey = "orn_log_sign_salt";
    // The application's bundle identifier as the account service knows it.
    std::string bundleIdentifier = "com.corvane.client";

    static SdkSettings& Instance();
};

}  // namespace sdk

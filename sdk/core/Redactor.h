#pragma once

#include <string>

namespace sdk {

// The one redaction step for everything the SDK writes where people or services can read it: log
// lines, diagnostic lines and event-log uploads. It masks the values of secret JSON members
// ("password", "jwt", "client_key", tokens, ...) wherever they appear in a text, and every
// occurrence of a registered secret (the client key, the log secret, the anonymous password, the
// current tokens) that stands as a word of its own. Thread-safe.
class Redactor {
public:
    static constexpr const char* kMask = "***";

    // Registers a secret value; blank values and values under 4 characters are ignored.
    static void AddSecret(const std::string& secret);
    static void RemoveSecret(const std::string& secret);
    // Whether a JSON member of this name holds a secret.
    static bool IsSecretKey(const std::string& key);

    // The text with every secret masked.
    static std::string Redact(const std::string& text);
};

}  // namespace sdk

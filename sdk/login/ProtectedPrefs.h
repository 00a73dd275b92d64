#pragma once

#include <optional>
#include <string>

namespace sdk {

// Stored settings that hold credentials: written only protected by the platform key store
// (base64 of the sealed bytes), read back through the same path. A value from an earlier
// installation that was stored in the clear is still read as it stands, with a warning line, and
// is protected at its next write. Main thread only.
class ProtectedPrefs {
public:
    // Stores the protected value and saves the stored settings; an empty value is stored empty.
    static void SetString(const std::string& key, const std::string& value);
    // The unprotected value; empty when the key is absent.
    static std::string GetString(const std::string& key);

    // base64 of the protected bytes; empty when the key store fails (nothing is stored in the clear).
    static std::string Protect(const std::string& value);
    // The unprotected text, or none when the value is not sealed with this installation's key.
    static std::optional<std::string> Unprotect(const std::string& stored);
};

}  // namespace sdk

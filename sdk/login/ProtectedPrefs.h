#pragma once

#include <optional>
#include <string>

namespace sdk {

// Stored settings that hold credentials: written only protected by the platform key store, as the
// marker kSealedMarker followed by base64 of the sealed bytes, and read back through the same
// path. A marked value that does not open (its key was lost) reads as absent and is forgotten, with
// one error line, so it is never sent as a password. An unmarked value is from an earlier client:
// sealed without the marker (opened as such) or stored in the clear (read as it stands, with a
// warning line); both are sealed with the marker at their first read. An unmarked value of the
// sealed form (base64 of at least a nonce and a tag) that does not open is a sealed one whose key
// was lost, and is forgotten as a marked one is; the values earlier clients kept in the clear (the
// saved password text, a JSON object) never have that form. While the key store has no key (its
// file cannot be read this run), such a value reads as absent and is kept. Main thread only.
class ProtectedPrefs {
public:
    static constexpr const char* kSealedMarker = "sealed1:";

    // Stores the protected value and saves the stored settings; an empty value is stored empty.
    static void SetString(const std::string& key, const std::string& value);
    // The unprotected value; empty when the key is absent or its value was sealed with a lost key.
    static std::string GetString(const std::string& key);

    // The marker and base64 of the protected bytes; empty when the key store fails (nothing is
    // stored in the clear).
    static std::string Protect(const std::string& value);
    static bool IsMarked(const std::string& stored);
    // Marked, or base64 of bytes at least as long as sealing makes them.
    static bool HasSealedForm(const std::string& stored);
    // The unprotected text of a marked value or of an unmarked one sealed by an earlier client;
    // none when the value does not open with this installation's key.
    static std::optional<std::string> Unprotect(const std::string& stored);
};

}  // namespace sdk

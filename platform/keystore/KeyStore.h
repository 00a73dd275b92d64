#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The platform key store of this build: a per-installation 256-bit key in a file of the user's
// data folder, created with owner-only permissions, and authenticated encryption (AES-256-GCM)
// under it. It keeps stored credentials unreadable to anyone who copies the data files without the
// key file; it is not a secure element, and whoever can read the key file can read the values.
// Processes that start together on a new data folder agree on one key: each writes its candidate
// under a unique name and publishes it without replacing, and a loser reads the winner's. When no
// key can be kept (no data folder, a folder that cannot be written), nothing is sealed: Protect
// fails. Whatever is at the key file's name and is no key (a damaged file, a link, a FIFO, a
// device) is never read past its kind: it is removed with one line and a new key takes its place
// (what cannot be removed, such as a folder, leaves nothing sealed). A key file that is there but
// cannot be read (a permission or I/O error) is kept as it is, with one line, and nothing is sealed
// or opened for the rest of the run (until Reset): a new key would lose every value sealed so far.
// Thread-safe.
class KeyStore {
public:
    static constexpr const char* kKeyFileName = "cvn_keystore.key";
    // What sealing adds to the plain bytes: the nonce and the tag.
    static constexpr std::size_t kSealedOverhead = 12 + 16;

    // nonce (12 bytes) + ciphertext + tag (16 bytes); none when no key can be kept.
    static std::optional<std::string> Protect(const std::string& plain);
    // The plain bytes; none for anything that was not sealed with this installation's key.
    static std::optional<std::string> Unprotect(const std::string& sealed);
    // Lower-case hexadecimal SHA-256 of the bytes (64 digits).
    static std::string Sha256Hex(const std::string& bytes);

    // Whether a key is at hand, read or made now: without one, a value that does not open may
    // still open in a later run, and is no lost key's.
    static bool HasKey();

    static std::filesystem::path KeyFile();
    // Forgets the key read so far (tests; the next use reads or creates the file again).
    static void Reset();
};

}  // namespace platform

#include "platform/keystore/KeyStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileGuard.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace platform {
namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
static_assert(KeyStore::kSealedOverhead == kNonceSize + kTagSize);

struct KeyState {
    std::mutex mutex;
    std::optional<std::array<unsigned char, kKeySize>> key;
    // The key file of this run; kept once it could not be read, and then no key is used.
    std::optional<engine::AtomicFileGuard> file;
};

KeyState& State() {
    static KeyState* state = [] {
        auto* s = new KeyState();
        StateRegistry::Register("platform.KeyStore", [] { KeyStore::Reset(); });
        return s;
    }();
    return *state;
}

bool WriteAll(int fd, const unsigned char* in, std::size_t n) {
    std::size_t put = 0;
    while (put < n) {
        const ssize_t w = ::write(fd, in + put, n - put);
        if (w <= 0) return false;
        put += static_cast<std::size_t>(w);
    }
    return true;
}

// The key in the file; none when it is missing (missing is set), cannot be read (the guard keeps
// it) or is unusable (why says how). A FIFO, socket, device, folder or link at the name is never
// opened for reading, so nothing blocks.
std::optional<std::array<unsigned char, kKeySize>> ReadKey(engine::AtomicFileGuard& file, bool& missing,
                                                           std::string& why) {
    std::string bytes;
    // One byte over the key's size tells a longer file from the key.
    const auto status = file.Read(kKeySize + 1, bytes, &why, false);
    missing = status == engine::AtomicFile::ReadStatus::Missing;
    if (status == engine::AtomicFile::ReadStatus::Ok && bytes.size() != kKeySize) why = "is not a key";
    if (status == engine::AtomicFile::ReadStatus::TooLarge) why = "is not a key";
    if (status != engine::AtomicFile::ReadStatus::Ok || bytes.size() != kKeySize) return std::nullopt;
    std::array<unsigned char, kKeySize> key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// A name no other process or thread uses: the pid and random bytes.
std::string UniqueTemporary(const std::filesystem::path& file) {
    unsigned char bytes[8] = {0};
    RAND_bytes(bytes, sizeof bytes);
    static const char* hex = "0123456789abcdef";
    std::string name = file.string() + ".tmp." + std::to_string(::getpid()) + ".";
    for (unsigned char b : bytes) {
        name += hex[b >> 4];
        name += hex[b & 0xF];
    }
    return name;
}

enum class Published { Yes, Taken, Failed };

// Gives the complete temporary file the key's name unless that name exists already.
Published PublishWithoutReplacing(const std::string& tmp, const std::filesystem::path& file) {
    if (::link(tmp.c_str(), file.c_str()) == 0) return Published::Yes;
    if (errno == EEXIST) return Published::Taken;
    // A file system without hard links: an exclusive rename does the same.
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) return Published::Yes;
    return errno == EEXIST ? Published::Taken : Published::Failed;
}

// Reads the key file, or creates it: the new key is written whole under a unique name and then
// published without replacing, so processes that start together all end up with the one key that
// won. None when no key can be kept (then nothing is sealed), and when the key file is there but
// cannot be read: a new key would make every value sealed with the old one unreadable for good.
std::optional<std::array<unsigned char, kKeySize>> LoadOrCreate(engine::AtomicFileGuard& guard) {
    const std::filesystem::path& file = guard.path();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool missing = false;
        std::string why;
        if (auto key = ReadKey(guard, missing, why)) return key;
        if (guard.kept()) return std::nullopt;
        if (!missing) {
            // Neither a process that is writing (it publishes only whole files) nor a key: a damaged
            // file, whose values are lost with it, or something that is no file at all.
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
                engine::Debug::LogError("key store: the key file " + file.string() + " " + why +
                                        " and cannot be removed; nothing is sealed");
                return std::nullopt;
            }
            engine::Debug::LogError("key store: the key file " + file.string() + " " + why + "; a new key replaces it");
        }
        std::array<unsigned char, kKeySize> key{};
        if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return std::nullopt;
        const std::string tmp = UniqueTemporary(file);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            engine::Debug::LogError("key store: cannot create the key file; nothing is sealed");
            return std::nullopt;
        }
        bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        const Published published = ok ? PublishWithoutReplacing(tmp, file) : Published::Failed;
        ::unlink(tmp.c_str());
        if (published == Published::Yes) {
            const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
            return key;
        }
        if (published == Published::Failed) break;
        // Taken: another process won; its key is read on the next pass.
    }
    engine::Debug::LogError("key store: cannot keep a key file; nothing is sealed");
    return std::nullopt;
}

std::optional<std::array<unsigned char, kKeySize>> Key() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.key) {
        // A key that would die with the process seals nothing that outlives it.
        if (engine::Application::persistentDataPath().empty()) return std::nullopt;
        const auto file = KeyStore::KeyFile();
        if (!s.file || s.file->path() != file) {
            s.file.emplace("key store: the key file", file, "nothing is sealed this run");
        }
        // Kept: nothing is sealed or opened until the next run reads the file again.
        if (s.file->kept()) return std::nullopt;
        s.key = LoadOrCreate(*s.file);
    }
    return s.key;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

}  // namespace

bool KeyStore::HasKey() { return Key().has_value(); }

std::filesystem::path KeyStore::KeyFile() { return engine::Application::persistentDataPath() / kKeyFileName; }

void KeyStore::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.key.reset();
    s.file.reset();
}

std::optional<std::string> KeyStore::Protect(const std::string& plain) {
    const auto key = Key();
    if (!key) return std::nullopt;
    std::string out(kNonceSize + plain.size() + kTagSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    if (RAND_bytes(bytes, static_cast<int>(kNonceSize)) != 1) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes) != 1) return std::nullopt;
    if (!plain.empty() &&
        EVP_EncryptUpdate(ctx.get(), bytes + kNonceSize, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1) {
        return std::nullopt;
    }
    if (EVP_EncryptFinal_ex(ctx.get(), bytes + kNonceSize + plain.size(), &len) != 1) return std::nullopt;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            bytes + kNonceSize + plain.size()) != 1) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> KeyStore::Unprotect(const std::string& sealed) {
    if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
    const auto key = Key();
    if (!key) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t n = sealed.size() - kNonceSize - kTagSize;
    std::string out(n, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), bytes) != 1) return std::nullopt;
    if (n > 0 && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, bytes + kNonceSize,
                                   static_cast<int>(n)) != 1) {
        return std::nullopt;
    }
    std::array<unsigned char, kTagSize> tag{};
    std::copy(bytes + kNonceSize + n, bytes + sealed.size(), tag.begin());
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1) return std::nullopt;
    unsigned char final[16];
    if (EVP_DecryptFinal_ex(ctx.get(), final, &len) != 1) return std::nullopt;
    return out;
}

std::string KeyStore::Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr) != 1) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

}  // namespace platform

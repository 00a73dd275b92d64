#include "sdk/login/ProtectedPrefs.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/keystore/KeyStore.h"
#include "sdk/core/Redactor.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {

std::string ProtectedPrefs::Protect(const std::string& value) {
    auto sealed = platform::KeyStore::Protect(value);
    if (!sealed) {
        LogUtil::EngineError("key store: cannot protect a credential; it is not stored");
        return std::string();
    }
    return kSealedMarker + CommonUtil::EncodeBase64(*sealed);
}

bool ProtectedPrefs::IsMarked(const std::string& stored) { return stored.starts_with(kSealedMarker); }

bool ProtectedPrefs::HasSealedForm(const std::string& stored) {
    if (IsMarked(stored)) return true;
    const auto bytes = CommonUtil::DecodeBase64(stored, std::nullopt);
    return bytes && bytes->size() >= platform::KeyStore::kSealedOverhead;
}

std::optional<std::string> ProtectedPrefs::Unprotect(const std::string& stored) {
    const std::string body = IsMarked(stored) ? stored.substr(std::char_traits<char>::length(kSealedMarker)) : stored;
    auto sealed = CommonUtil::DecodeBase64(body, std::nullopt);
    if (!sealed) return std::nullopt;
    return platform::KeyStore::Unprotect(*sealed);
}

void ProtectedPrefs::SetString(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value.empty() ? std::string() : Protect(value));
    engine::PlayerPrefs::Save();
}

std::string ProtectedPrefs::GetString(const std::string& key) {
    const std::string stored = engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return stored;
    const bool marked = IsMarked(stored);
    auto plain = Unprotect(stored);
    // An earlier client sealed without the marker; such a value whose key was lost before this
    // client first read it is its ciphertext, not a value in the clear, and goes the same way.
    // Without a key this run (its file could not be read), the value may open in the next one.
    if (!plain && HasSealedForm(stored) && !platform::KeyStore::HasKey()) return std::string();
    if (!plain && HasSealedForm(stored)) {
        // Sealed with a key this installation no longer has: the saved sign-in is forgotten.
        LogUtil::EngineError("stored setting " + key + " does not open with the key store's key; it is forgotten");
        engine::PlayerPrefs::DeleteKey(key);
        engine::PlayerPrefs::Save();
        return std::string();
    }
    if (!plain) {
        LogUtil::EngineWarning("stored setting " + key + " is not protected; it is read as it stands");
        plain = stored;
    }
    Redactor::AddSecret(*plain);
    // An earlier client's value (sealed without the marker, or in the clear) is marked now: once
    // marked, a value whose key is later lost reads as none instead of as its ciphertext.
    if (!marked) {
        const std::string sealed = Protect(*plain);
        if (!sealed.empty()) {
            engine::PlayerPrefs::SetString(key, sealed);
            engine::PlayerPrefs::Save();
        }
    }
    return *plain;
}

}  // namespace sdk

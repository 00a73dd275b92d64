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
    return CommonUtil::EncodeBase64(*sealed);
}

std::optional<std::string> ProtectedPrefs::Unprotect(const std::string& stored) {
    auto sealed = CommonUtil::DecodeBase64(stored, std::nullopt);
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
    if (auto plain = Unprotect(stored)) {
        Redactor::AddSecret(*plain);
        return *plain;
    }
    LogUtil::EngineWarning("stored setting " + key + " is not protected; it is read as it stands");
    Redactor::AddSecret(stored);
    return stored;
}

}  // namespace sdk

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/services/ProfileFileConfig.h"

namespace sdk {

enum class FileCheckType : std::int32_t { NoCheck = 0, WeakCheck = 1, StrongCheck = 2 };
enum class FileCheckProvider : std::int32_t { Google = 0, Aliyun = 1 };

// A host's configuration of the profile-image upload: the file server's check, its providers and
// an optional folder of the host's own.
struct UserProfileConfig {
    FileCheckType checkType = FileCheckType::NoCheck;
    ProfileFileConfig _fileConfig;
    std::vector<FileCheckProvider> providers;
    std::string customDir;

    FileCheckType CheckType() const { return checkType; }
    const ProfileFileConfig& FileConfig() const { return _fileConfig; }
    const std::vector<FileCheckProvider>& CheckProviderList() const { return providers; }
    const std::string& CustomDir() const { return customDir; }
};

}  // namespace sdk

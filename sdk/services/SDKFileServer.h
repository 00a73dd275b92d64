#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/ProfileFileConfig.h"
#include "sdk/services/UserProfileConfig.h"

namespace sdk {

enum class FileType : std::int32_t { None = 0, ProfilePhoto = 1, CustomDir = 3, SysAvatar = 4, SysAvatarFrame = 5 };
enum class SDKFileProfileStatus : std::int32_t {
    LOCAL_SUCCESS = 1,
    CANCEL = 2,
    ERROR = 3,
    ERROR_COMPRESS = 4,
    UPLOAD_SUCCESS = 5,
    UPLOAD_ERROR = 6,
    IMAGE_TOO_LARGE = 7,
};

// Uploads one image (normally the player's profile photo) to the account SDK's file server as a
// multipart form with the character token, and keeps the avatar cache. The profile listener
// reports the stages of a pick and its upload to the host's status callback. Nothing in the game
// starts this flow; a host sets the configuration and callbacks it wants.
//
// Main thread only (the profile listener hands its work to the main-thread queue first); upload
// results and progress arrive on the main thread from the HTTP client's poll. Nothing throws to
// the host. Cache files are named only after plain-token character ids ([A-Za-z0-9_-]).
class SDKFileServer {
public:
    using V3UploadCallBack =
        std::function<void(bool success, const std::string& message, const std::optional<std::string>& data)>;
    using V3UploadProgress = std::function<void(std::int64_t uploaded, std::int64_t length)>;
    using GetProfileUploadCallBack =
        std::function<void(SDKFileProfileStatus status, const std::string& message, const std::string& data)>;
    using ProfileUploadProgress = V3UploadProgress;

    static constexpr const char* kAvatarCacheFolder = "OrnAvatarCache";

    static void UploadProfile(const std::string& file, V3UploadCallBack callBack, V3UploadProgress uploadProgress,
                              const std::string& dataMime, FileCheckType checkType,
                              const std::vector<FileCheckProvider>& checkProviders, const std::string& customDir);

    // The cache file of a character's avatar; none for a blank or unsafe id. With content, the
    // folder is made and the content written as the file's whole text.
    static std::optional<std::string> FetchAvatarCacheFilePath(const std::string& characterId,
                                                               const std::optional<std::string>& content = std::nullopt);
    static bool RemoveCacheAvatar(const std::string& characterId);

    // The application's temporary cache folder + "OrnAvatarCache"; the folder name is the bundle id.
    static std::filesystem::path AvatarCachePath();
    static std::string AvatarCacheFolderName();
    static void SetTemporaryCachePath(std::filesystem::path path);

    static void SetUserProfileConfig(std::shared_ptr<UserProfileConfig> config);
    static std::shared_ptr<UserProfileConfig> GetUserProfileConfig();
    static void SetConfig(std::shared_ptr<ProfileFileConfig> config);
    static std::shared_ptr<ProfileFileConfig> GetConfig();
    static void SetProfileUploadCallBack(GetProfileUploadCallBack callBack);
    static void SetProfileUploadProgress(ProfileUploadProgress progress);

    static void InvokeUserProfileErrorCallback(const std::string& text);
    static void InvokeUserProfileCancelCallback(const std::string& text);
    static void InvokeUserProfileLocalSuccessCallback(const std::string& info);
    static void InvokeUserProfileUploadErrorCallback(const std::string& text);
    static void InvokeUserProfileUploadSuccessCallback(const std::string& info, const std::string& data);
    static void InvokeProfileUploadProgressCallback(std::int64_t uploaded, std::int64_t length);

    // Handles an upload result for the host: the reply's "code" and "result" decide the status.
    static void ReportUploadResult(bool success, const std::string& message, const std::optional<std::string>& data);

    static const char* CheckTypeName(FileCheckType type);
    static bool IsPlainToken(const std::string& id);
};

}  // namespace sdk

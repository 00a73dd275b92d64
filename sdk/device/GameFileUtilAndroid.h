#pragma once

#include <string>

namespace sdk {

// Files under the device's external storage. This platform has no external storage: the path is
// empty and the storage switch stays off, so the UDID store never touches these files.
class GameFileUtilAndroid {
public:
    static std::string GetAndroidExternalStoragePath();
    static std::string GetWritePath(const std::string& filepath);
    static bool FileExist(const std::string& filepath);
    static bool FileExist(const std::string& filepath, std::string& fullPath);
    // Creates the folder part of an absolute file path; false without a "/" or on failure.
    static bool CreateFolderByFile(const std::string& filepath);
    static void WriteFile(const std::string& fileName, const std::string& info);
    static std::string ReadFile(const std::string& fileName);
    static bool CanWriteStorage();
    static void RequestExternal();
};

}  // namespace sdk

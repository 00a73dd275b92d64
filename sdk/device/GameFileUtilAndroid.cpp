#include "sdk/device/GameFileUtilAndroid.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/AtomicFile.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

bool& CanWrite() {
    static bool* flag = [] {
        auto* f = new bool(false);
        platform::StateRegistry::Register("sdk.GameFileUtilAndroid", [] { CanWrite() = false; });
        return f;
    }();
    return *flag;
}

}  // namespace

std::string GameFileUtilAndroid::GetAndroidExternalStoragePath() {
    if (auto* log = LogUtil::I()) log->Log("ExternalStoragePath is ");
    return std::string();
}

std::string GameFileUtilAndroid::GetWritePath(const std::string& filepath) {
    const std::string root = GetAndroidExternalStoragePath();
    if (root.empty()) return std::string();
    return root + filepath;
}

bool GameFileUtilAndroid::FileExist(const std::string& filepath) {
    std::string ignored;
    return FileExist(filepath, ignored);
}

bool GameFileUtilAndroid::FileExist(const std::string& filepath, std::string& fullPath) {
    if (filepath.empty()) return false;
    const std::string path = GetWritePath(filepath);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return false;
    fullPath = path;
    return true;
}

bool GameFileUtilAndroid::CreateFolderByFile(const std::string& filepath) {
    const auto slash = filepath.rfind('/');
    if (slash == std::string::npos) {
        if (auto* log = LogUtil::I()) log->LogWarning("CreateFolderByFile: no folder in " + filepath);
        return false;
    }
    const std::string folder = filepath.substr(0, slash);
    if (folder.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (auto* log = LogUtil::I()) log->LogWarning("CreateFolderByFile: " + ec.message());
        return false;
    }
    return true;
}

void GameFileUtilAndroid::WriteFile(const std::string& fileName, const std::string& info) {
    if (fileName.empty()) return;
    try {
        std::error_code ec;
        if (!std::filesystem::exists(fileName, ec)) CreateFolderByFile(fileName);
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << info << '\n';
    } catch (...) {
    }
}

std::string GameFileUtilAndroid::ReadFile(const std::string& fileName) {
    if (fileName.empty()) return std::string();
    // The files kept here are a line each; a FIFO or a device at the name is refused unread.
    constexpr std::uintmax_t kMaxBytes = 64u << 10;
    std::string text;
    std::string why;
    const auto status = engine::AtomicFile::Read(fileName, kMaxBytes, text, &why);
    if (status == engine::AtomicFile::ReadStatus::Ok) return text;
    if (status != engine::AtomicFile::ReadStatus::Missing) {
        LogUtil::EngineError("FileUtil.ReadFile {" + fileName + " " + why + "}");
    }
    return std::string();
}

bool GameFileUtilAndroid::CanWriteStorage() { return CanWrite(); }
void GameFileUtilAndroid::RequestExternal() { CanWrite() = false; }

}  // namespace sdk

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app {

// One queued file of the download queue.
struct DownloadItem {
    std::string downloadURL;  // https only
    std::string savePath;     // the final file: the download folder joined with fileName
    std::string fileName;     // letters, digits, '.', '_' and '-' only; also names the partial file
    std::int32_t fileSize = 0;  // bytes; 0 or less: asked from the server first

    // A name the queue writes: [A-Za-z0-9._-]+, neither "." nor "..".
    static bool IsSafeFileName(const std::string& name);
    // Where the file of a safe name lands in the download folder, and where its bytes gather
    // until it is whole: the name with a suffix no safe name carries, so that no listed name is
    // another's partial file.
    static std::filesystem::path FinalPath(const std::filesystem::path& folder, const std::string& name);
    static std::filesystem::path PartialPath(const std::filesystem::path& folder, const std::string& name);
    static constexpr const char* kPartialSuffix = "~part";
};

}  // namespace app

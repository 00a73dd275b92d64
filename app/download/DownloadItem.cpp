/*
 * Checks file names and joins them to the folder; the path builders check nothing themselves, so
 * IsSafeFileName must pass first.
 */
#include "app/download/DownloadItem.h"

#include <algorithm>

namespace app {

bool DownloadItem::IsSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Neither '/' nor '~' passes, so a name cannot leave the folder or end in the partial suffix.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

std::filesystem::path DownloadItem::FinalPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / name;
}

std::filesystem::path DownloadItem::PartialPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + kPartialSuffix);
}

}  // namespace app

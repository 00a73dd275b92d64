// The names of the first-run download's bundle list, as the download folder sees them: every name
// the list accepts is a plain file name right inside the folder, and no two accepted names (nor a
// name and another's partial file) land on one file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "app/download/DownloadItem.h"
#include "features/login/BundleList.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;  // a few hundred lines say all a longer list could
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = features::login::BundleList::Parse(text);
    if (!list) return 0;
    const std::filesystem::path folder = "/data/abs";
    std::set<std::filesystem::path> files;
    for (const auto& entry : *list) {
        const auto final = app::DownloadItem::FinalPath(folder, entry.name);
        const auto partial = app::DownloadItem::PartialPath(folder, entry.name);
        for (const auto& path : {final, partial}) {
            FUZZ_CHECK(path.parent_path() == folder);
            FUZZ_CHECK(path.lexically_normal() == path);
            FUZZ_CHECK(path.filename() != "." && path.filename() != "..");
            FUZZ_CHECK(files.insert(path).second);
        }
        FUZZ_CHECK(final.filename() == entry.name);
        // No list name can be a partial file's name.
        FUZZ_CHECK(!app::DownloadItem::IsSafeFileName(partial.filename().string()));
    }
    return 0;
}

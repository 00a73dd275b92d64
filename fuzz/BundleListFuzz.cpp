// The bundle list of the first-run download: any text parses or is refused without a crash, and
// what it accepts is a list of safe file names with sizes of 0 or more, each line of which
// parses again to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/download/DownloadItem.h"
#include "features/login/BundleList.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto list = features::login::BundleList::Parse(text);
    if (!list) return 0;
    for (const auto& entry : *list) {
        FUZZ_CHECK(app::DownloadItem::IsSafeFileName(entry.name));
        FUZZ_CHECK(entry.size >= 0);
        const std::string line = entry.name + "==" + std::to_string(entry.size);
        const auto again = features::login::BundleList::Parse(line);
        FUZZ_CHECK(again && again->size() == 1 && (*again)[0] == entry);
    }
    return 0;
}

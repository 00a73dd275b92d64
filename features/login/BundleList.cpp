/*
 * Turns the text of a bundle list into entries in file order, or into nothing at all when one line
 * is malformed. Parse cuts off a line at a time, splits it at "=" and has DecimalInt32 check the
 * size.
 */
#include "features/login/BundleList.h"

#include <limits>
#include <string>
#include <unordered_set>

#include "app/download/DownloadItem.h"

namespace features::login {
namespace {

std::optional<std::int32_t> DecimalInt32(std::string_view text) {
    // Ten digits at most keep the sum far inside int64, so the range check can wait until after
    // the loop: "2147483648" gets through the loop and is refused there.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::vector<BundleList::Entry>> BundleList::Parse(std::string_view text) {
    std::vector<Entry> entries;
    std::unordered_set<std::string> names;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        while (true) {
            const auto eq = line.find('=', start);
            // Empty fields count too: "a==5" gives "a", "" and "5", which is enough for a name and
            // a size.
            fields.push_back(line.substr(start, eq == std::string_view::npos ? std::string_view::npos : eq - start));
            if (eq == std::string_view::npos) break;
            start = eq + 1;
        }
        if (fields.size() < 3) return std::nullopt;
        const std::string name(fields[0]);
        const auto size = DecimalInt32(fields[2]);
        if (!app::DownloadItem::IsSafeFileName(name) || !size) return std::nullopt;
        if (names.insert(name).second) entries.push_back({name, *size});
    }
    return entries;
}

}  // namespace features::login

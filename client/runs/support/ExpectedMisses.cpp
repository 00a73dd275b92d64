/*
 * Turns a text of accepted misses into a duplicate-free list and compares what a run found with
 * it. Read loads the file and hands its bytes to Parse, which trims each line before storing it;
 * the lookups rely on that, since they match whole lines or prefixes exactly, case included. No
 * method here changes a list once Parse has returned it.
 */
#include "client/runs/support/ExpectedMisses.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace client {

namespace {

// Dropping '\r' matters because Read opens the file in binary mode, where CRLF endings survive: "
// ab\r" gives first 2, last 3 and so "ab".
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

ExpectedMisses ExpectedMisses::Parse(std::string_view text) {
    ExpectedMisses list;
    std::set<std::string, std::less<>> seen;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; npos + 1 would wrap to 0 and hand back the same text
        // for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only kept lines count towards kMaxLines, but once it is reached even a repeat of a kept
        // line counts as dropped.
        if (line.size() > kMaxLineLength || list.lines_.size() >= kMaxLines) {
            ++list.dropped_;
            continue;
        }
        if (seen.emplace(line).second) list.lines_.emplace_back(line);
    }
    return list;
}

std::optional<ExpectedMisses> ExpectedMisses::Read(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The list is a short text file; anything far larger is not one.
    constexpr std::uintmax_t kMaxBytes = kMaxLines * (kMaxLineLength + 1);
    // ec is tested first, as size means nothing after a failure. The cap is 20000 * 1025 =
    // 20500000 bytes, comments included.
    if (ec || size > kMaxBytes) {
        if (error) *error = ec ? ec.message() : "larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot be opened";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text);
}

bool ExpectedMisses::Contains(std::string_view miss) const {
    return std::find(lines_.begin(), lines_.end(), Trim(miss)) != lines_.end();
}

bool ExpectedMisses::ListsForTour(std::string_view kind, std::string_view name) const {
    std::string own(kTourPrefix);
    own.append(kind).append(" ").append(name);
    std::string checked(kind);
    // The closing " @ " ends the name, so "Tomb" does not match "asset Tombstone @ ...".
    checked.append(" ").append(name).append(" @ ");
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line == own || line.compare(0, checked.size(), checked) == 0;
    });
}

std::vector<std::string> ExpectedMisses::TourLines(std::string_view kind) const {
    std::string prefix(kTourPrefix);
    prefix.append(kind).append(" ");
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        // The rest may hold spaces: "tour tap-miss Shop Buy" yields "Shop Buy".
        if (line.compare(0, prefix.size(), prefix) == 0) names.push_back(line.substr(prefix.size()));
    }
    return names;
}

ExpectedMisses::Diff ExpectedMisses::Compare(const std::vector<std::string>& found,
                                             const std::function<bool(std::string_view line)>& owns) const {
    Diff diff;
    std::set<std::string, std::less<>> listed(lines_.begin(), lines_.end());
    std::set<std::string, std::less<>> met;
    for (const auto& raw : found) {
        // Trimmed like the stored lines, or stray spaces would make a listed miss look unexpected.
        const std::string miss(Trim(raw));
        if (!met.insert(miss).second) continue;
        if (!listed.count(miss)) diff.unexpected.push_back(miss);
    }
    for (const auto& line : lines_) {
        if (!met.count(line) && (!owns || owns(line))) diff.stale.push_back(line);
    }
    return diff;
}

}  // namespace client

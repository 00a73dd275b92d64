/*
 * Turns a list of expected misses into a set of (kind, name) pairs and answers lookups in it. Load
 * checks the file's size, reads it whole and hands the text to Parse. Parse skips a malformed line
 * and goes on, whereas Load refuses the whole file if Parse reported one.
 */
#include "client/support/ExpectedMisses.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace client {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Lower-case ASCII letters, digits, '-' and '_' only: "text-key" passes, "Asset" is reported as an
// error.
bool ValidKindWord(std::string_view kind) {
    if (kind.empty()) return false;
    for (char c : kind) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    }
    return true;
}

}  // namespace

ExpectedMisses ExpectedMisses::Parse(std::string_view text, std::vector<Error>* errors) {
    ExpectedMisses list;
    std::size_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. npos + 1 wraps to 0, so without the case of its own
        // that line would be read again forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so that an error gives the line's
        // place in the file.
        ++number;
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::size_t gap = 0;
        while (gap < line.size() && !IsSpace(line[gap])) ++gap;
        const std::string_view kind = line.substr(0, gap);
        // Only the first gap splits the line, so a name may hold spaces: "asset main menu" gives
        // "asset" and "main menu".
        const std::string_view name = Trim(line.substr(gap));
        if (!ValidKindWord(kind) || name.empty()) {
            if (errors) errors->push_back({number, "expected KIND NAME"});
            continue;
        }
        list.entries_.emplace(std::string(kind), std::string(name));
    }
    return list;
}

std::optional<ExpectedMisses> ExpectedMisses::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return ExpectedMisses();
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        if (error) *error = ec ? ec.message() : "longer than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot be read";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<Error> errors;
    auto list = Parse(text, &errors);
    if (!errors.empty()) {
        if (error) *error = "line " + std::to_string(errors.front().line) + ": " + errors.front().what;
        return std::nullopt;
    }
    return list;
}

bool ExpectedMisses::Lists(std::string_view kind, std::string_view name) const {
    return entries_.count({std::string(kind), std::string(name)}) != 0;
}

}  // namespace client

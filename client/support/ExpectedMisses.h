#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Misses.h"

namespace client {

// The list of misses the shipped content is known to have today, one "KIND NAME" a line ('#' starts
// a comment, blank lines are skipped). KIND is a run-time kind of engine::Misses ("asset", "draw",
// "text-key", ...), "unopened-screen" (a screen no opener reaches yet) or a kind only the static
// content check knows, which the tour keeps but never asks about.
class ExpectedMisses {
public:
    static constexpr const char* kUnopenedScreen = "unopened-screen";
    // A list longer than this is refused: it is a file of a handful of lines.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    struct Error {
        std::size_t line = 0;  // 1-based
        std::string what;
    };

    // The entries of the text; a malformed line is reported in `errors` and skipped.
    static ExpectedMisses Parse(std::string_view text, std::vector<Error>* errors = nullptr);
    // The file's entries; none when it cannot be read or is too long (the reason in `error`). A
    // missing file is an empty list.
    static std::optional<ExpectedMisses> Load(const std::string& path, std::string* error);

    bool Lists(std::string_view kind, std::string_view name) const;
    bool Lists(engine::MissKind kind, std::string_view name) const {
        return Lists(engine::Misses::KindName(kind), name);
    }
    const std::set<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::set<std::pair<std::string, std::string>> entries_;
};

}  // namespace client

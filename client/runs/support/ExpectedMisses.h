#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// The list of content misses known today, one a line, that a check accepts while they stand. A line
// is the miss exactly as the check prints it ("asset Tombstone @ arena/battle/ArenaModule.cpp");
// blank lines and lines starting with '#' are skipped, and spaces around a line are dropped. Several
// checks share the file: lines starting with "tour " are the tour's, all others the content
// check's. Any thread; plain values.
class ExpectedMisses {
public:
    // Caps on what a damaged or runaway file can make the reader hold.
    static constexpr std::size_t kMaxLines = 20000;
    static constexpr std::size_t kMaxLineLength = 1024;

    static ExpectedMisses Parse(std::string_view text);
    // None when the file cannot be read; `error` then says why.
    static std::optional<ExpectedMisses> Read(const std::filesystem::path& file, std::string* error = nullptr);

    // The misses in file order, each once.
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view miss) const;
    // Lines left out for being longer than kMaxLineLength or beyond kMaxLines.
    std::size_t Dropped() const { return dropped_; }

    struct Diff {
        std::vector<std::string> unexpected;  // found, not listed
        std::vector<std::string> stale;       // listed, not found any more
        bool Clean() const { return unexpected.empty() && stale.empty(); }
    };
    // The prefix of the lines that the tour owns.
    static constexpr std::string_view kTourPrefix = "tour ";
    static bool IsTourLine(std::string_view line) { return line.substr(0, kTourPrefix.size()) == kTourPrefix; }
    static constexpr std::string_view kUnopenedScreen = "unopened-screen";
    // A tap of the runs that does not reach its button: "tour tap-miss SCREEN BUTTON".
    static constexpr std::string_view kTapMiss = "tap-miss";
    // The tour's census of the game server's traffic: a request kind it never sent ("tour
    // unmet-request NAME"), one it sent whose answer never came ("tour unanswered-request NAME"),
    // one whose answers came with no handler or a failing one ("tour unhandled-answer NAME"), and a
    // notice kind it never received while a handler was registered ("tour unmet-notice NAME").
    static constexpr std::string_view kUnmetRequest = "unmet-request";
    static constexpr std::string_view kUnansweredRequest = "unanswered-request";
    static constexpr std::string_view kUnhandledAnswer = "unhandled-answer";
    static constexpr std::string_view kUnmetNotice = "unmet-notice";

    // The tour's questions. A miss a run met (a kind of engine::Misses and a name) is listed when
    // the content check lists it ("KIND NAME @ WHERE") or the tour does ("tour KIND NAME"); a
    // registered screen that no opener reaches yet stands as "tour unopened-screen NAME", a tap
    // that misses its button as "tour tap-miss SCREEN BUTTON" (its name is "SCREEN BUTTON"), and a
    // message kind the census never met as "tour unmet-request NAME" and the like (below).
    bool ListsForTour(std::string_view kind, std::string_view name) const;
    std::vector<std::string> TourUnopenedScreens() const { return TourLines(kUnopenedScreen); }
    // The names of the tour's lines of a kind ("tour KIND NAME"), in file order.
    std::vector<std::string> TourLines(std::string_view kind) const;

    // Compares the misses a run found (in any order, repeats allowed) with the list. Only listed
    // lines that `owns` accepts (all, when it is empty) can be stale: the lines of another check
    // sharing the file are not this run's to find.
    Diff Compare(const std::vector<std::string>& found,
                 const std::function<bool(std::string_view line)>& owns = {}) const;

private:
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;
};

}  // namespace client

#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {
class GameObject;
}

namespace client {

// What the game's passing tips showed: each active text below the places a run looks at (the tip
// layer's toasts, the HUD's gain tips, ...), with the last frame it showed there. A tip comes and
// goes by itself, and a run that waits for one while an earlier wait still counts would miss it by
// looking only at what shows now: it asks whether the tip showed since a mark, the moment the run
// asked for what brings it. Main thread only; the run that owns the log makes it current.
class TipLog {
public:
    // The texts the log keeps at most: past that, those not seen since the mark go first, then all
    // but those showing now (a server's texts are outside input).
    static constexpr std::size_t kMaxTexts = 1024;

    // Notes every active text below `root` (if active) as showing at `where` in `frame`.
    void Look(const std::string& where, const engine::GameObject& root, long long frame);
    // From here on: texts seen in `frame` or before no longer count, unless they show again later.
    void Mark(long long frame) { mark_ = frame; }
    // Whether a text at `where` that `match` takes showed after the mark.
    bool Seen(const std::string& where, const std::function<bool(const std::string& text)>& match) const;
    std::size_t Size() const { return seen_.size(); }

    // The log of the run under way (none: a run's helpers look at what shows now).
    static TipLog* Current() { return current_; }
    static void SetCurrent(TipLog* log) { current_ = log; }

private:
    void Note(const std::string& where, const std::string& text, long long frame);

    std::map<std::pair<std::string, std::string>, long long> seen_;  // (where, text) -> last frame
    long long mark_ = -1;
    static inline TipLog* current_ = nullptr;
};

}  // namespace client

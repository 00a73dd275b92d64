#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace app {

// The broadcast texts waiting for the toast list of the tip layer, oldest first. Texts wait while
// no toast list is open, at most kMaxWaiting of them: a new text then pushes out the oldest.
class TipInstance {
public:
    // The toast list shows one text per 0.1 s, so this is ten seconds of broadcasts.
    static constexpr std::size_t kMaxWaiting = 100;

    static TipInstance& Instance();

    TipInstance(const TipInstance&) = delete;
    TipInstance& operator=(const TipInstance&) = delete;

    // Appends a text at the end; the toast list takes texts from the front. When the list is full
    // the oldest goes, with one log line until the list has been emptied again.
    void AddTip(std::string tip);

    std::deque<std::string> listTip;

private:
    TipInstance() = default;

    bool dropLogged_ = false;
};

}  // namespace app

#pragma once

#include <deque>
#include <string>

namespace app {

// The broadcast texts waiting for the toast list of the tip layer, oldest first.
class TipInstance {
public:
    static TipInstance& Instance();

    TipInstance(const TipInstance&) = delete;
    TipInstance& operator=(const TipInstance&) = delete;

    // Appends a text at the end; the toast list takes texts from the front.
    void AddTip(std::string tip) { listTip.push_back(std::move(tip)); }

    std::deque<std::string> listTip;

private:
    TipInstance() = default;
};

}  // namespace app

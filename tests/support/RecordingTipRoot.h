#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/state/TipRootHook.h"

namespace testsupport {

// A tip layer that writes down what it is asked to show: "tip:<text>", "broadcast:<text>",
// "cloud:<strength>", "white:<strength>", "powerup:<old>-><new>". The covers run their action at
// once (or keep it, with holdCovers, for the test to run).
class RecordingTipRoot : public app::TipRootHook {
public:
    std::vector<std::string> shown;
    bool showNext = false;
    bool holdCovers = false;
    std::vector<std::function<void()>> heldActions;

    void ShowTip(const std::string& text) override { shown.push_back("tip:" + text); }
    void ShowBroadcast(const std::string& text) override { shown.push_back("broadcast:" + text); }
    void ShowCloud(float strength, std::function<void()> action) override { Cover("cloud:", strength, std::move(action)); }
    void ShowWhite(float strength, std::function<void()> action) override { Cover("white:", strength, std::move(action)); }
    bool ShowNext() const override { return showNext; }
    void ShowPowerUp(std::int64_t oldPower, std::int64_t newPower) override {
        shown.push_back("powerup:" + std::to_string(oldPower) + "->" + std::to_string(newPower));
    }

    // The texts of the floating tips, in order.
    std::vector<std::string> Tips() const {
        std::vector<std::string> out;
        for (const auto& s : shown) {
            if (s.rfind("tip:", 0) == 0) out.push_back(s.substr(4));
        }
        return out;
    }

private:
    void Cover(const char* kind, float strength, std::function<void()> action) {
        shown.push_back(kind + std::to_string(static_cast<int>(strength * 100)) + "%");
        if (holdCovers) {
            heldActions.push_back(std::move(action));
        } else if (action) {
            action();
        }
    }
};

}  // namespace testsupport

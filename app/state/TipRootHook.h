#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace app {

// The tip layer's operations as the global state calls them. The tip root screen installs
// itself here when it opens; until then (and in tests) this default writes each tip to the log
// and runs the actions of the covers after their delay.
class TipRootHook {
public:
    virtual ~TipRootHook() = default;

    static TipRootHook& Current();
    // None restores the default.
    static void Install(std::shared_ptr<TipRootHook> hook);

    // A floating tip that fades out.
    virtual void ShowTip(const std::string& text);
    // The broadcast banner.
    virtual void ShowBroadcast(const std::string& text);
    // Covers the screen with the cloud (fully at strength 1) and runs the action after
    // 1 - strength seconds (at once for strength 1).
    virtual void ShowCloud(float strength, std::function<void()> action);
    // Fades in the white cover from the opacity and runs the action after 1 - strength seconds.
    virtual void ShowWhite(float strength, std::function<void()> action);
    // Set when the arena entry should use the cloud cover instead of the white one.
    virtual bool ShowNext() const { return false; }
    // The power-up toast, from the old to the new power.
    virtual void ShowPowerUp(std::int64_t oldPower, std::int64_t newPower);

protected:
    static void RunAfter(float strength, std::function<void()> action);
};

}  // namespace app

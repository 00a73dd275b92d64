/*
 * Keeps one replaceable tip layer in a process-wide slot: Current returns what Install stored
 * last, and the base methods are the fallback, which logs tips and runs cover actions through
 * RunAfter.
 */
#include "app/state/TipRootHook.h"

#include <cmath>

#include "app/services/TLog.h"
#include "app/time/TimeInstance.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

std::shared_ptr<TipRootHook>& Slot() {
    static std::shared_ptr<TipRootHook>* slot = [] {
        auto* s = new std::shared_ptr<TipRootHook>(std::make_shared<TipRootHook>());
        // Slot() is called again inside this callback, so it must not run before the static above
        // has finished initialising; it drops whatever layer was installed.
        platform::StateRegistry::Register("app.TipRootHook", [] { Slot() = std::make_shared<TipRootHook>(); });
        return s;
    }();
    return *slot;
}

}  // namespace

// The slot shares ownership of the object, so a reference kept across Install may dangle.
TipRootHook& TipRootHook::Current() { return *Slot(); }

void TipRootHook::Install(std::shared_ptr<TipRootHook> hook) {
    Slot() = hook ? std::move(hook) : std::make_shared<TipRootHook>();
}

void TipRootHook::ShowTip(const std::string& text) { TLog::Log("tip: " + text, TLog::TLOG_TYPE::ShowTip); }

void TipRootHook::ShowBroadcast(const std::string& text) {
    TLog::Log("broadcast: " + text, TLog::TLOG_TYPE::ShowTip);
}

void TipRootHook::ShowCloud(float strength, std::function<void()> action) { RunAfter(strength, std::move(action)); }

void TipRootHook::ShowWhite(float strength, std::function<void()> action) { RunAfter(strength, std::move(action)); }

void TipRootHook::ShowPowerUp(std::int64_t oldPower, std::int64_t newPower) {
    TLog::Log("power up: " + std::to_string(oldPower) + " -> " + std::to_string(newPower), TLog::TLOG_TYPE::ShowTip);
}

void TipRootHook::RunAfter(float strength, std::function<void()> action) {
    if (!action) return;
    const float delay = 1.0f - strength;
    // The negated test also sends a NaN strength to the immediate run; a strength of 0.25 waits
    // 0.75 seconds.
    if (!(delay > 0.0f)) {
        action();
        return;
    }
    TimeInstance::Instance().AddTimerCallback(delay, std::move(action), false);
}

}  // namespace app

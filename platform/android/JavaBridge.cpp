/*
 * Keeps one process-wide table of class back ends by name, with the set of absent names already
 * logged. One mutex guards both, and a state reset empties both.
 */
#include "platform/android/JavaBridge.h"

#include <map>
#include <mutex>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace android {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<JavaClassBackend>> classes;
    std::set<std::string> reportedMissing;
};

// The registry is allocated once and never freed, so it stays usable during static destruction.
Registry& State() {
    static Registry* registry = [] {
        auto* r = new Registry();
        platform::StateRegistry::Register("android.JavaBridge", [] {
            auto& s = State();
            std::lock_guard lock(s.mutex);
            s.classes.clear();
            s.reportedMissing.clear();
        });
        return r;
    }();
    return *registry;
}

}  // namespace

void JavaBridge::InstallClass(const std::string& name, std::shared_ptr<JavaClassBackend> backend) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.classes[name] = std::move(backend);
    // Forgetting the name lets a later absence be logged again: install, remove, then two lookups
    // give one new warning.
    s.reportedMissing.erase(name);
}

void JavaBridge::RemoveClass(const std::string& name) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.classes.erase(name);
}

std::shared_ptr<JavaClassBackend> JavaBridge::FindClass(const std::string& name) {
    auto& s = State();
    bool report = false;
    {
        std::lock_guard lock(s.mutex);
        auto found = s.classes.find(name);
        // A name installed with a null back end counts as absent.
        if (found != s.classes.end() && found->second) return found->second;
        report = s.reportedMissing.insert(name).second;
    }
    // Logged after the mutex is released, so a log listener that uses the bridge cannot deadlock
    // on it.
    if (report) engine::Debug::LogWarning("Java bridge: no class " + name);
    return nullptr;
}

}  // namespace android

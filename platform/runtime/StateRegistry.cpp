/*
 * Keeps a mutex-guarded list of named reset callbacks and runs them in reverse order.
 */
#include "platform/runtime/StateRegistry.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Entry {
    std::string name;
    std::function<void()> reset;
};

// Built on first use, so Register also works during static initialization of other files.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void StateRegistry::Register(const std::string& name, std::function<void()> reset) {
    std::lock_guard<std::mutex> guard(Lock());
    for (auto& e : Entries()) {
        if (e.name == name) {
            // Replacing keeps the entry's old place in the order.
            e.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({name, std::move(reset)});
}

void StateRegistry::ResetAll() {
    std::vector<Entry> copy;
    {
        std::lock_guard<std::mutex> guard(Lock());
        copy = Entries();
    }
    // Runs on the copy with the lock released, so a reset may call Register without deadlocking.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if (it->reset) it->reset();
    }
}

}  // namespace platform

#include "platform/engine/PlayerPrefs.h"

#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

using Values = std::map<std::string, SettingValue>;

struct Prefs {
    std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
    Values values;
    // While the store is unreadable: the keys set or deleted since, and whether all were deleted,
    // laid over the store's values once they read.
    std::set<std::string> changed;
    bool cleared = false;
    // The answers waiting for the read under way; the read's generation tells a read of an
    // earlier store (or of a reset) from the current one.
    std::vector<std::function<void(bool)>> waiting;
    int generation = 0;
    bool refusedSave = false;
    bool refusedNotice = false;
    std::function<void()> refusedHandler;
};

Prefs& P() {
    static Prefs* p = [] {
        auto* prefs = new Prefs();
        platform::StateRegistry::Register("engine.PlayerPrefs", [] {
            const int generation = P().generation + 1;
            P() = Prefs();
            P().generation = generation;
        });
        return prefs;
    }();
    return *p;
}

template <class T>
T Get(const std::string& key, T def) {
    auto& v = P().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    if (auto* x = std::get_if<T>(&it->second)) return *x;
    return def;
}

void Changed(const std::string& key) {
    if (P().store->Unreadable()) P().changed.insert(key);
}

void Answer(bool read) {
    auto waiting = std::move(P().waiting);
    P().waiting.clear();
    for (auto& done : waiting) {
        if (done) done(read);
    }
}

// The stored values, read again, under what this run changed meanwhile.
void Adopt(Values read) {
    auto& p = P();
    Values merged = p.cleared ? Values() : std::move(read);
    for (const auto& key : p.changed) {
        auto now = p.values.find(key);
        if (now == p.values.end()) {
            merged.erase(key);
        } else {
            merged[key] = now->second;
        }
    }
    p.values = std::move(merged);
    p.changed.clear();
    p.cleared = false;
    p.store->Readmit();
}

// A member of an empty helper, not a free function: clang cannot build a free or static coroutine
// when -fsanitize=function meets coverage instrumentation (the fuzz build).
struct ReadRoutines {
    Routine ReadAgain(std::shared_ptr<SettingsStore> store, int generation) const;
};

Routine ReadRoutines::ReadAgain(std::shared_ptr<SettingsStore> store, int generation) const {
    auto pending = std::async(std::launch::async, [store] { return store->ReadAgain(); });
    // The answer comes in a later frame however fast the read: a caller's own state is set by then.
    do {
        co_await Wait::NextFrame();
    } while (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    std::optional<Values> read;
    try {
        read = pending.get();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("stored settings: reading them again failed: ") + e.what());
    }
    // The store was replaced (or the settings reset) meanwhile: its answer is no one's.
    if (P().generation != generation || P().store != store) co_return;
    if (read && store->Unreadable()) Adopt(std::move(*read));
    Answer(!store->Unreadable());
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    P().values[key] = value;
    Changed(key);
}
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t d) { return Get<std::int32_t>(key, d); }
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    P().values[key] = value;
    Changed(key);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    P().values[key] = value;
    Changed(key);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
bool PlayerPrefs::HasKey(const std::string& key) { return P().values.count(key) != 0; }
void PlayerPrefs::DeleteKey(const std::string& key) {
    P().values.erase(key);
    Changed(key);
}
void PlayerPrefs::DeleteAll() {
    P().values.clear();
    if (P().store->Unreadable()) {
        P().changed.clear();
        P().cleared = true;
    }
}

bool PlayerPrefs::Save() {
    auto& p = P();
    if (p.store->Write(p.values)) return true;
    // Refused because the values could not be read: the failed read's line and the sign-in say so.
    if (!p.store->Unreadable() && !p.refusedSave) {
        p.refusedSave = true;
        p.refusedNotice = true;
        if (auto handler = p.refusedHandler) handler();
    }
    return false;
}

void PlayerPrefs::UseStore(std::shared_ptr<SettingsStore> store) {
    if (!store) store = std::make_shared<MemorySettingsStore>();
    auto& p = P();
    p.store = std::move(store);
    p.values = p.store->Read();
    p.changed.clear();
    p.cleared = false;
    // A read under way was of the store before: its waiters are answered by this one.
    ++p.generation;
    if (!p.waiting.empty()) Answer(!p.store->Unreadable());
}

std::shared_ptr<SettingsStore> PlayerPrefs::store() { return P().store; }

bool PlayerPrefs::Unreadable() { return P().store->Unreadable(); }

void PlayerPrefs::ReadAgain(std::function<void(bool read)> done) {
    auto& p = P();
    if (!p.store->Unreadable()) {
        if (done) done(true);
        return;
    }
    p.waiting.push_back(std::move(done));
    if (p.waiting.size() > 1) return;  // the read under way answers it too
    RoutineScheduler::Instance().Start(ReadRoutines{}.ReadAgain(p.store, p.generation));
}

void PlayerPrefs::SetRefusedSaveHandler(std::function<void()> handler) { P().refusedHandler = std::move(handler); }

bool PlayerPrefs::TakeRefusedSaveNotice() { return std::exchange(P().refusedNotice, false); }

}  // namespace engine

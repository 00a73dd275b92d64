/*
 * Serves built-in assets by path from one installed index and caches each loaded object. SetRoot
 * or SetIndex has to come first, since without an index lookups find nothing. Load then goes from
 * the cache to Find, the index's bytes and the loader for the entry's kind. The index, cache and
 * call counter live in one process-wide state that Reset empties.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/AssetLoaders.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

struct State {
    std::shared_ptr<const AssetIndex> index;
    std::map<std::string, std::shared_ptr<EngineObject>> loaded;
    int unloadCalls = 0;
};

// Created and registered for reset on first use, and never deleted, so it remains usable during
// shutdown.
State& S() {
    static State* s = [] {
        auto* st = new State();
        platform::StateRegistry::Register("engine.Resources", [] { Resources::Reset(); });
        return st;
    }();
    return *s;
}

}  // namespace

bool Resources::SetRoot(const std::filesystem::path& root) {
    std::string error;
    auto index = AssetIndex::Load(root, kIndexFile, &error);
    if (!index) {
        Debug::LogError("built-in resources not found: " + error);
        return false;
    }
    // Reached only after a successful load, so a failed SetRoot leaves the previous index and
    // cache in place.
    SetIndex(index);
    return true;
}

void Resources::SetIndex(std::shared_ptr<const AssetIndex> index) {
    S().index = std::move(index);
    // Cached objects belong to the old index; the same path may name something else in the new
    // one.
    S().loaded.clear();
}

const AssetIndex* Resources::index() { return S().index.get(); }

const AssetEntry* Resources::Find(const std::string& path, const std::string& kind) {
    if (!S().index) return nullptr;
    const AssetEntry* e = S().index->Find("", path);
    if (e && (kind.empty() || e->kind == kind)) return e;
    return nullptr;
}

std::shared_ptr<EngineObject> Resources::Load(const std::string& path) {
    auto& s = S();
    // A cached object that is no longer Alive counts as a miss and is read again, replacing its
    // entry. Failures are not cached, so the next call retries.
    if (auto it = s.loaded.find(path); it != s.loaded.end() && Alive(it->second)) return it->second;
    const AssetEntry* e = Find(path);
    if (!e) return nullptr;
    std::string error;
    auto bytes = s.index->ReadBytes(*e, &error);
    if (!bytes) {
        Debug::LogError("built-in resource " + path + ": " + error);
        return nullptr;
    }
    auto obj = AssetLoaders::Instance().Load(e->kind, path, *bytes);
    if (obj) s.loaded[path] = obj;
    return obj;
}

int Resources::UnloadUnusedAssets() {
    auto& s = S();
    ++s.unloadCalls;
    int gone = 0;
    for (auto it = s.loaded.begin(); it != s.loaded.end();) {
        // A count of 1 means the cache holds the last strong reference. An asset kept by another
        // cached asset that is erased later in this pass stays until the next call.
        if (it->second.use_count() == 1) {
            it = s.loaded.erase(it);
            ++gone;
        } else {
            ++it;
        }
    }
    return gone;
}

int Resources::unloadUnusedCalls() { return S().unloadCalls; }

void Resources::Reset() {
    auto& s = S();
    s.index.reset();
    s.loaded.clear();
    s.unloadCalls = 0;
}

}  // namespace engine

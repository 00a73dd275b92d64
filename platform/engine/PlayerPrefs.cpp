#include "platform/engine/PlayerPrefs.h"

#include <map>

#include "platform/engine/MemorySettingsStore.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

struct Prefs {
    std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
    std::map<std::string, SettingValue> values;
};

Prefs& P() {
    static Prefs* p = [] {
        auto* prefs = new Prefs();
        platform::StateRegistry::Register("engine.PlayerPrefs", [] {
            P().values.clear();
            P().store = std::make_shared<MemorySettingsStore>();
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

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { P().values[key] = value; }
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t d) { return Get<std::int32_t>(key, d); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { P().values[key] = value; }
float PlayerPrefs::GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { P().values[key] = value; }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
bool PlayerPrefs::HasKey(const std::string& key) { return P().values.count(key) != 0; }
void PlayerPrefs::DeleteKey(const std::string& key) { P().values.erase(key); }
void PlayerPrefs::DeleteAll() { P().values.clear(); }

bool PlayerPrefs::Save() { return P().store->Write(P().values); }

void PlayerPrefs::UseStore(std::shared_ptr<SettingsStore> store) {
    if (!store) store = std::make_shared<MemorySettingsStore>();
    P().store = std::move(store);
    P().values = P().store->Read();
}

std::shared_ptr<SettingsStore> PlayerPrefs::store() { return P().store; }

}  // namespace engine

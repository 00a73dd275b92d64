#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SettingsStore;

// Stored settings by key: int, float or text. Values live in memory and reach their store on Save
// (and when the application quits). A key read as another kind than it was stored gives the default.
// Until a store is installed, settings are kept in memory only.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every setting to the store; false when the store could not write.
    static bool Save();

    // Replaces the store and reads what it holds.
    static void UseStore(std::shared_ptr<SettingsStore> store);
    static std::shared_ptr<SettingsStore> store();
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SettingsStore;

// Stored settings by key: int, float or text. Values live in memory and reach their store on Save
// (and when the application quits). A key read as another kind than it was stored gives the default.
// Until a store is installed, settings are kept in memory only. A store whose values are there but
// cannot be read (SettingsStore::Unreadable) writes nothing; ReadAgain reads it off the main
// thread, and once it reads, its values with this run's changes over them are the settings and
// saves write again. A save that the store refuses although it read (a full or failing disk) is
// the store's one line, and told to the player once a run through the refused-save handler.
// Main thread only.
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

    // The store's values could not be read: nothing is saved, and what they hold (the device's
    // identity among them) is not at hand.
    static bool Unreadable();
    // Reads an unreadable store again on a worker thread; `done(read)` runs on the main thread in a
    // later frame (at once when the store is not unreadable). Calls while a read is under way wait
    // for its answer.
    static void ReadAgain(std::function<void(bool read)> done);
    // Runs at the first Save of a run that the store refused although its values read.
    static void SetRefusedSaveHandler(std::function<void()> handler);
    // True once a run, after such a refused save: whoever tells the player takes it.
    static bool TakeRefusedSaveNotice();
};

}  // namespace engine

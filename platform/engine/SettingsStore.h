#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// A stored setting: an int, a float or a text, by key.
using SettingValue = std::variant<std::int32_t, float, std::string>;

// Where stored settings live between runs.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Reads everything stored (called once when the store is installed).
    virtual std::map<std::string, SettingValue> Read() = 0;
    // Replaces everything stored; false when it could not be written.
    virtual bool Write(const std::map<std::string, SettingValue>& values) = 0;

    // The last Read found the stored values there but could not read them (a permission, I/O or
    // descriptor error): they are kept as they are, and Write refuses.
    virtual bool Unreadable() const { return false; }
    // Reads an unreadable store again: none while its values still cannot be read. Changes
    // nothing of the store, so it may run on any thread while the main thread uses the store.
    virtual std::optional<std::map<std::string, SettingValue>> ReadAgain() { return std::nullopt; }
    // What the caller holds now starts from what ReadAgain gave: the store writes again. Main thread.
    virtual void Readmit() {}
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <map>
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
};

}  // namespace engine

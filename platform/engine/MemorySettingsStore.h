#pragma once

#include "platform/engine/SettingsStore.h"

namespace engine {

// Stored settings kept in memory (tests; a run without a user folder).
class MemorySettingsStore : public SettingsStore {
public:
    std::map<std::string, SettingValue> Read() override { return values_; }
    bool Write(const std::map<std::string, SettingValue>& values) override {
        values_ = values;
        ++writes_;
        return true;
    }
    int writes() const { return writes_; }

private:
    std::map<std::string, SettingValue> values_;
    int writes_ = 0;
};

}  // namespace engine

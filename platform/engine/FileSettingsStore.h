#pragma once

#include <filesystem>

#include "platform/engine/SettingsStore.h"

namespace engine {

// Stored settings in a key-value file in the user's data folder (JSON: key -> {"i": n} / {"f": x} /
// {"s": text}). Written atomically: a temporary file beside it is written and flushed, then renamed
// over the old one, so a crash leaves the old or the new file, never half of one.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    std::map<std::string, SettingValue> Read() override;
    bool Write(const std::map<std::string, SettingValue>& values) override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine

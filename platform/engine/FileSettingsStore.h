#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/AtomicFileGuard.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

// Stored settings in a key-value file in the user's data folder (JSON: key -> {"i": n} / {"f": x} /
// {"s": text}). Written atomically (AtomicFile: a temporary file of the write's own, flushed, renamed
// over the old one, and the folder flushed), so a crash leaves the old or the new file, never half
// of one; a read first clears the temporary files of writes that died.
// A file that exists but cannot be read (an I/O or permission error, not damaged content) is kept
// (AtomicFileGuard): every Write of this store refuses, with the one line of the failed read. A
// FIFO, socket, device or folder at the name is not read at all (AtomicFile::Read): it counts as
// no file, with one line.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file)
        : file_(std::move(file)), guard_("stored settings", file_, "starting empty") {}

    std::map<std::string, SettingValue> Read() override;
    bool Write(const std::map<std::string, SettingValue>& values) override;

    const std::filesystem::path& file() const { return file_; }
    // A Read found the file present but unreadable: it is not written over by this store.
    bool readFailed() const { return guard_.kept(); }

protected:
    // Flushes the folder's entry of the renamed file to the disk; false when it cannot.
    virtual bool SyncFolder(const std::filesystem::path& folder);

private:
    std::filesystem::path file_;
    AtomicFileGuard guard_;
};

}  // namespace engine

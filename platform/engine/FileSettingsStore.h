#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/AtomicFileGuard.h"
#include "platform/engine/SettingsStore.h"

namespace engine {

// Stored settings in a key-value file in the user's data folder (JSON: key -> {"i": n} / {"f": x} /
// {"s": text}). Written atomically (AtomicFile: a temporary file of the write's own, flushed, renamed
// over the old one, and the folder flushed), so a crash leaves the old or the new file, never half
// of one; a read first clears the temporary files of writes that died.
// A file that exists but cannot be read (an I/O, permission or descriptor error, not damaged
// content) is read again after a short wait, kReadTries times in all (Read runs at start-up, before
// the first frame); one that still fails is kept (AtomicFileGuard): every Write of this store
// refuses, with the one line of the failed read, until ReadAgain reads it and the caller Readmits.
// A FIFO, socket, device or folder at the name is not read at all (AtomicFile::Read): it counts as
// no file, with one line. A write that fails is said in one line a run, not at each save.
class FileSettingsStore : public SettingsStore {
public:
    static constexpr int kReadTries = 3;
    static constexpr std::chrono::milliseconds kRetryPause{20};

    explicit FileSettingsStore(std::filesystem::path file);

    std::map<std::string, SettingValue> Read() override;
    bool Write(const std::map<std::string, SettingValue>& values) override;
    bool Unreadable() const override { return guard_.kept(); }
    // Any thread: reads the file with the same tries as Read, and touches nothing Write uses.
    std::optional<std::map<std::string, SettingValue>> ReadAgain() override;
    void Readmit() override { guard_.Readmit(); }

    const std::filesystem::path& file() const { return file_; }
    // A Read found the file present but unreadable: it is not written over by this store.
    bool readFailed() const { return guard_.kept(); }

protected:
    // Flushes the folder's entry of the renamed file to the disk; false when it cannot.
    virtual bool SyncFolder(const std::filesystem::path& folder);

private:
    // The values of a read's text, or {} with one line for what is no settings file.
    std::map<std::string, SettingValue> Values(AtomicFile::ReadStatus status, const std::string& text,
                                               const std::string& why) const;

    std::filesystem::path file_;
    AtomicFileGuard guard_;
    bool writeFailureSaid_ = false;
};

}  // namespace engine

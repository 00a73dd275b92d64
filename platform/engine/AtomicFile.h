#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file replacement and reading for the files the client keeps in its data folder (the stored
// settings, the key store's key, the account SDK's user table and event list, the download list).
// A write goes to a temporary file of its own beside the target, hidden and named after it as
// ".<name>.tmp-" with a unique suffix, created exclusively, so no link or file
// left at any name is ever written through; it is owner-only (0600) whatever the umask, synced,
// renamed over the target (a link at the target is replaced, not followed) and the folder is
// synced after. A crash leaves the old file or the new one, plus at most the dead writer's
// temporary file, which RemoveStale clears. Calls share no state: any thread.
class AtomicFile {
public:
    // Replaces `path` by `bytes`; false with the failed step and its reason in `error`. Without
    // `syncFolder` the caller flushes the folder itself (SyncFolder).
    static bool Replace(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                        bool syncFolder = true);
    // Flushes the folder's entries to the disk; false when it cannot.
    static bool SyncFolder(const std::filesystem::path& folder);
    // Removes the temporary files that writers of `path` left when they died. A writer still at
    // work holds a lock on its file, so its file is left alone. Returns how many were removed.
    static std::size_t RemoveStale(const std::filesystem::path& path);
    // Whether `fileName` is one of Replace's temporary names for a target named `targetName`
    // (".<targetName>.tmp-" and six letters or digits).
    static bool IsTemporaryOf(std::string_view fileName, std::string_view targetName);

    enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
    // Reads the whole file at `path` into `out`, never blocking on what is not a plain file: a
    // FIFO, socket, device or folder at the name (after a link, or the link itself without
    // `followLink`) is NotRegular and nothing of it is read. A file over `limit` bytes is TooLarge
    // (`out` is then incomplete); Failed is an error of the file system (permission, I/O).
    // `why` gets the reason of every status but Ok and Missing, worded to follow the path in a line.
    static ReadStatus Read(const std::filesystem::path& path, std::uintmax_t limit, std::string& out,
                           std::string* why = nullptr, bool followLink = true);
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AtomicFileGuard.h"
#include "tsl/ordered_map.h"

namespace sdk {

// The SDK's event list file: the ordered list of saved event records (maps from text to text, in
// their insertion order) as one binary object-serialisation stream of a generic list of maps, the
// record format that earlier clients wrote and read.
//
// The reader is strict: lengths and counts are bounded by the input and by fixed limits, only the
// record shapes such a list is written with are accepted, and anything else reads as no list with
// one log line. Bytes after the stream's end record are ignored. The writer keeps a list within
// kMaxFileBytes by leaving out its oldest records, so the reader's size limit only ever meets a
// file that the client did not write. Saving writes a temporary file of
// its own (engine::AtomicFile: created exclusively, synced, renamed over the list), so a crash
// leaves either the old or the new list and two processes saving at once never mix their files.
// Stateless; callers serialise their file work (one worker does all of it).
class EventListFile {
public:
    using Record = tsl::ordered_map<std::string, std::string>;
    using List = std::vector<Record>;

    static constexpr std::size_t kMaxRecords = 200000;
    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kMaxObjects = 4000000;
    // A list file larger than this is not read: it is dropped with one error line. The writer
    // never writes one.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // The stream of a list.
    static std::string Serialize(const List& list);
    // The stream of the list's newest records that fits in `limit` bytes (and in kMaxRecords);
    // `dropped` gets how many of the oldest were left out.
    static std::string SerializeWithin(const List& list, std::uintmax_t limit, std::size_t& dropped);
    // The list of a stream; none when the bytes are not such a stream (error says why).
    static std::optional<List> Deserialize(std::string_view bytes, std::string* error = nullptr);

    // The list in the file; none when the file is missing, is no plain file (a FIFO, a folder, a
    // device: refused without being read), cannot be read (the guard then keeps it), is larger
    // than kMaxFileBytes (it is then removed) or holds no valid stream (all but the first with
    // the error line "[log info]:DeserializeObject error ...").
    static std::optional<List> Read(engine::AtomicFileGuard& file);
    // The same through a guard of this read alone.
    static std::optional<List> Read(const std::string& path);
    // Replaces the file by the stream of the list's newest records within `limit` bytes
    // (SerializeWithin; `dropped` gets how many oldest ones were left out) through its own
    // temporary file, sync and rename; false on failure (a kept file among them), with the
    // reason in error.
    static bool Write(engine::AtomicFileGuard& file, const List& list, std::string* error = nullptr,
                      std::size_t* dropped = nullptr, std::uintmax_t limit = kMaxFileBytes);
    static bool Write(const std::string& path, const List& list, std::string* error = nullptr,
                      std::size_t* dropped = nullptr, std::uintmax_t limit = kMaxFileBytes);
    // The guard of the list file at `path`; `instead` says what its owner does when the file
    // cannot be read.
    static engine::AtomicFileGuard Guard(const std::string& path, std::string instead);
    // Removes the temporary files of writes that died half-way (engine::AtomicFile::RemoveStale).
    static void RemoveStaleTemporaries(const std::string& path);
};

}  // namespace sdk

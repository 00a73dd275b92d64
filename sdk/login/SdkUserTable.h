#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/AtomicFileGuard.h"
#include "sdk/login/SDKAuthChannelUserInfo.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace sdk {

// The local user table: one XML file in the persistent data folder with one `info` element per
// channel user that signed in on this device, keyed by (login type, user id). Every operation
// reads the file and every change rewrites it whole, atomically (a temporary file, synced, then
// renamed), so a crash leaves the old table or the new one. The token is kept protected by the
// platform key store; while the key store has no key (its file cannot be read this run), a
// change keeps the sealed token it finds. The file is outside input: a damaged table counts as empty and is replaced
// by the next change; one that is there but cannot be read (a permission or I/O error) counts as
// empty too but is kept, unchanged by every change of this run (engine::AtomicFileGuard, one line).
// Neither disturbs the sign-in. Main thread only.
class SdkUserTable {
public:
    static constexpr const char* kFileName = "CVN_USER_TABLE.xml";
    // Files beyond this size are not read (counted as unreadable).
    static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

    // Made on first use; creates a file holding an empty `root` when there is none.
    static SdkUserTable& Ins();
    // The persistent data folder + "/CVN_USER_TABLE.xml", fixed at its first use with a data folder
    // set; empty before (nothing is read or written then).
    static const std::string& SdkUserTablePath();

    // Adds the record, or rewrites the entry of the same login type and user id.
    void UpdateInfo(const SDKAuthChannelUserInfo* channelUserInfo);
    // Every readable entry, newest first; none when the file does not exist.
    std::optional<std::vector<SDKAuthChannelUserInfo>> GetInfo() const;
    void AddInfo(const SDKAuthChannelUserInfo& channelUserInfo);
    void ModifyInfo(const SDKAuthChannelUserInfo& channelUserInfo);
    static void SetAuthElement(tinyxml2::XMLElement* element, const SDKAuthChannelUserInfo& channelUserInfo);

    // The entries of a table's text, in document order (entries that cannot be read are skipped);
    // none when the text is not a well-formed document. Public for the fuzz target.
    static std::optional<std::vector<SDKAuthChannelUserInfo>> ParseTable(const std::string& text);

private:
    SdkUserTable() = default;
    // The file's document; a new one holding an empty root when the file cannot be read.
    bool Load(tinyxml2::XMLDocument& document) const;
    bool Write(tinyxml2::XMLDocument& document) const;
    // The table's file; made at the first read or write, once the path is fixed.
    engine::AtomicFileGuard& File() const;

    mutable std::optional<engine::AtomicFileGuard> file_;
};

}  // namespace sdk

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>
#include <tsl/ordered_map.h>

namespace google::protobuf {
class Message;
}
namespace msg::email {
class EmailInfo;
}

namespace features {

// The mailbox: every mail the game server has sent, as the server's own EmailInfo records, filed
// by the Group of the mail's Table_Mail template (0 personal, 1 alliance, 2 system, 3 collection).
// Filled by the global state's PullEmailAck and PushEmailNtf handlers (InstallHooks connects them)
// and changed by the mail screen when the server answers its requests. It lives in memory for the
// life of the process and publishes nothing: readers read it when they draw. The global state's
// store initialisation (each entry of the login scene, before a sign-in) empties it.
// Main thread only.
//
// A mail whose template has no row or whose group lies outside 0 to 3 has no place and is skipped
// with one log line per template and batch; the rest of its batch is stored. A mail id is held in
// one group at a time. A batch is filed in one pass over it and over each group it changes.
class MailManager {
public:
    static constexpr std::int32_t kGroupCount = 4;

    // A received record, kept alive by the message it came in (no copy is made).
    using MailPtr = std::shared_ptr<const msg::email::EmailInfo>;
    using MailMap = tsl::ordered_map<std::int64_t, MailPtr>;  // in the order mails were first stored

    static MailManager& Instance();

    MailManager(const MailManager&) = delete;
    MailManager& operator=(const MailManager&) = delete;

    // Id of the mail open in the mail screen; 0 until a mail screen exists, -1 while it shows none.
    // Read and written by the mail screen and its rows only.
    std::int64_t lastMailId = 0;

    // Stores each mail of `tMails` in order, as ModifyMail does, with the same result. `owner` is the
    // message that holds `tMails`; the store keeps it alive while it holds any of its mails.
    void ModifyMails(const std::shared_ptr<const google::protobuf::Message>& owner,
                     const google::protobuf::RepeatedPtrField<msg::email::EmailInfo>& tMails);
    // Inserts the mail at the end of its group's order, or replaces the held mail of the same id in
    // its place; a mail whose group changed leaves the old group and goes to the end of the new one.
    // None is ignored. A record inside a received answer is handed in as an alias that keeps the
    // answer alive: MailPtr(answer, &answer->emailinfo()).
    void ModifyMail(MailPtr emailInfo);
    // Removes each held mail of the list; ids the store does not hold are skipped.
    void RemoveMailList(std::span<const std::int64_t> mailIds);

    // The held mail of that id, none when no group holds it.
    MailPtr GetMailById(std::int64_t mailId) const;
    // The number of mails of a group; 0 for a group outside 0 to 3.
    std::int32_t GetMailCountByType(std::int32_t mailType) const;
    // Empties `mailList`, fills it with the mails of the group sorted by id ascending and returns it.
    std::vector<MailPtr>& GetMailListByType(std::int32_t mailType, std::vector<MailPtr>& mailList) const;
    // Empties `mailList` and fills it with the ids of every finished mail (read, and without items
    // or with its items claimed) of the groups 0 to 3 in turn, each group in its own order.
    std::vector<std::int64_t>& GetReadMailList(std::vector<std::int64_t>& mailList) const;

    // The mails of one group; the group must lie in 0 to 3.
    const MailMap& Group(std::int32_t mailType) const;

    // The mail as it now stands is finished: read, and with no unclaimed items.
    static bool IsFinished(const msg::email::EmailInfo& mail);

    // Forgets every mail, as before the first sign-in.
    void Reset();
    // Points the global state's mail hook at this store (PullEmailAck and PushEmailNtf) and its
    // store initialisation at Reset. A message of another type under those codes raises
    // InvalidCastException, which ends that delivery.
    static void InstallHooks();

private:
    MailManager() = default;
    friend struct std::default_delete<MailManager>;

    void OnMailMessage(const std::shared_ptr<google::protobuf::Message>& message);
    void File(std::span<const MailPtr> batch);
    // The group that holds the id, or -1.
    std::int32_t HeldIn(std::int64_t mailId) const;

    std::array<MailMap, kGroupCount> mailDics;
};

}  // namespace features

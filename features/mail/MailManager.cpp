/*
 * Keeps the player's mails in kGroupCount maps by mail id, where a mail's template decides its
 * group. Pulled and pushed messages come in through the hook set by InstallHooks and, like single
 * mails, end in File, the one place that adds or moves mails. A mail id sits in at most one group,
 * which is why HeldIn and GetMailById can stop at the first match. The maps keep arrival order,
 * and File takes care to preserve it.
 */
#include "features/mail/MailManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/state/GameInstance.h"
#include "app/tables/MailTemplates.h"
#include "core/OrderedErase.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Exceptions.h"
#include "protocol/email.pb.h"

namespace features {

// File uses the group from MailTemplates as an array index without a range check, so the two
// counts must agree.
static_assert(MailManager::kGroupCount == app::MailTemplates::kGroupCount);

MailManager& MailManager::Instance() {
    return platform::DroppedOnReset<MailManager>::Instance(
        "features.MailManager", [] { return std::unique_ptr<MailManager>(new MailManager()); });
}

void MailManager::ModifyMails(const std::shared_ptr<const google::protobuf::Message>& owner,
                              const google::protobuf::RepeatedPtrField<msg::email::EmailInfo>& tMails) {
    std::vector<MailPtr> batch;
    batch.reserve(static_cast<std::size_t>(tMails.size()));
    // Each pointer shares ownership of the whole message while pointing at one mail inside it.
    // Nothing is copied, tMails must belong to owner, and the message lives as long as one of its
    // mails is held.
    for (const auto& mail : tMails) batch.emplace_back(owner, &mail);
    File(batch);
}

void MailManager::ModifyMail(MailPtr emailInfo) {
    if (!emailInfo) return;
    File(std::span<const MailPtr>(&emailInfo, 1));
}

// The batch as if each mail were stored in turn: a mail held in the group it names again keeps its
// place; one that is new to a group, or comes back to it after naming another, goes to the end, at
// the point of the batch where it (last) arrived. Each group is rebuilt at most once, so a pull of
// the whole mailbox costs one pass, not one pass a mail.
void MailManager::File(std::span<const MailPtr> batch) {
    // What the batch does to one mail. Example: a mail held in group 0 is named for group 1 at
    // index 2 and for group 0 at index 5. It ends with heldIn 0, group 0, arrival 5 and inPlace
    // false, so it is taken out and appended again although its group is the same.
    struct Fate {
        std::int32_t heldIn;   // before the batch, -1 when new
        std::int32_t group;    // the last group named
        std::size_t arrival;   // where it last came into that group
        bool inPlace;          // never left the group it was held in
        const MailPtr* mail;   // the last version
    };
    std::unordered_map<std::int32_t, std::optional<std::int32_t>> groups;  // by template, looked up once
    std::unordered_map<std::int64_t, Fate> fates;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const MailPtr& mail = batch[i];
        if (!mail) continue;
        auto [known, fresh] = groups.try_emplace(mail->templateid());
        if (fresh) known->second = app::MailTemplates::GroupOf(mail->templateid());
        // A template without a group is remembered as such too, and its mail is skipped; a version
        // already held stays untouched.
        if (!known->second) continue;
        const std::int32_t group = *known->second;
        auto [fate, first] = fates.try_emplace(mail->id());
        if (first) {
            const std::int32_t held = HeldIn(mail->id());
            // For a new mail held is -1, which equals no group index, so inPlace starts false and
            // the mail is appended later.
            fate->second = Fate{held, group, i, held == group, &mail};
            continue;
        }
        if (group != fate->second.group) {
            fate->second.group = group;
            fate->second.arrival = i;
            fate->second.inPlace = false;
        }
        // The last version wins even when the place comes from an earlier arrival.
        fate->second.mail = &mail;
    }
    if (fates.empty()) return;

    // Removal has to come before the appending below: a mail that returns to its old group must
    // first lose its old entry to get a place at the end.
    std::array<std::unordered_set<std::int64_t>, kGroupCount> leaving;
    for (const auto& [id, fate] : fates) {
        if (fate.heldIn < 0) continue;
        if (fate.inPlace) {
            // The find cannot miss, since heldIn was read from these maps and nothing has been
            // erased yet; assigning the value leaves the order alone.
            mailDics[static_cast<std::size_t>(fate.heldIn)].find(id).value() = *fate.mail;
        } else {
            leaving[static_cast<std::size_t>(fate.heldIn)].insert(id);
        }
    }
    for (std::size_t g = 0; g < mailDics.size(); ++g) {
        if (leaving[g].empty()) continue;
        const auto& out = leaving[g];
        core::EraseIfInOrder(mailDics[g], [&out](std::int64_t id, const MailPtr&) { return out.count(id) != 0; });
    }
    // Walks the batch, not fates, because an unordered map would lose the arrival order. With new
    // mails 5, 9, 5 all in one group, mail 5 is inserted at index 0 with its version from index 2,
    // then 9 follows, and index 2 is passed over.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i]) continue;
        auto fate = fates.find(batch[i]->id());
        if (fate == fates.end() || fate->second.inPlace || fate->second.arrival != i) continue;
        mailDics[static_cast<std::size_t>(fate->second.group)].insert({fate->first, *fate->second.mail});
    }
}

// Takes all the ids out in one pass per group; ids that are not held or are repeated have no
// effect.
void MailManager::RemoveMailList(std::span<const std::int64_t> mailIds) {
    if (mailIds.empty()) return;
    const std::unordered_set<std::int64_t> gone(mailIds.begin(), mailIds.end());
    for (auto& group : mailDics) {
        core::EraseIfInOrder(group, [&gone](std::int64_t id, const MailPtr&) { return gone.count(id) != 0; });
    }
}

std::int32_t MailManager::HeldIn(std::int64_t mailId) const {
    for (std::size_t g = 0; g < mailDics.size(); ++g) {
        if (mailDics[g].count(mailId) != 0) return static_cast<std::int32_t>(g);
    }
    return -1;
}

MailManager::MailPtr MailManager::GetMailById(std::int64_t mailId) const {
    for (const auto& group : mailDics) {
        auto found = group.find(mailId);
        if (found != group.end()) return found->second;
    }
    return nullptr;
}

// Throws on a group out of range, unlike the count and list getters, which treat it as empty. The
// result refers to the stored map, so later changes to the mailbox show through it.
const MailManager::MailMap& MailManager::Group(std::int32_t mailType) const {
    if (mailType < 0 || mailType >= kGroupCount) {
        throw platform::ArgumentOutOfRangeException("mail group " + std::to_string(mailType) + " is not 0 to 3");
    }
    return mailDics[static_cast<std::size_t>(mailType)];
}

std::int32_t MailManager::GetMailCountByType(std::int32_t mailType) const {
    if (mailType < 0 || mailType >= kGroupCount) return 0;
    return static_cast<std::int32_t>(mailDics[static_cast<std::size_t>(mailType)].size());
}

std::vector<MailManager::MailPtr>& MailManager::GetMailListByType(std::int32_t mailType,
                                                                  std::vector<MailPtr>& mailList) const {
    mailList.clear();
    if (mailType < 0 || mailType >= kGroupCount) return mailList;
    for (const auto& [id, mail] : mailDics[static_cast<std::size_t>(mailType)]) mailList.push_back(mail);
    // Ascending by id, since the map itself is in arrival order.
    std::sort(mailList.begin(), mailList.end(), [](const MailPtr& a, const MailPtr& b) { return a->id() < b->id(); });
    return mailList;
}

std::vector<std::int64_t>& MailManager::GetReadMailList(std::vector<std::int64_t>& mailList) const {
    mailList.clear();
    for (const auto& group : mailDics) {
        for (const auto& [id, mail] : group) {
            if (IsFinished(*mail)) mailList.push_back(id);
        }
    }
    return mailList;
}

bool MailManager::IsFinished(const msg::email::EmailInfo& mail) {
    // A read mail with two items still counts as unfinished until attachget is set; without items,
    // reading is enough.
    return mail.read() && (mail.items_size() == 0 || mail.attachget());
}

void MailManager::OnMailMessage(const std::shared_ptr<google::protobuf::Message>& message) {
    // Both kinds are merged into what is held, so a mail missing from a pull is not removed by it.
    // A null message fails both casts and ends in the exception.
    if (auto pull = std::dynamic_pointer_cast<const msg::email::PullEmailAck>(message)) {
        ModifyMails(pull, pull->emailinfos());
    } else if (auto push = std::dynamic_pointer_cast<const msg::email::PushEmailNtf>(message)) {
        ModifyMails(push, push->emailinfos());
    } else {
        throw platform::InvalidCastException("the mailbox takes PullEmailAck and PushEmailNtf only");
    }
}

void MailManager::Reset() {
    for (auto& group : mailDics) group.clear();
    lastMailId = 0;
}

void MailManager::InstallHooks() {
    // Both callbacks ask for Instance() when they run and capture nothing, so they never hold a
    // pointer to one particular manager.
    app::GameInstance::Instance().hooks().mail = [](const app::GameInstance::MessagePtr& message) {
        Instance().OnMailMessage(message);
    };
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::MailManager, [] { Instance().Reset(); });
}

}  // namespace features

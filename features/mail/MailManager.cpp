#include "features/mail/MailManager.h"

#include <algorithm>
#include <string>

#include "app/state/GameInstance.h"
#include "app/tables/MailTemplates.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Exceptions.h"
#include "protocol/email.pb.h"

namespace features {

static_assert(MailManager::kGroupCount == app::MailTemplates::kGroupCount);

MailManager& MailManager::Instance() {
    return platform::DroppedOnReset<MailManager>::Instance(
        "features.MailManager", [] { return std::unique_ptr<MailManager>(new MailManager()); });
}

void MailManager::ModifyMails(const std::shared_ptr<const google::protobuf::Message>& owner,
                              const google::protobuf::RepeatedPtrField<msg::email::EmailInfo>& tMails) {
    for (const auto& mail : tMails) ModifyMail(MailPtr(owner, &mail));
}

void MailManager::ModifyMail(MailPtr emailInfo) {
    if (!emailInfo) return;
    const auto group = app::MailTemplates::GroupOf(emailInfo->templateid());
    if (!group) return;
    // A later version may name a template of another group: the id must not stay behind in the old one.
    Erase(emailInfo->id());
    const std::int64_t id = emailInfo->id();
    mailDics[static_cast<std::size_t>(*group)].insert({id, std::move(emailInfo)});
}

void MailManager::RemoveMailList(std::span<const std::int64_t> mailIds) {
    for (std::int64_t id : mailIds) Erase(id);
}

void MailManager::Erase(std::int64_t mailId) {
    for (auto& group : mailDics) group.erase(mailId);
}

MailManager::MailPtr MailManager::GetMailById(std::int64_t mailId) const {
    for (const auto& group : mailDics) {
        auto found = group.find(mailId);
        if (found != group.end()) return found->second;
    }
    return nullptr;
}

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
    return mail.read() && (mail.items_size() == 0 || mail.attachget());
}

void MailManager::OnMailMessage(const std::shared_ptr<google::protobuf::Message>& message) {
    if (auto pull = std::dynamic_pointer_cast<const msg::email::PullEmailAck>(message)) {
        ModifyMails(pull, pull->emailinfos());
    } else if (auto push = std::dynamic_pointer_cast<const msg::email::PushEmailNtf>(message)) {
        ModifyMails(push, push->emailinfos());
    } else {
        throw platform::InvalidCastException("the mailbox takes PullEmailAck and PushEmailNtf only");
    }
}

void MailManager::InstallHooks() {
    app::GameInstance::Instance().hooks().mail = [](const app::GameInstance::MessagePtr& message) {
        Instance().OnMailMessage(message);
    };
}

}  // namespace features

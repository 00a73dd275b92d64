/*
 * Looks up the labels once at start and then turns a mail id into text on each show. The store
 * gives the record, its template id gives the Table_Mail row, and the row's title and content are
 * localised and filled with the mail's own parameters by MailText. UIMail calls OnShow directly
 * for each mail it opens, so one show may follow another with no hide between.
 */
#include "features/mail/ui/MailInfoNode.h"

#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailText.h"
#include "platform/engine/ui/Text.h"
#include "protocol/email.pb.h"
#include "tables/system/Mail.pb.h"
#include "ui/UIFind.h"

namespace features::mail {

void MailInfoNode::OnStart() {
    auto root = transform();
    mMailInfoTitle = ui::UIFind::Get<engine::Text>(root, "mMailInfoTitle");
    mMailInfoTime = ui::UIFind::Get<engine::Text>(root, "mMailInfoTime");
    mMailInfoDesc = ui::UIFind::Get<engine::Text>(root, "mMailInfoDesc");
    mMailInfoText = ui::UIFind::Get<engine::Text>(root, "mMailInfoText");
}

void MailInfoNode::OnShow(const core::BoxedValue& data) {
    // Data of another kind counts as id 0.
    const std::int64_t id = data.IsInteger() ? data.Get<std::int64_t>() : 0;
    const auto mail = MailManager::Instance().GetMailById(id);
    if (!mail) return;
    auto& tables = app::TableManager::Instance();
    const auto* row = tables.GetTable<ExcelToProtobuf::Table_Mail>().Find(mail->templateid());
    if (row != nullptr && mMailInfoTitle) mMailInfoTitle->SetText(MailText::Fill(tables.GetLocalString(row->title()), mail->titleparam()));
    // The time comes from the record itself, so it is set even when the template has no row.
    if (mMailInfoTime) mMailInfoTime->SetText(app::TimeInstance::MillSecondToShowTime(mail->receivetime()));
    if (row != nullptr && mMailInfoDesc) mMailInfoDesc->SetText(MailText::Fill(tables.GetLocalString(row->content()), mail->contentparam()));
}

}  // namespace features::mail

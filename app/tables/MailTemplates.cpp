/*
 * Finds the mailbox group of a mail template and turns both kinds of unusable template into an
 * empty result, so the caller can drop one mail and go on.
 */
#include "app/tables/MailTemplates.h"

#include <string>

#include "app/tables/TableManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "tables/system/Mail.pb.h"

namespace app {

// Only a missing row or a bad group gives none; a Table_Mail that cannot be loaded throws from
// GetTable.
std::optional<std::int32_t> MailTemplates::GroupOf(std::int32_t templateId) {
    const ExcelToProtobuf::Mail* row = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Mail>().Find(templateId);
    if (row == nullptr) {
        engine::Debug::LogWarning("Table_Mail has no template " + std::to_string(templateId) + "; the mail is skipped.");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Mail " + std::to_string(templateId));
        return std::nullopt;
    }
    // Groups 0 to 3 pass; -1 and 4 are logged and refused.
    if (row->group() < 0 || row->group() >= kGroupCount) {
        engine::Debug::LogWarning("Mail template " + std::to_string(templateId) + " has group " +
                                  std::to_string(row->group()) + "; the mail is skipped.");
        return std::nullopt;
    }
    return row->group();
}

}  // namespace app

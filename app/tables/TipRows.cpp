/*
 * Looks up a tip row by code and, when there is none, logs a warning, records the miss and returns
 * null.
 */
#include "app/tables/TipRows.h"

#include <string>

#include "app/tables/TableManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"

namespace app {

const ExcelToProtobuf::Tips* TipRows::FindForTip(std::int32_t code) {
    const ExcelToProtobuf::Tips* row = TableManager::Instance().GetTable<ExcelToProtobuf::Table_Tips>().Find(code);
    if (row == nullptr) {
        // All codes share this one log key, so repeats are counted together and not per code.
        engine::Debug::LogRepeated(engine::LogType::Warning, "Table_Tips.missing",
                                   "Table_Tips has no row for code " + std::to_string(code) + "; no tip.");
        engine::Misses::Record(engine::MissKind::TableRow, "Table_Tips " + std::to_string(code));
    }
    return row;
}

}  // namespace app

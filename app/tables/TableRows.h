#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "app/tables/TableManager.h"
#include "tables/Table.h"

namespace app {

// Rows looked up by an id that the server or another table's column names. The data is expected to
// hold every such row, so the lookup is tolerant: an id without a row, or a table that cannot be
// loaded, reads as no row and is written to the log once (once per table and id), not once per frame.
// The record of missed ids is bounded per table: past its first kKeysKept ids a table's lines are
// counted by the log's repeat summary (a few lines, then "N more lines" per interval). Main thread
// only.
//
//   const ExcelToProtobuf::City* city = app::TableRows::Find<ExcelToProtobuf::Table_City>(cfgId);
class TableRows {
public:
    template <class T>
    using RowOf = typename tables::Table<T>::Row;
    template <class T>
    using KeyOf = typename tables::Table<T>::KeyArg;

    // Missed ids remembered per table, and tables remembered.
    static constexpr std::size_t kKeysKept = 256;
    static constexpr std::size_t kTablesKept = 256;

    // The row under `key`, or null (logged once per table and key).
    template <class T>
    static const RowOf<T>* Find(KeyOf<T> key) {
        const tables::Table<T> table = TryGet<T>();
        if (!table) return nullptr;
        const RowOf<T>* row = table.Find(key);
        if (row == nullptr) {
            if constexpr (tables::Table<T>::kStringKeys) {
                ReportMissingRow(table.Data().Name(), key);
            } else {
                ReportMissingRow(table.Data().Name(), std::to_string(key));
            }
        }
        return row;
    }

    // The loaded table, or an empty view (false) when it cannot be loaded; that is logged once per table.
    template <class T>
    static tables::Table<T> TryGet() {
        try {
            return TableManager::Instance().GetTable<T>();
        } catch (const std::exception& e) {
            ReportUnavailable(T::descriptor()->name(), e.what());
            return {};
        }
    }

    // Missed (table, id) pairs held in the record (tests).
    static std::size_t RecordedMisses();

private:
    static void ReportMissingRow(const std::string& table, std::string_view key);
    static void ReportUnavailable(const std::string& table, const char* why);
};

}  // namespace app

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/tables/TableManager.h"
#include "platform/runtime/TextForm.h"

namespace app {

// Tolerant lookups of rows named by server data (monster, soldier, hero and arena ids): a key without
// a row gives null and writes one log line the first time that table and key are asked for, so a
// server that keeps naming a missing row cannot flood the log. Main thread only.
//
//   const ExcelToProtobuf::Monster* row = app::TableMisses::Find<ExcelToProtobuf::Table_Monster>(cfgId);
//   if (row == nullptr) return;  // logged once for this id
class TableMisses {
public:
    // The row of `key` in T, or null (logged once per key). The table itself loads as GetTable does.
    template <class T>
    static const typename tables::Table<T>::Row* Find(typename tables::Table<T>::KeyArg key,
                                                      std::string_view consequence = {}) {
        const auto* row = TableManager::Instance().GetTable<T>().Find(key);
        if (row == nullptr) {
            if constexpr (tables::Table<T>::kStringKeys) {
                Report(T::descriptor()->name(), key, consequence);
            } else {
                Report(T::descriptor()->name(), platform::TextForm::Format(key), consequence);
            }
        }
        return row;
    }

    // Writes "<table> has no row <key>" (and the consequence) unless it was written for that table and
    // key before; for searches by column, whose key is the caller's text ("level 3 stage 2").
    static void Report(std::string_view table, std::string_view key, std::string_view consequence = {});
};

}  // namespace app

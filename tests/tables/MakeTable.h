#pragma once

#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/message.h>

#include "tables/Table.h"
#include "tables/TableData.h"
#include "tests/tables/TableBytes.h"

namespace tables_test {

// A decoded table of T from rows given in stored order (keys may repeat).
template <class T>
tables::Table<T> MakeTable(const std::vector<std::pair<typename tables::Table<T>::Key, typename tables::Table<T>::Row>>& rows) {
    std::string bytes;
    for (const auto& [key, row] : rows) bytes += Entry(key, row);
    return tables::Table<T>(tables::TableData::Decode(*T::descriptor(),
                                                      *google::protobuf::MessageFactory::generated_factory(),
                                                      AsBytes(bytes)));
}

}  // namespace tables_test

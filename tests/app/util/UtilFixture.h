/*
 * Fills text, kingdom and colour tables in memory so that tests can run table lookups on known
 * rows. Set-up clears the shared state registry, appends encoded rows to one source through the
 * Add helpers, and hands that source to the table manager before choosing the language. Tear-down
 * clears the registry again, which keeps its state from passing between tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tables/system/Localen.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace util_test {

// English texts, two kingdoms and a few named colours, in memory; language 1.
class UtilFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        source = std::make_shared<tables_test::MemoryTableSource>();
        AddText("soldier_level_03", "Lv.III");
        AddText("soldier_level_12", "Lv.XII");
        AddText("kingdom_name_101", "Sunrise");
        AddText("dialog_txt_01", "{0}x {1}");
        AddText("task_name_7", "Lost lamb");
        // The kingdom's name is a text key, so its English name takes two steps: 101 to
        // kingdom_name_101 to Sunrise.
        AddKingdom(101, "kingdom_name_101");
        AddColor(1, "white_03", "f0f0f0");
        AddColor(2, "red_01", "ff0000");
        // Repeats a key under another id, so a search for red_01 meets ff0000 in row 2 and 00ff00
        // in row 3.
        AddColor(3, "red_01", "00ff00");
        app::TableManager::Instance().SetAssetSource(source);
        app::TableManager::LanguageChange(1);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    void AddText(const std::string& key, const std::string& text) {
        ExcelToProtobuf::Localen row;
        row.set_id(key);
        row.set_en(text);
        source->assets["Table_Localen"] += tables_test::Entry(key, row);
    }
    void AddKingdom(int id, const std::string& name) {
        ExcelToProtobuf::Kingdom row;
        row.set_id(id);
        row.set_name(name);
        source->assets["Table_Kingdom"] += tables_test::Entry(id, row);
    }
    void AddColor(int id, const std::string& key, const std::string& color) {
        ExcelToProtobuf::Local_color row;
        row.set_id(id);
        row.set_key(key);
        row.set_color(color);
        source->assets["Table_Local_color"] += tables_test::Entry(id, row);
    }

    std::shared_ptr<tables_test::MemoryTableSource> source;
};

}  // namespace util_test

/*
 * Reads tables and localised texts from the pack the build produces, checks that a parsed table no
 * longer needs its asset reference, and resets the shared state at both ends.
 */
#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Language.pb.h"
#include "tables/system/Tips.pb.h"
#include "tests/support/UseBuiltPack.h"

namespace {

// The loader's default source: the pack the build assembles, through ResourceManager.
TEST(PackTables, TablesAndTextsComeFromTheBuiltPack) {
    platform::StateRegistry::ResetAll();
    ASSERT_TRUE(testsupport::UseBuiltPack());
    // Runs after the pack is chosen, so the manager starts up on that pack.
    app::ResourceManager::Instance().Init();

    auto& tables = app::TableManager::Instance();
    auto tips = tables.GetTable<ExcelToProtobuf::Table_Tips>();
    EXPECT_EQ(tips.Get(121).key(), "tips_bag_diamond_not_enough");
    const auto* handle = app::ResourceManager::Instance().FindAssetHandle("Table_Tips");
    // An assertion, because the next line dereferences the handle.
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->RefCount(), 0) << "the loader drops its reference once the table is parsed";

    app::TableManager::LanguageChange(1);
    EXPECT_EQ(tables.GetLocalString("tips_bag_diamond_not_enough"), "Not enough diamonds.");
    // The same key gave the English text under language 1, so a switch takes effect through the
    // manager reference already held.
    app::TableManager::LanguageChange(0);
    EXPECT_EQ(tables.GetLocalString("tips_bag_diamond_not_enough"), "钻石不足。");
    EXPECT_EQ(tables.GetTable<ExcelToProtobuf::Table_Language>().Get("en").char_space(), 6);

    EXPECT_THROW(tables.GetTableData("Table_Loadingtips"), platform::InvalidOperationException)
        << "a table class whose asset the pack lacks";
    platform::StateRegistry::ResetAll();
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/resources/ResourceManager.h"
#include "app/tables/TableManager.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/Resources.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/system/Language.pb.h"
#include "tables/system/Tips.pb.h"

namespace {

// The loader's default source: the pack the build assembles, through ResourceManager.
TEST(PackTables, TablesAndTextsComeFromTheBuiltPack) {
    platform::StateRegistry::ResetAll();
    const char* build = std::getenv("CLIENT_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    auto root = engine::AssetPackDelivery::FindRootNear(build, "asset_base", 0);
    ASSERT_TRUE(root);
    engine::AssetPackDelivery::Instance().SetRoot(*root);
    ASSERT_TRUE(engine::Resources::SetRoot(*root / engine::Resources::kFolder));
    app::ResourceManager::Instance().Init();

    auto& tables = app::TableManager::Instance();
    auto tips = tables.GetTable<ExcelToProtobuf::Table_Tips>();
    EXPECT_EQ(tips.Get(121).key(), "tips_bag_diamond_not_enough");
    const auto* handle = app::ResourceManager::Instance().FindAssetHandle("Table_Tips");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->RefCount(), 0) << "the loader drops its reference once the table is parsed";

    app::TableManager::LanguageChange(1);
    EXPECT_EQ(tables.GetLocalString("tips_bag_diamond_not_enough"), "Not enough diamonds.");
    app::TableManager::LanguageChange(0);
    EXPECT_EQ(tables.GetLocalString("tips_bag_diamond_not_enough"), "钻石不足。");
    EXPECT_EQ(tables.GetTable<ExcelToProtobuf::Table_Language>().Get("en").char_space(), 6);

    EXPECT_THROW(tables.GetTableData("Table_Loadingtips"), platform::InvalidOperationException)
        << "a table class whose asset the pack lacks";
    platform::StateRegistry::ResetAll();
}

}  // namespace

/*
 * Checks how the client data loader treats bad content in scenery and area block files. Setup
 * writes small serialized messages into a temporary pack, and the index and the manifest must both
 * name an asset before the loader can find it. The tests then compare the cleaned messages, the
 * log lines and the reference counts left on the assets.
 */
#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "app/tables/ClientDataLoader.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/engine/TempDir.h"

namespace {

// A pack with a scenery file that breaks its limits, one that is damaged, and an area block file.
class ClientDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Earlier tests may have left singletons filled, so state is cleared before this pack is
        // set as the root.
        platform::StateRegistry::ResetAll();
        msg::client::TheWorldObjects world;
        world.add_assets()->set_maxcount(400);
        (*(*world.mutable_areastaticobjs())[0].mutable_tran())[0].add_objids(5);
        world.set_updateing(true);
        msg::client::AreaBlock block;
        // Only cell 1 is within range; 70000 and -3 are the two entries reported for this file.
        for (int cell : {1, 70000, -3}) (*block.mutable_areas())[2].add_indexs(cell);
        dir.Write("asset_base/world/Bad.bytes", world.SerializeAsString());
        dir.Write("asset_base/world/Damaged.bytes", std::string("\x0a\x7f\x01", 3));
        dir.Write("asset_base/world/AreaBlock.bytes", block.SerializeAsString());
        dir.Write("asset_base/pack_index.txt",
                  "world|Bad|text|world/Bad.bytes\nworld|Damaged|text|world/Damaged.bytes\n"
                  "world|AreaBlock|text|world/AreaBlock.bytes\n");
        engine::AssetPackDelivery::Instance().SetRoot(dir.path());
        msg::client::AssetBundleDepends manifest;
        // The bundle name must match the first column of the index lines above.
        for (const char* name : {"Bad", "Damaged", "AreaBlock"}) (*manifest.mutable_assetinabs())[name] = "world";
        app::ResourceManager::Instance().InitWith(manifest,
                                                  engine::AssetPackDelivery::Instance().RequestPack("asset_base"));
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    enginetest::TempDir dir;
};

TEST_F(ClientDataLoaderTest, EntriesOutOfRangeAreSkippedWithOneLinePerFile) {
    engine::LogCapture capture;
    auto world = app::ClientDataLoader::LoadScenery("Bad");
    // The count of 400 is lowered to 113 and the asset is kept, whereas the placement that refers
    // to object 5 is dropped.
    EXPECT_EQ(world->assets(0).maxcount(), 113);
    EXPECT_TRUE(world->areastaticobjs().at(0).tran().empty());
    EXPECT_FALSE(world->updateing());
    auto block = app::ClientDataLoader::LoadAreaBlock();
    EXPECT_EQ(block->areas().at(2).indexs_size(), 1);
    ASSERT_EQ(capture.Entries().size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves its ending free.
    EXPECT_EQ(capture.Entries()[0].message.rfind("Bad: 2 entries out of range", 0), 0u) << capture.Entries()[0].message;
    EXPECT_EQ(capture.Entries()[1].message.rfind("AreaBlock: 2 entries out of range", 0), 0u);
    EXPECT_EQ(app::ResourceManager::Instance().FindAssetHandle("Bad")->RefCount(), 0);
    EXPECT_EQ(app::ResourceManager::Instance().FindAssetHandle("AreaBlock")->RefCount(), 1) << "kept for the stay";
}

TEST_F(ClientDataLoaderTest, ADamagedFileReadsAsEmpty) {
    engine::LogCapture capture;
    auto world = app::ClientDataLoader::LoadScenery("Damaged");
    // A size of zero shows that nothing from a partial parse is left in the message.
    EXPECT_EQ(world->ByteSizeLong(), 0u);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].type, engine::LogType::Error);
    EXPECT_NE(capture.Entries()[0].message.find("Damaged cannot be read"), std::string::npos);
}

}  // namespace

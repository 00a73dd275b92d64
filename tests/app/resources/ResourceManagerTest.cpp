/*
 * Runs ResourceManager against small packs written into a temporary directory, so that reference
 * counts, bundle open counts and failure results can be checked exactly. The fixture writes index
 * and asset files, points the pack delivery and the built-in resources at them, then hands a
 * hand-made manifest and the pack to InitWith. A load by name goes from the manifest to a bundle,
 * from there through the bundle's dependencies to the pack, and leaves a handle that later loads
 * reuse. The last test takes the pack the build assembles instead and goes through Init.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/resources/ResourceManager.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Font.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TextSettings.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/engine/TempDir.h"
#include "tests/support/UseBuiltPack.h"

using app::ResourceManager;
using enginetest::TempDir;

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    // The order matters: state is reset first, the files exist before the roots are set, and the
    // pack is requested only once its root is known. InitWith comes last because it takes both the
    // manifest and the pack.
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        // Bundles: ui needs common, common needs ui (a cycle); "broken" is named but not delivered.
        dir.Write("asset_base/pack_index.txt",
                  "ui|UIShop|prefab|ui/UIShop.json\n"
                  "ui|Tip|text|ui/Tip.bytes\n"
                  "common|Shared|text|common/Shared.bytes\n");
        dir.Write("asset_base/ui/UIShop.json", R"({"name": "UIShop"})");
        dir.Write("asset_base/ui/Tip.bytes", "tip");
        dir.Write("asset_base/common/Shared.bytes", "shared");
        // Tip exists here and in the ui bundle with different text, so a test can tell from the
        // text which source answered.
        dir.Write("builtin/builtin_index.txt", "|Tip|text|Tip.txt\n|Materials/AnimMapMaterial|text|m.txt\n");
        dir.Write("builtin/Tip.txt", "built-in tip");
        dir.Write("builtin/m.txt", "mat");
        engine::AssetPackDelivery::Instance().SetRoot(dir.path());
        engine::Resources::SetRoot(dir.path() / "builtin");

        (*manifest.mutable_assetinabs())["UIShop"] = "ui";
        (*manifest.mutable_assetinabs())["Tip"] = "ui";
        (*manifest.mutable_assetinabs())["Shared"] = "common";
        (*manifest.mutable_assetinabs())["NotInBundle"] = "ui";
        (*manifest.mutable_assetinabs())["Orphan"] = "broken";
        (*manifest.mutable_abdepends())["ui"].add_dependencies("common");
        (*manifest.mutable_abdepends())["common"].add_dependencies("ui");
        // Kept as a member so that tests can ask the pack how often a bundle was really opened,
        // independently of the manager's own counts.
        pack = engine::AssetPackDelivery::Instance().RequestPack("asset_base");
        ASSERT_NE(pack, nullptr);
        rm().InitWith(manifest, pack);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    static ResourceManager& rm() { return ResourceManager::Instance(); }
    // Dereferences the handle without a check, so the name must already have been loaded.
    int Count(const std::string& name) { return rm().FindAssetHandle(name)->RefCount(); }

    TempDir dir;
    msg::client::AssetBundleDepends manifest;
    std::shared_ptr<engine::AssetPackRequest> pack;
};

}  // namespace

TEST_F(ResourceManagerTest, CountsReferencesButKeepsAssetsAndBundlesLoaded) {
    auto a = rm().LoadAsset<engine::TextAsset>("Tip");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "tip");
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("Tip"), a);
    EXPECT_EQ(Count("Tip"), 2);
    // Two loads gave a count of 2, and three unloads follow: 2, 1, 0, and the third leaves it at 0
    // instead of going negative.
    rm().UnloadAsset("Tip");
    rm().UnloadAsset("Tip");
    rm().UnloadAsset("Tip");
    EXPECT_EQ(Count("Tip"), 0);
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("Tip"), a);  // still cached, counts 1 again
    EXPECT_EQ(Count("Tip"), 1);
    EXPECT_EQ(pack->bundleLoadCount("ui"), 1);

    // A second asset of the bundle counts the bundle twice; nothing lowers it.
    ASSERT_NE(rm().LoadAsset<engine::GameObject>("UIShop"), nullptr);
    // The earlier loads of Tip, three in all, added only 1 to the bundle, because the repeats were
    // answered from the cached asset. The first load of UIShop adds the second.
    EXPECT_EQ(rm().FindBundleHandle("ui")->refCount, 2);
    rm().UnloadAsset("UIShop");
    EXPECT_EQ(rm().FindBundleHandle("ui")->refCount, 2);

    // Unloading a name that was not loaded must neither fail nor create a handle for it.
    rm().UnloadAsset("NeverLoaded");
    EXPECT_EQ(rm().FindAssetHandle("NeverLoaded"), nullptr);
}

TEST_F(ResourceManagerTest, BundleCyclesOpenEachBundleOnce) {
    // Shared lives in common, so the walk goes from common to ui and meets common again, where it
    // has to stop.
    ASSERT_NE(rm().LoadAsset<engine::TextAsset>("Shared"), nullptr);
    EXPECT_EQ(pack->bundleLoadCount("common"), 1);
    EXPECT_EQ(pack->bundleLoadCount("ui"), 1);
    // ui took a reference on common while common was still loading further up the chain.
    EXPECT_EQ(rm().FindBundleHandle("common")->refCount, 1);
    EXPECT_EQ(rm().FindBundleHandle("ui")->refCount, 1);
    // Tip is in ui, which is already open: the load raises its reference count from 1 to 2 while
    // the pack still sees a single open.
    ASSERT_NE(rm().LoadAsset<engine::TextAsset>("Tip"), nullptr);
    EXPECT_EQ(pack->bundleLoadCount("ui"), 1);
    EXPECT_EQ(rm().FindBundleHandle("ui")->refCount, 2);
}

// A manifest's chain of dependencies far deeper than the call stack: every bundle opens once, the
// deepest first, and the cycle back to the start ends the walk.
TEST_F(ResourceManagerTest, DeepDependencyChainsOpenWithoutExhaustingTheStack) {
    // The literal names below follow from this number: b59999 is kDepth - 1, the deepest bundle,
    // and b59998 is the one before it. Change them together.
    constexpr int kDepth = 60000;
    msg::client::AssetBundleDepends deep;
    auto& depends = *deep.mutable_abdepends();
    // The remainder closes the cycle: for i = 59999 the dependency is 60000 % 60000 = 0, so the
    // last bundle points back at b0.
    for (int i = 0; i < kDepth; ++i) depends["b" + std::to_string(i)].add_dependencies("b" + std::to_string((i + 1) % kDepth));
    dir.Write("deep/pack_index.txt", "b0|A|text|a.bytes\nb59999|Z|text|z.bytes\n");
    dir.Write("deep/a.bytes", "a");
    dir.Write("deep/z.bytes", "z");
    auto deepPack = std::make_shared<engine::AssetPackRequest>("deep", engine::AssetIndex::Load(dir.path() / "deep", "pack_index.txt"));
    // Replaces the manifest and pack given in SetUp. The manifest is moved in, so deep and the
    // depends reference are not to be used afterwards.
    rm().InitWith(std::move(deep), deepPack);

    engine::LogCapture capture;  // the pack lacks most of the bundles
    ASSERT_NE(rm().LoadAssetBundle("b0"), nullptr);
    // Samples both ends, the second link and the middle. Of these, b1 and b30000 are not in the
    // pack index, yet they too must have a handle and have been asked for once.
    for (int i : {0, 1, kDepth / 2, kDepth - 1}) {
        const auto* handle = rm().FindBundleHandle("b" + std::to_string(i));
        ASSERT_NE(handle, nullptr) << i;
        EXPECT_EQ(handle->refCount, 1) << i;
        EXPECT_EQ(deepPack->bundleLoadCount("b" + std::to_string(i)), 1) << i;
    }
    EXPECT_NE(rm().FindBundleHandle("b59999")->ab, nullptr);
    // The deepest bundle was asked of the pack first.
    ASSERT_FALSE(capture.Entries().empty());
    // The index delivers b59999, so opening it logs nothing. The next one up, b59998, is the first
    // that the pack lacks, and its message being first shows that dependencies open before the
    // bundles that need them.
    EXPECT_NE(capture.Entries().front().message.find("b59998"), std::string::npos);
}

TEST_F(ResourceManagerTest, MissingNamesTypeErrorsAndUndeliverableBundles) {
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>(""), nullptr);
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("Unknown"), nullptr);
    // A name the manifest does not know leaves no handle behind, unlike NotInBundle below, whose
    // handle stays with a null object.
    EXPECT_EQ(rm().FindAssetHandle("Unknown"), nullptr);

    // Named by the manifest but not in its bundle: cached empty, never tried again.
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("NotInBundle"), nullptr);
    ASSERT_NE(rm().FindAssetHandle("NotInBundle"), nullptr);
    EXPECT_EQ(rm().FindAssetHandle("NotInBundle")->obj, nullptr);

    ASSERT_NE(rm().LoadAsset<engine::TextAsset>("Tip"), nullptr);
    // Tip is cached as a TextAsset by the line above. Asking for it as another type throws instead
    // of returning null, so callers can tell a wrong type from a missing asset.
    EXPECT_THROW(rm().LoadAsset<engine::GameObject>("Tip"), platform::InvalidCastException);

    engine::LogCapture capture;
    // The manifest sends Orphan to broken, which has no row in the pack index. The load throws,
    // but the bundle's handle remains, with a null ab.
    EXPECT_THROW(rm().LoadAsset<engine::TextAsset>("Orphan"), platform::NullReferenceException);
    ASSERT_NE(rm().FindBundleHandle("broken"), nullptr);
    EXPECT_EQ(rm().FindBundleHandle("broken")->ab, nullptr);
}

TEST_F(ResourceManagerTest, BuiltInComesFirstOnceCached) {
    auto builtin = rm().LoadAsset<engine::TextAsset>("Tip", true);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->text(), "built-in tip");
    // The cache goes by name alone: this call does not ask for the built-in version, yet it gets
    // the object loaded above, and the ui bundle stays unopened. Loading in the other order is not
    // covered here.
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("Tip"), builtin);
    EXPECT_EQ(pack->bundleLoadCount("ui"), 0);
    // A built-in path needs no manifest entry; an unknown one caches nothing.
    EXPECT_NE(rm().LoadAsset<engine::TextAsset>("Materials/AnimMapMaterial", true), nullptr);
    EXPECT_EQ(rm().LoadAsset<engine::TextAsset>("Materials/None", true), nullptr);
    EXPECT_EQ(rm().FindAssetHandle("Materials/None"), nullptr);
}

TEST_F(ResourceManagerTest, AnimationLookupsLeaveTheRecordWhenTheDataLacksIt) {
    msg::client::AnimationClipData acd;
    auto& model = (*acd.mutable_anims())["Soldier"];
    model.set_submeshcount(2);
    auto& idle = (*model.mutable_clips())[0];
    idle.set_startframe(4);
    idle.set_framecount(30);
    idle.set_animlen(1.5f);
    dir.Write("asset_base/data/acd.bytes", acd.SerializeAsString());
    // Overwrites the index from SetUp. A pack of the same name was already requested there, so the
    // delivery is reset and given its root again before the new request.
    dir.Write("asset_base/pack_index.txt", "data|acd|text|data/acd.bytes\n");
    engine::AssetPackDelivery::Instance().Reset();
    engine::AssetPackDelivery::Instance().SetRoot(dir.path());
    msg::client::AssetBundleDepends m;
    (*m.mutable_assetinabs())["acd"] = "data";
    rm().InitWith(m, engine::AssetPackDelivery::Instance().RequestPack("asset_base"));

    app::AnimationClipInfo info;
    rm().GetAnimationInfo("Soldier", 0, info);
    EXPECT_EQ(info.startFrame, 4);
    EXPECT_EQ(info.animFrameCount, 30);
    EXPECT_FLOAT_EQ(info.animLen, 1.5f);
    // Start values that differ from the stored 4, 30 and 1.5 show whether a failed lookup wrote to
    // the record. The first call misses on the clip number, the second on the model name.
    app::AnimationClipInfo untouched{7, 8, 9.0f};
    rm().GetAnimationInfo("Soldier", 5, untouched);
    rm().GetAnimationInfo("Nobody", 0, untouched);
    EXPECT_EQ(untouched.startFrame, 7);
    EXPECT_EQ(untouched.animFrameCount, 8);
    ASSERT_NE(rm().GetAnimationClipMap("Soldier"), nullptr);
    EXPECT_EQ(rm().GetAnimationClipMap("Soldier")->submeshcount(), 2);
    EXPECT_EQ(rm().GetAnimationClipMap("Nobody"), nullptr);
    // Three info lookups and three map lookups went before, yet the count is 1, so the lookups do
    // not each take a reference on the data asset.
    EXPECT_EQ(rm().FindAssetHandle("acd")->RefCount(), 1);
}

TEST_F(ResourceManagerTest, InitFailsWithoutTheManifest) {
    // Takes away the built-in root set in SetUp, so Init has nowhere to find its manifest.
    engine::Resources::Reset();
    EXPECT_THROW(rm().Init(), platform::InvalidOperationException);
    dir.Write("builtin/builtin_index.txt", "|ABDepend|text|ABDepend.bytes\n");
    // The asset can now be found but not parsed: each 0xff byte has the varint continuation bit
    // set, so the data ends inside the first protobuf tag. Init must throw for this as it does for
    // an absent manifest.
    dir.Write("builtin/ABDepend.bytes", "\xff\xff\xff");
    engine::Resources::SetRoot(dir.path() / "builtin");
    EXPECT_THROW(rm().Init(), platform::InvalidOperationException);
}

TEST(ResourceManagerBuiltPack, OpensThePackTheBuildAssembles) {
    // There is no fixture here, so the test resets the shared state itself, before and after.
    platform::StateRegistry::ResetAll();
    // The pack has to be in place before Init, which takes no arguments and finds its data through
    // the roots set up beforehand.
    ASSERT_TRUE(testsupport::UseBuiltPack());
    ResourceManager::Instance().Init();
    auto& rm = ResourceManager::Instance();
    ASSERT_NE(rm.GetAnimationClipMap("Soldier_Infantry"), nullptr);
    EXPECT_EQ(rm.GetAnimationClipMap("Soldier_Infantry")->submeshcount(), 2);
    ASSERT_NE(engine::TextSettings::Global(), nullptr);
    EXPECT_EQ(engine::TextSettings::Global()->defaultFontName(), "HYWenHei_SDF");
    EXPECT_NE(rm.LoadAsset<engine::Font>("HYWenHei_SDF"), nullptr);
    platform::StateRegistry::ResetAll();
}

// Crowd models loaded from the pack: the meshes and animation textures their names give, the
// clip records, and a troop and the loose soldiers drawn with them.
#include <algorithm>
#include <map>

#include "app/resources/ResourceManager.h"
#include "crowd/CrowdModel.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/Texture2D.h"
#include "tables/data/client.pb.h"
#include "tests/crowd/CrowdFixture.h"
#include "tests/engine/TempDir.h"
#include "tests/support/UseBuiltPack.h"

namespace crowdtest {
namespace {

using ::crowd::CrowdModel;
using engine::DrawSource;
using engine::RenderLog;

// One triangle is enough here: the tests compare the mesh's name and identity, never its shape,
// and the loader gets real encoded bytes to decode.
std::string BoxMesh() {
    engine::Mesh m("box");
    const engine::Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    const std::int32_t t[] = {0, 2, 1};
    m.SetTriangles(t);
    return m.Encode();
}

// A pack written by the test: "acd" with the models given (name, sub-mesh count), and for each
// sub-mesh of each model its mesh and texture, except the names in `missing`.
class CrowdModelTest : public CrowdTest {
protected:
    // Gathers the assets in a map first and writes them out afterwards, so that names in `missing`
    // can be taken away in between. The count goes into the clip index as given, even above what a
    // model may have, which lets a test ask for an oversized one.
    void UsePack(const std::map<std::string, int>& models, const std::vector<std::string>& missing = {}) {
        msg::client::AnimationClipData acd;
        std::map<std::string, std::pair<std::string, std::string>> assets;
        for (const auto& [name, count] : models) {
            auto& map = (*acd.mutable_anims())[name];
            map.set_submeshcount(count);
            // Clip c covers frames c * 10 up to c * 10 + 9, so the last one, clip 5, ends at frame
            // 59 and a model uses 60 frames in total.
            for (int c = 0; c < 6; ++c) {
                auto& clip = (*map.mutable_clips())[c];
                clip.set_startframe(c * 10);
                clip.set_framecount(10);
                clip.set_animlen(0.5f);
            }
            for (int k = 0; k < count; ++k) {
                assets[CrowdModel::MeshName(name, k)] = {"mesh", BoxMesh()};
                // The height of 60 gives one row to each of the 60 frames that the clips above
                // span.
                assets[CrowdModel::TextureName(name, k)] = {"texture", engine::Texture2D::Create(8, 60)->Encode()};
            }
        }
        // Erasing has to come before the loop below, which fills the index and the manifest from
        // this map: a missing asset is then absent from both, while the clip index still counts
        // its sub-mesh. "acd" is added after this, so it cannot be erased.
        for (const auto& m : missing) assets.erase(m);
        assets["acd"] = {"text", acd.SerializeAsString()};
        std::vector<engine::AssetEntry> entries;
        msg::client::AssetBundleDepends manifest;
        for (const auto& [name, a] : assets) {
            const std::string rel = "c/" + name + ".asset";
            dir.Write(rel, a.second);
            entries.push_back({"c", name, a.first, rel});
            (*manifest.mutable_assetinabs())[name] = "c";
        }
        // The index is rooted at the temporary directory, and the entries' paths are relative to
        // it. `entries` is moved from here and holds nothing to rely on afterwards.
        auto index = engine::AssetIndex::FromEntries(dir.path(), std::move(entries));
        engine::LogCapture quiet;
        app::ResourceManager::Instance().InitWith(manifest, std::make_shared<engine::AssetPackRequest>("asset_base", index));
    }
    // A member and not a local of UsePack, so the written files still exist when a test loads
    // models after UsePack has returned.
    enginetest::TempDir dir;
};

TEST_F(CrowdModelTest, LoadsEverySubMeshAndTheSixClips) {
    UsePack({{"Soldier_A", 3}});
    // The last argument is the number of clip slots wanted. With 30, the six clips fill slots 0 to
    // 5 and the other 24 stay zero; calls without it get six slots.
    const auto m = CrowdModel::Load(app::ResourceManager::Instance(), "Soldier_A", 30);
    EXPECT_EQ(m.subMeshCount, 3);
    ASSERT_EQ(m.meshes.size(), 3u);
    ASSERT_EQ(m.textures.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(m.meshes[static_cast<std::size_t>(k)]);
        EXPECT_EQ(m.meshes[static_cast<std::size_t>(k)]->GetName(), "Soldier_A.animMap_Mesh_" + std::to_string(k));
        ASSERT_TRUE(m.textures[static_cast<std::size_t>(k)]);
        EXPECT_EQ(m.textures[static_cast<std::size_t>(k)]->GetName(), "Soldier_A.animMap_" + std::to_string(k));
    }
    ASSERT_EQ(m.acis.size(), 30u);
    // Clip 5 was written with start frame 5 * 10 = 50.
    EXPECT_EQ(m.acis[5].startFrame, 50);
    EXPECT_EQ(m.acis[5].animFrameCount, 10);
    EXPECT_EQ(m.acis[6].animFrameCount, 0) << "slots past the six stay zero";
}

TEST_F(CrowdModelTest, UnknownOversizedAndIncompleteModels) {
    // "Gappy" loses just the texture of its sub-mesh 1; both of its meshes and texture 0 stay in
    // the pack.
    UsePack({{"Big", 10}, {"Gappy", 2}}, {"Gappy.animMap_1"});
    auto& resources = app::ResourceManager::Instance();
    const auto unknown = CrowdModel::Load(resources, "Nobody");
    EXPECT_EQ(unknown.subMeshCount, 0);
    EXPECT_TRUE(unknown.meshes.empty());
    // The clip slots have their full size even for an unknown model, so code that indexes them by
    // animation stays in range.
    EXPECT_EQ(unknown.acis.size(), 6u);

    // A troop keeps room for 8 sub-meshes: the index drops a model with more.
    const auto big = CrowdModel::Load(resources, "Big");
    EXPECT_EQ(big.subMeshCount, 0);
    EXPECT_TRUE(big.meshes.empty());

    const auto gappy = CrowdModel::Load(resources, "Gappy");
    // The size is asserted first because the next two lines index the vector. It stays 2 with a
    // texture missing, so that index k means sub-mesh k in both meshes and textures.
    ASSERT_EQ(gappy.textures.size(), 2u);
    EXPECT_TRUE(gappy.textures[0]);
    EXPECT_FALSE(gappy.textures[1]) << "a missing asset leaves its slot empty";
}

TEST_F(CrowdModelTest, ATroopAndTheLooseSoldiersDrawWithThePacksMeshes) {
    UsePack({{"Soldier_A", 2}});
    const auto model = CrowdModel::Load(app::ResourceManager::Instance(), "Soldier_A");
    auto& m = Make(ModuleType::Arena);
    const int slot = m.AddTroop({}, {0, 0, 1}, 0);
    // Binding, count and animation follow in this order: the binding makes the troop valid, and
    // PlayAnimation has no effect on an invalid troop or on bodies beyond the count.
    m.ModifySoldier(slot, ST::Infantry, model, material, nullptr, nullptr, 0);
    m.ModifyTroopSoldierCount(slot, ST::Infantry, 3);
    m.PlayAnimation(slot, AN::Idle, BS::Init);
    // Clears earlier records so that index 0 below is the first draw of the call that follows.
    RenderLog::Instance().Reset();
    m.Draw(0);
    const auto draws = RenderLog::Instance().current().DrawsOf(DrawSource::Instanced);
    ASSERT_GE(draws.size(), 2u);
    // These compare pointers: the draw must use the very mesh the model loaded, and sub-mesh k
    // must come as draw k with animation texture k.
    EXPECT_EQ(draws[0]->mesh, model.meshes[0]);
    EXPECT_EQ(draws[1]->mesh, model.meshes[1]);
    EXPECT_EQ(draws[1]->material->GetTexture("_AnimMap"), model.textures[1]);

    // Compared with the count after the call, because the steps above may have logged lines of
    // their own.
    const int before = logLines;
    m.InitRandomSoldier(ST::Mage, model, material, nullptr, nullptr);
    EXPECT_EQ(logLines, before) << "the loose soldiers' rows take the model without complaint";
}

// The pack the build assembles: every model of its "acd" has its meshes and animation textures,
// each texture with a row for every frame of the model's clips.
TEST(BuiltPackCrowdTest, EveryModelOfTheClipIndexHasItsAssets) {
    // The resource manager is a process-wide singleton, so state is reset both before the built
    // pack is loaded and at the end; otherwise packs written by other tests could mix with it.
    platform::StateRegistry::ResetAll();
    ASSERT_TRUE(testsupport::UseBuiltPack());
    {
        engine::LogCapture quiet;
        app::ResourceManager::Instance().Init();
    }
    auto& resources = app::ResourceManager::Instance();
    ASSERT_FALSE(resources.acd().anims().empty());
    for (const auto& [name, clips] : resources.acd().anims()) {
        const auto m = CrowdModel::Load(resources, name);
        EXPECT_EQ(m.subMeshCount, clips.submeshcount()) << name;
        int frames = 0;
        // Finds the end of the clip that reaches furthest, not the sum of the lengths: clips
        // starting at 0 and 50 with 10 frames each need 60 rows.
        for (const auto& [index, clip] : clips.clips()) frames = std::max(frames, clip.startframe() + clip.framecount());
        for (int k = 0; k < m.subMeshCount; ++k) {
            const auto& mesh = m.meshes[static_cast<std::size_t>(k)];
            const auto& tex = m.textures[static_cast<std::size_t>(k)];
            // An assertion, since a null mesh or texture would be dereferenced on the next lines.
            ASSERT_TRUE(mesh && tex) << name << " " << k;
            EXPECT_FALSE(mesh->triangles().empty());
            // At least as many rows as frames, because a taller texture still has a row for each
            // frame.
            EXPECT_GE(tex->height(), frames) << name;
        }
    }
    EXPECT_TRUE(resources.GetAnimationClipMap("Cavalry_10"));
    platform::StateRegistry::ResetAll();
}

}  // namespace
}  // namespace crowdtest

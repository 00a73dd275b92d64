// The camera-driven terrain renderer, its decal camera and the road pieces of the streamer.
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/UIWidgets.h"
#include "tests/world/WorldFixture.h"
#include "world/render/DrawDecalInCamera.h"
#include "world/render/RVTTerrain.h"
#include "world/render/RVTTerrainManager.h"
#include "world/scenery/MapRender.h"

namespace {

using namespace world;
using engine::Vector3;

// The tests below drive tiles directly or through the manager singleton, which WorldFixture throws
// away between tests. Cameras are made with AddComponent, just as a scene would have them.
class RVTTerrainTest : public worldtest::WorldFixture {
protected:
    static std::shared_ptr<engine::Camera> MainCamera() {
        auto go = engine::GameObject::Create("Main Camera");
        return go->AddComponent<engine::Camera>();
    }
    // Counts the buffers hooked in at AfterForwardOpaque, the event the terrain manager draws at.
    // The camera tests read 1 as attached and 0 as detached, so a second attach would show up as
    // 2.
    static std::size_t Attached(const engine::Camera& cam) {
        return cam.GetCommandBuffers(engine::CameraEvent::AfterForwardOpaque).size();
    }
};

// Update moves the tile one state further per call and returns true while another step is left.
// The destroy flag is a separate bit worth 16, so a finished tile reads 8 and a flagged finished
// tile 8 + 16 = 24.
TEST_F(RVTTerrainTest, TileStatesStepAndTheDestroyFlagRidesOnTop) {
    RVTTerrain t;
    ASSERT_TRUE(t.renderTexture);
    EXPECT_EQ(t.renderTexture->width(), 1024);
    EXPECT_FALSE(t.Visible());
    EXPECT_TRUE(t.Update(TerrainLOD::LOW));   // Init -> BaseRT_Drawing
    EXPECT_TRUE(t.Visible());
    EXPECT_TRUE(t.Update(TerrainLOD::LOW));   // -> Decal_Drawing
    EXPECT_FALSE(t.Update(TerrainLOD::LOW));  // -> All_Done
    EXPECT_EQ(t.terrainState, 8);
    EXPECT_FALSE(t.Update(TerrainLOD::LOW));
    EXPECT_FALSE(t.NeedUpdate(TerrainLOD::LOW)) << "done";

    // Flagging does not hide the tile: it stays visible until the manager removes it, so no hole
    // appears before then.
    EXPECT_TRUE(t.MarkDestroy());
    EXPECT_EQ(t.terrainState, 24);
    EXPECT_TRUE(t.Visible());
    // Taking the flag off again keeps the progress: 24 goes back to 8, not to Init, so a tile that
    // returns to the window in time is not drawn anew.
    t.Reuse();
    EXPECT_EQ(t.terrainState, 8);

    // A flagged tile builds nothing; the map-texture level has no mesh slot to build into.
    RVTTerrain fresh;
    // The mesh is built from the height map inside NeedUpdate, so the map has to be set before the
    // question is asked.
    fresh.heightMap = engine::Texture2D::Create(4, 4);
    EXPECT_TRUE(fresh.NeedUpdate(TerrainLOD::HIGHT));
    ASSERT_TRUE(fresh.meshs[1]);
    // 256 / 8 = 32 cells a side need 33 vertices a side, 1089 in all.
    EXPECT_EQ(fresh.meshs[1]->vertices().size(), 33u * 33u) << "256 units at step 8";
    EXPECT_FALSE(fresh.NeedUpdate(TerrainLOD::ReplaceMapTexture));
    fresh.MarkDestroy();
    EXPECT_FALSE(fresh.NeedUpdate(TerrainLOD::LOW));
    // Slot 0 belongs to LOW. It stays empty because the flag is tested before the mesh is built.
    EXPECT_FALSE(fresh.meshs[0]);
}

// A tile takes one temporary render texture when it is constructed and returns it in its
// destructor. The inner scope ends the tile's life, so the count must be back at its starting
// value right after the brace.
TEST_F(RVTTerrainTest, TheTemporaryTargetGoesBackWithTheTile) {
    const int before = engine::RenderTexture::temporaryCount();
    {
        RVTTerrain t;
        EXPECT_EQ(engine::RenderTexture::temporaryCount(), before + 1);
    }
    EXPECT_EQ(engine::RenderTexture::temporaryCount(), before);
}

// The second argument is the camera height, and it alone picks the level here: 20 and 29.9 give
// LOW, 70 and 500 give ReplaceMapTexture. At the last level the terrain buffer comes off the
// camera, and coming down again puts it back.
TEST_F(RVTTerrainTest, HighCameraDetachesOnceAndLowerAttachesAgain) {
    auto cam = MainCamera();
    engine::LogCapture quiet;  // no built-in decal tool here
    auto& m = RVTTerrainManager::Instance();
    EXPECT_FALSE(m.drawDecalTool);
    m.SetMainCamera(cam);
    m.UpdateCameraVisualField({100, 0, 100}, 20);
    EXPECT_EQ(Attached(*cam), 1u);
    EXPECT_TRUE(m.terrainShowing);
    m.UpdateCameraVisualField({100, 0, 100}, 70);
    EXPECT_EQ(Attached(*cam), 0u);
    EXPECT_EQ(m.terrainLOD, TerrainLOD::ReplaceMapTexture);
    // Cleared by hand so that the next call would show itself if it asked for work. Going from 70
    // to 500 stays within the same level and must leave the flag alone.
    m.needUpdateTerrains = false;
    m.UpdateCameraVisualField({100, 0, 100}, 500);  // already replaced: nothing happens
    EXPECT_EQ(Attached(*cam), 0u);
    EXPECT_FALSE(m.needUpdateTerrains);
    m.UpdateCameraVisualField({100, 0, 100}, 29.9f);
    EXPECT_EQ(Attached(*cam), 1u) << "attached once, not twice";
    EXPECT_EQ(m.terrainLOD, TerrainLOD::LOW);

    // From here on m refers to a destroyed manager and must not be used. The camera is still alive
    // through the test's own pointer, which is what lets the detached buffer be checked.
    platform::StateRegistry::ResetAll();  // the manager goes and takes its buffer with it
    EXPECT_EQ(Attached(*cam), 0u);
}

// Walks the manager through a full cycle: make the window, step the tiles to All_Done, then move
// far away so the old tiles are flagged and dropped. A tile index is the position divided by 512,
// so 5 * 512 + 10 falls in tile 5.
TEST_F(RVTTerrainTest, TheWindowFollowsTheLookedAtTileAndTheBufferDrawsTheVisibleTiles) {
    auto cam = MainCamera();
    engine::LogCapture quiet;
    auto& m = RVTTerrainManager::Instance();
    m.SetMainCamera(cam);
    // Tile (5, 5) at level HIGHT (two tiles a side): columns and rows 3..6 are made, 7 is kept
    // but not made.
    m.UpdateCameraVisualField({5 * 512 + 10, 0, 5 * 512 + 10}, 50);
    // Four columns by four rows, from 5 - 2 to 5 + 1.
    EXPECT_EQ(m.terrains.size(), 16u);
    EXPECT_TRUE(m.terrains.count(RVTTerrainManager::Key(3, 3)));
    EXPECT_FALSE(m.terrains.count(RVTTerrainManager::Key(7, 7)));
    const auto mat = std::make_shared<engine::Material>(nullptr);
    // A tile is drawn once it has a mesh and a material. Without the height map no mesh is built,
    // and the command count below would be 0 instead of 16.
    for (auto& [key, tile] : m.terrains) {
        tile->heightMap = engine::Texture2D::Create(2, 2);
        tile->drawTerrainMat = mat;
    }
    // The same tile and level again: nothing to do.
    m.needUpdateTerrains = false;
    // The x offset 400 and the z offset 3 both stay inside tile 5, and height 60 is still HIGHT,
    // so neither part of the window's key has changed.
    m.UpdateCameraVisualField({5 * 512 + 400, 0, 5 * 512 + 3}, 60);
    EXPECT_FALSE(m.needUpdateTerrains);
    // Put back because it was cleared merely to watch the call above; the tiles still have all
    // their steps ahead of them.
    m.needUpdateTerrains = true;

    m.Update();  // Init -> BaseRT_Drawing, meshes built; every tile visible
    EXPECT_EQ(m.drawTerrainCommandBuffer->commands().size(), 16u);
    m.Update();
    m.Update();  // -> All_Done: no more steps
    EXPECT_FALSE(m.needUpdateTerrains);
    for (const auto& [key, tile] : m.terrains) EXPECT_EQ(tile->terrainState, 8) << key;

    // At the map's corner the window is cut at 0; the old tiles are flagged, then removed.
    m.UpdateCameraVisualField({10, 0, 10}, 50);
    EXPECT_TRUE(m.terrains.count(RVTTerrainManager::Key(0, 0)));
    EXPECT_FALSE(m.destroyList.empty());
    // The tile had reached 8, so with the destroy flag it is 24. It is still in the map at this
    // point; removal waits for the next Update.
    EXPECT_GE(m.terrains.at(RVTTerrainManager::Key(5, 5))->terrainState, 16);
    m.Update();
    EXPECT_TRUE(m.destroyList.empty());
    EXPECT_FALSE(m.terrains.count(RVTTerrainManager::Key(5, 5)));
    EXPECT_EQ(m.terrains.size(), 4u) << "columns and rows 0..1 made, 2 kept";
    // Tiles without a height map have no mesh: drawn nothing, still stepped.
    EXPECT_TRUE(m.drawTerrainCommandBuffer->commands().empty());
}

// The decal camera draws on request, one frame per call, and must leave nothing behind: disabled,
// without target texture, culling mask 0 and no command buffers. Otherwise the next frame of the
// loop would render it again.
TEST_F(RVTTerrainTest, DecalCameraRendersSingleFramesAndStaysOff) {
    auto go = engine::GameObject::Create("DrawTerrainDecal");
    auto cam = go->AddComponent<engine::Camera>();
    auto tool = go->AddComponent<DrawDecalInCamera>();
    engine::FrameLoop::Instance().Step();
    EXPECT_FALSE(cam->enabled()) << "switched off when it starts";

    auto rt = engine::RenderTexture::GetTemporary(64, 64);
    auto mesh = std::make_shared<engine::Mesh>("decal");
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->SetVertices(v);
    const std::int32_t t[] = {0, 2, 1};
    mesh->SetTriangles(t);
    const auto mat = std::make_shared<engine::Material>(nullptr);
    std::vector<engine::Matrix4x4> matrices(3, engine::Matrix4x4::identity());
    // Empties the log so that the draws read below come from this one call.
    engine::RenderLog::Instance().Reset();
    // Three matrices are passed but the count says 2, so two instances are drawn: the count rules,
    // not the vector's size.
    tool->RenderSingleFrame_MeshInstance({30, 5, 40}, rt, mesh, mat, matrices, 2);
    EXPECT_EQ(rt->renderCount(), 1);
    // x and z follow the requested point, while the height is always 600 and the given 5 is
    // ignored.
    EXPECT_EQ(go->transform()->position(), Vector3(30, 600, 40));
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(cam->targetTexture());
    EXPECT_EQ(cam->cullingMask(), 0);
    EXPECT_EQ(cam->commandBufferCount(), 0);
    const auto draws = engine::RenderLog::Instance().current().DrawsFor(cam->GetInstanceID());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->matrices.size(), 2u);

    tool->RenderSingleFrame_OnlyDecalLayer({1, 0, 2}, rt);
    EXPECT_EQ(rt->renderCount(), 2);
    EXPECT_FALSE(cam->enabled());
    // The test took this target from the pool, so the test returns it; the tool merely renders
    // into it.
    engine::RenderTexture::ReleaseTemporary(rt);
}

// A road id is turned into the asset name by writing it as text, so id 7 loads the mesh "7". The
// material does not depend on the id.
TEST_F(RVTTerrainTest, RoadPiecesTakeTheirMeshByIdUnderTheRoadRoot) {
    engine::UIWidgets::RegisterAll();  // the material asset kind
    engine::Mesh roadMesh("7");
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    roadMesh.SetVertices(v);
    AddAsset("7", "mesh", roadMesh.Encode());
    AddAsset("M_W_Road_03", "material", R"({ "shader": "World/Road" })");
    AddAsset("TestObjs", "text", "");
    UsePack();
    auto road = engine::GameObject::Create("Road");
    engine::LogCapture quiet;
    MapRender mr("TestObjs", nullptr, road->transform());
    auto piece = mr.CreateRoad(7, {100, 10, 200});
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->transform()->parent(), road->transform());
    EXPECT_EQ(piece->transform()->position(), Vector3(100, 10, 200));
    ASSERT_TRUE(piece->GetComponent<engine::MeshFilter>()->sharedMesh());
    EXPECT_EQ(piece->GetComponent<engine::MeshFilter>()->sharedMesh()->GetName(), "7");
    const auto renderer = piece->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->GetName(), "M_W_Road_03");
    EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
    EXPECT_TRUE(mr.roads.empty()) << "nothing files road pieces";

    // A missing mesh does not cancel the piece. The object is still made, its MeshFilter stays
    // empty and the id goes into the log.
    auto missing = mr.CreateRoad(8, {});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetComponent<engine::MeshFilter>()->sharedMesh());
    EXPECT_TRUE(quiet.Contains("road mesh 8"));
}

}  // namespace

/*
 * Checks the fog mask, a texture of 256 × 256 cells, each 8 world units wide. The fixture builds
 * the component and runs a frame so that the mask exists. Tests then explore around a position or
 * paint a list of cells, and compare pixels, upload counts and CheckNoInFog. Explored cells are
 * remembered apart from the pixel values, which is why a painted cell is still in fog and a reset
 * keeps the explored ones.
 */
#include <limits>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "tests/world/WorldFixture.h"
#include "world/render/FogOfWar.h"

namespace {

using world::FogOfWar;

class FogOfWarTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The material has to be added before UsePack, and the mesh filter and renderer before the
        // fog component, which refers to both. The single frame lets the component start and
        // create its mask.
        AddAsset("FogOfWarMat", "material", R"({ "shader": "World/FogOfWar" })");
        UsePack();
        root = engine::GameObject::Create("Environment");
        root->AddComponent<engine::MeshFilter>();
        root->AddComponent<engine::MeshRenderer>();
        fog = root->AddComponent<FogOfWar>();
        engine::FrameLoop::Instance().StepFrames(1);
        ASSERT_TRUE(fog->fogMaskTex);
    }
    int Pixel(int x, int z) const {
        // Cells are stored row by row, one value each: cell (7, 5) is at 5 × 256 + 7 = 1287.
        return static_cast<int>(fog->fogMaskTex->GetRawTextureData()[static_cast<std::size_t>(z * 256 + x)]);
    }
    std::shared_ptr<engine::GameObject> root;
    std::shared_ptr<FogOfWar> fog;
};

TEST_F(FogOfWarTest, StartBuildsTheSquareAndMaterial) {
    EXPECT_EQ(fog->mf->sharedMesh()->vertices().size(), 4u);
    EXPECT_EQ(fog->mf->sharedMesh()->triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    ASSERT_TRUE(fog->mat);
    EXPECT_EQ(fog->mat->mainTexture(), fog->fogMaskTex);
    EXPECT_EQ(fog->mr->shadowCastingMode(), engine::ShadowCastingMode::Off);
    EXPECT_FALSE(fog->mr->receiveShadows());
    // Start uploads once; the upload counts in the tests below go on from this 1.
    EXPECT_EQ(fog->fogMaskTex->uploadCount(), 1);
}

TEST_F(FogOfWarTest, CellRounding) {
    struct Case {
        float v;
        int cell;
    };
    // 7.5 gives cell 1, where a plain truncating division by 8 would give 0. The results aren't
    // clamped either: -9 gives -1 and 2047.9 gives 256, both outside the grid's 0..255, so the
    // range check is left to the caller.
    for (const Case c : {Case{15.5f, 2}, Case{16.5f, 2}, Case{7.5f, 1}, Case{0.0f, 0}, Case{-9.0f, -1},
                         Case{2047.9f, 256}}) {
        std::int32_t cell = 99;
        ASSERT_TRUE(FogOfWar::CellOf(c.v, cell)) << c.v;
        EXPECT_EQ(cell, c.cell) << c.v;
    }
    std::int32_t cell = 0;
    EXPECT_FALSE(FogOfWar::CellOf(std::numeric_limits<float>::quiet_NaN(), cell));
    // A huge finite value still counts as convertible; NaN is what gets refused. The cell it
    // yields is deliberately not checked.
    EXPECT_TRUE(FogOfWar::CellOf(3.0e30f, cell));
}

TEST_F(FogOfWarTest, ExploringAtTheCornerAndBeyondClampsToTheEdge) {
    fog->ModifyTexture(engine::Vector3(0, 10, 0), 255);
    EXPECT_EQ(fog->fogMaskTex->uploadCount(), 2);
    // Exploring covers the 3 × 3 cells around the position. At cell (0, 0) the indices -1..1 clamp
    // to 0..1, which leaves a square of four pixels.
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z) EXPECT_EQ(Pixel(x, z), x < 2 && z < 2 ? 255 : 0) << x << "," << z;
    fog->ModifyTexture(engine::Vector3(-9, 10, 100), 255);  // columns −2..0 all become 0
    EXPECT_TRUE(fog->CheckNoInFog({0, 0, 100}));
    EXPECT_FALSE(fog->CheckNoInFog({8, 0, 100}));
    EXPECT_FALSE(fog->CheckNoInFog({-9, 0, 100}));  // its own cell lies outside the grid

    engine::LogCapture quiet;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    fog->ModifyTexture(engine::Vector3(nan, 10, 100), 255);
    // The count is still 3, so the NaN position was turned away before anything was written or
    // uploaded.
    EXPECT_EQ(fog->fogMaskTex->uploadCount(), 3);
    EXPECT_FALSE(fog->CheckNoInFog({nan, 0, 0}));
}

TEST_F(FogOfWarTest, PaintedRegionsGoAtResetExploredCellsStay) {
    fog->ModifyTexture(engine::Vector3(800, 10, 800), 0);  // value 0: black, yet explored
    EXPECT_EQ(Pixel(100, 100), 0);
    // Indices run as z × 256 + x. Valid ones are 0..65535, so -1 and 65536 must be skipped without
    // spoiling the rest of the list. The last entry falls on the cell explored above.
    const std::vector<std::int32_t> region{5 * 256 + 7, 5 * 256 + 8, -1, 65536, 100 * 256 + 100};
    fog->ModifyTexture(region, 255);
    EXPECT_EQ(fog->fogMaskTex->uploadCount(), 3);
    EXPECT_EQ(Pixel(7, 5), 255);
    EXPECT_EQ(Pixel(100, 100), 255);
    EXPECT_FALSE(fog->CheckNoInFog({7 * 8, 0, 5 * 8}));  // painted, not explored
    fog->ResetFogTexture();
    EXPECT_EQ(fog->fogMaskTex->uploadCount(), 4);
    EXPECT_EQ(Pixel(7, 5), 0);
    EXPECT_EQ(Pixel(100, 100), 255);
    // This cell was explored with value 0 and was not in the painted list. It reads 255 now, so
    // the reset redraws explored cells from the record and not from their old pixels.
    EXPECT_EQ(Pixel(99, 101), 255);
    EXPECT_TRUE(fog->CheckNoInFog({800, 0, 800}));
}

}  // namespace

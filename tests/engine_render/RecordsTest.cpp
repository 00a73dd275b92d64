// Meshes, textures, sprites, materials and the effect records.
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

using RecordsTest = RenderTest;

// Each refused call leaves the mesh as it was and adds one log entry, so the checks on the stored
// data and the final entry count cover the same calls from two sides.
TEST_F(RecordsTest, MeshKeepsOnlyValidIndicesAndRecalculates) {
    LogCapture capture;
    auto m = Quad();
    m->RecalculateNormals();
    m->RecalculateBounds();
    // The normal follows the index order: for the triangle 0, 2, 1 the edges are (0, 0, 1) and (1,
    // 0, 0), and their cross product is (0, 1, 0). Swapping two indices in Quad would turn it
    // down.
    for (const auto& n : m->normals()) EXPECT_EQ(n, Vector3(0, 1, 0)) << "the quad faces up";
    EXPECT_EQ(m->bounds().center, Vector3(0.5f, 0, 0.5f));
    EXPECT_EQ(m->bounds().size(), Vector3(1, 0, 1));
    const Vector2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->SetUVs(uv);
    m->RecalculateTangents();
    ASSERT_EQ(m->tangents().size(), 4u);
    // The tangent follows the direction in which u grows, here +x. The expected w is taken from
    // the result itself, so the handedness sign is left open.
    EXPECT_EQ(m->tangents()[0], Vector4(1, 0, 0, m->tangents()[0].w));

    const std::int32_t beyond[] = {0, 1, 4};
    const std::int32_t ragged[] = {0, 1};
    // Three different reasons to refuse: index 4 with four vertices (0 to 3), a list whose length
    // is not a multiple of three, and sub-mesh 3 of a mesh that has one.
    m->SetTriangles(beyond);
    m->SetTriangles(ragged);
    m->SetTriangles(beyond, 3);
    EXPECT_EQ(m->triangles().size(), 6u) << "refused lists change nothing";
    const Vector3 two[] = {{0, 0, 0}, {1, 0, 0}};
    // This call is accepted and logs nothing. With vertices 0 and 1 left, both triangles (0, 2, 1
    // and 2, 3, 1) name a dropped vertex, so the list ends up empty.
    m->SetVertices(two);
    EXPECT_TRUE(m->triangles().empty()) << "triangles naming dropped vertices go";
    const Vector3 bad[] = {{std::numeric_limits<float>::quiet_NaN(), 0, 0}};
    m->SetVertices(bad);
    EXPECT_EQ(m->vertices().size(), 2u);
    // Three refused triangle lists and the NaN vertex make four entries.
    EXPECT_EQ(capture.Entries().size(), 4u);
}

TEST_F(RecordsTest, TexturesReadAndWritePixelsAndCountUploads) {
    LogCapture capture;
    auto fog = Texture2D::Create(256, 256, TextureFormat::R8);
    ASSERT_TRUE(fog);
    std::vector<Color> all(256 * 256, Color(0, 0, 0, 1));
    // Pixels are stored row by row, so (x, y) sits at x + width * y; (3, 2) is element 515.
    all[3 + 256 * 2] = Color(1, 0.5f, 0.5f, 1);
    fog->SetPixels(all);
    fog->Apply();
    // An R8 texture keeps one channel: green and blue read back as 0 although 0.5 was written, and
    // alpha reads as 1.
    EXPECT_EQ(fog->GetPixel(3, 2), Color(1, 0, 0, 1)) << "red only";
    EXPECT_EQ(fog->GetPixel(-5, 900), fog->GetPixel(0, 255)) << "clamped";
    fog->SetPixel(256, 0, Color::white());  // outside: ignored
    fog->SetPixels(std::vector<Color>(10));  // wrong length: refused
    EXPECT_EQ(fog->GetPixel(3, 2).r, 1.0f);
    // Apply is what counts as an upload; the SetPixels before it and the two calls after it add
    // nothing.
    EXPECT_EQ(fog->uploadCount(), 1);
    EXPECT_FALSE(Texture2D::Create(0, 4));
    EXPECT_FALSE(Texture2D::Create(4, 1 << 20));
    // The wrong length and the two impossible sizes are logged. Reading or writing a pixel outside
    // the texture is silent.
    EXPECT_EQ(capture.Entries().size(), 3u);

    auto rgba = Texture2D::Create(4, 4);
    EXPECT_EQ(rgba->GetPixel(1, 1), Color(0, 0, 0, 1));
    rgba->SetPixel(1, 2, Color(1, 128 / 255.0f, 0.25f, 0.75f));
    const Color c = rgba->GetPixel(1, 2);
    EXPECT_EQ(c.g, 128 / 255.0f);
    // 0.25 * 255 is 63.75, which is rounded to 64 rather than cut to 63. The green value above is
    // already a whole number of 255ths and comes back exactly.
    EXPECT_EQ(c.b, 64 / 255.0f) << "stored as bytes";
}

TEST_F(RecordsTest, ATextureMadeFromASprite) {
    auto atlas = Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y) {
        // Every texel carries its own coordinates in red and green, so a copy taken from the wrong
        // place or with x and y swapped cannot compare equal.
        for (int x = 0; x < 8; ++x) atlas->SetPixel(x, y, Color(x / 255.0f, y / 255.0f, 0, 1));
    }
    auto sprite = Sprite::Create("icon", atlas, Rect(2, 3, 4, 2));
    ASSERT_TRUE(sprite);
    // The rectangle would end at x = 6 + 4 = 10 in a texture 8 wide.
    EXPECT_FALSE(Sprite::Create("outside", atlas, Rect(6, 0, 4, 2)));
    const Rect& r = sprite->rect();
    auto copy = Texture2D::Create(static_cast<int>(r.width), static_cast<int>(r.height));
    copy->SetPixels(atlas->GetPixels(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                     static_cast<int>(r.height)));
    copy->Apply();
    EXPECT_EQ(copy->GetPixel(0, 0), atlas->GetPixel(2, 3));
    // Pixel (3, 1) of the copy is its far corner; adding the sprite's origin (2, 3) gives (5, 4)
    // in the atlas.
    EXPECT_EQ(copy->GetPixel(3, 1), atlas->GetPixel(5, 4));
    // A block that reaches past the edge yields an empty list, unlike GetPixel, which clamps.
    EXPECT_TRUE(atlas->GetPixels(6, 6, 4, 4).empty());
}

TEST_F(RecordsTest, MaterialsCopyTheirPropertiesArraysIncluded) {
    auto mat = Mat();
    auto tex = Texture2D::Create(2, 2);
    mat->SetTexture("_MainTex", tex);
    mat->SetColor(Color::red());
    const Vector4 v[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    mat->SetVectorArray("_Points", v);
    const float f[] = {0.5f, 1.5f};
    mat->SetFloatArray("_Weights", f);
    // The copy is made before the original changes, so the checks below show that colours and
    // arrays are held separately while the texture is the same object in both.
    auto copy = std::make_shared<Material>(*mat);
    mat->SetColor(Color::blue());
    // The span covers the first element alone: the original now holds one vector and the copy must
    // still hold two.
    mat->SetVectorArray("_Points", std::span<const Vector4>(v, 1));
    EXPECT_NE(copy->GetInstanceID(), mat->GetInstanceID());
    EXPECT_EQ(copy->mainTexture(), tex);
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_EQ(copy->GetVectorArray("_Points").size(), 2u);
    EXPECT_EQ(copy->GetFloatArray("_Weights")[1], 1.5f);
    EXPECT_TRUE(copy->GetVectorArray("_None").empty());
    EXPECT_TRUE(copy->HasProperty("_Weights"));
    // The per-instance limit holds for arrays too.
    LogCapture capture;
    mat->SetFloatArray("_Big", std::vector<float>(5000, 1.0f));
    // Longer arrays are cut to the first 1023 elements, not refused.
    EXPECT_EQ(mat->GetFloatArray("_Big").size(), 1023u);
}

// A block is a value whether or not it ever held anything: copies, assignments and moves of
// empty and filled blocks leave each side with exactly its own properties.
TEST_F(RecordsTest, PropertyBlocksAreValuesEmptyOrNot) {
    MaterialPropertyBlock empty, filled;
    filled.SetFloat("_A", 2.0f);
    const Matrix4x4 m[] = {Matrix4x4::identity()};
    filled.SetMatrixArray("_M", m);
    MaterialPropertyBlock copyOfEmpty(empty), copyOfFilled(filled);
    EXPECT_TRUE(copyOfEmpty.empty());
    EXPECT_EQ(copyOfFilled.GetFloat("_A"), 2.0f);
    filled.SetFloat("_A", 3.0f);
    EXPECT_EQ(copyOfFilled.GetFloat("_A"), 2.0f) << "copies do not share";
    // Assigning an empty block must drop what the target held, arrays included, and not merge the
    // two.
    copyOfFilled = empty;
    EXPECT_TRUE(copyOfFilled.empty());
    EXPECT_FALSE(copyOfFilled.Has("_A"));
    EXPECT_TRUE(copyOfFilled.GetMatrixArray("_M").empty());
    // The same block is filled again after having been emptied, and it picks up the 3.0 set since
    // the first copy.
    copyOfFilled = filled;
    EXPECT_EQ(copyOfFilled.GetFloat("_A"), 3.0f);
    MaterialPropertyBlock moved(std::move(copyOfFilled));
    EXPECT_EQ(moved.GetMatrixArray("_M").size(), 1u);
    EXPECT_TRUE(copyOfFilled.empty());  // NOLINT(bugprone-use-after-move): moved-from reads empty
    // Missing names do not fail: a float reads 0, a texture null and a colour clear, here even on
    // a block that has been moved from.
    EXPECT_EQ(copyOfFilled.GetFloat("_A"), 0.0f);
    EXPECT_EQ(copyOfFilled.GetTexture("_T"), nullptr);
    moved.Clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(empty.GetColor("_C"), Color::clear());
}

TEST_F(RecordsTest, RenderersShareOrOwnTheirMeshAndMaterial) {
    auto mesh = Quad();
    auto mat = Mat();
    auto go = GameObject::Create("fog");
    auto filter = go->AddComponent<MeshFilter>();
    auto renderer = go->AddComponent<MeshRenderer>();
    filter->SetSharedMesh(mesh);
    renderer->SetSharedMaterial(mat);
    EXPECT_EQ(filter->sharedMesh(), mesh);
    // The first call to material() gives this renderer a copy of its own, and later calls return
    // that same copy. Code that must not split the shared material has to use the shared
    // accessors.
    auto own = renderer->material();
    EXPECT_NE(own, mat);
    EXPECT_EQ(renderer->material(), own) << "copied once";
    EXPECT_NE(filter->mesh(), mesh);
}

TEST_F(RecordsTest, EffectsAreRecordedAndReadGoneOnceDestroyed) {
    auto troop = GameObject::Create("troop");
    auto model = GameObject::Create("model");
    model->transform()->SetParent(troop->transform());
    auto animator = model->AddComponent<Animator>();
    // The length of 2 seconds given to each state is the divisor in the normalized time checked
    // below.
    for (const char* s : {"idle", "move", "fight", "dead"}) animator->AddState(s, 2.0f);
    auto fx = GameObject::Create("fx");
    auto root = fx->AddComponent<ParticleSystem>();
    auto child = GameObject::Create("spark");
    child->transform()->SetParent(fx->transform());
    auto spark = child->AddComponent<ParticleSystem>();
    auto chest = GameObject::Create("chest")->AddComponent<Animation>();
    chest->AddClip("open", 0.5f);
    auto lineGo = GameObject::Create("line");
    auto line = lineGo->AddComponent<LineRenderer>();
    const Vector3 pts[] = {{0, 0, 0}, {1, 0, 0}};
    line->SetPositions(pts);
    auto light = GameObject::Create("Directional Light")->AddComponent<Light>();

    LogCapture capture;
    animator->SetSpeed(0.5f);
    animator->Play("move");
    animator->Play("swim");  // unknown: not played
    spark->SetStartColor(Color::red());
    // Playing the parent system starts the one on its child object as well; spark is never played
    // directly.
    root->Play();
    chest->GetState("open")->speed = 1.0f;
    EXPECT_TRUE(chest->Play("open"));
    EXPECT_FALSE(chest->Play("close"));
    light->SetColor(Color(0.3f, 0.3f, 1, 1));
    light->SetIntensity(5);
    light->SetIntensity(-1);
    EXPECT_EQ(light->intensity(), 5.0f);
    Step();
    // Three calls above are refused (the state \"swim\", the clip \"close\" and the negative
    // intensity) but two entries appear, so a refusal does not always log.
    EXPECT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(animator->currentState(), "move");
    // One step lasts 1/60 s; at half speed over a 2 s state that is 1/60 * 0.5 / 2, about 0.0042
    // of the state.
    EXPECT_NEAR(animator->normalizedTime(), 1.0f / 60 * 0.5f / 2.0f, 1e-6f);
    EXPECT_TRUE(spark->isPlaying()) << "children play too";

    const std::vector<EffectRecord> effects = Frame().effects;  // a copy: later frames replace it
    ASSERT_EQ(effects.size(), 5u);  // animator, two particle systems, the clip, the line
    EXPECT_EQ(effects[0].kind, EffectKind::AnimatorPlay);
    EXPECT_EQ(effects[0].name, "move");
    EXPECT_EQ(effects[0].speed, 0.5f);
    // Index 2 is the child, the system that was coloured red, so the parent's record comes before
    // it at index 1. The light adds no record at all.
    EXPECT_EQ(effects[2].color, Color::red());
    EXPECT_EQ(effects[3].kind, EffectKind::AnimationPlay);
    EXPECT_EQ(effects[4].kind, EffectKind::Line);
    EXPECT_EQ(effects[4].positions.size(), 2u);

    // 40 steps are about 0.67 s, longer than the 0.5 s clip at speed 1.
    FrameLoop::Instance().StepFrames(40);
    EXPECT_FALSE(chest->isPlaying()) << "a clip plays once";

    // The animator sits on the child \"model\", so destroying the parent must reach it. The
    // record's source reads as gone at once, without a further step, even through the copied list.
    EngineObject::Destroy(troop);
    EXPECT_FALSE(effects[0].source.IsAlive()) << "the animator went with its object";
    EXPECT_TRUE(effects[1].source.IsAlive());
    EngineObject::Destroy(lineGo);
    // The last frame still describes the line until another step records a new one.
    Step();
    for (const auto& e : Frame().effects) EXPECT_NE(e.kind, EffectKind::Line);
}

}  // namespace

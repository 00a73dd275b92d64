/*
 * Tests a batch group that keeps instance records in a fixed array, divided into slots that areas
 * share, and draws those in view. UpdatePosition sets the view, Fill writes the records of an
 * area, and Drawn runs a frame and reads the drawn indices from the render log. The cull happens
 * in that frame, so the visible flags are current only after Drawn. The last test compares the
 * cull of the whole group with the job for single records.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Shader.h"
#include "tests/world/WorldFixture.h"
#include "world/render/TheWorldBatchGroup.h"

namespace {

using namespace world;
using engine::Vector3;

// Packs the column into the upper 16 bits and the row into the lower: Area(15, 15) = 15 * 65536 +
// 15 = 983055. The row must stay below 65536 or it would run into the column.
std::int32_t Area(int c, int r) { return c * 65536 + r; }

class BatchGroupTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::Screen::SetResolution(200, 100);
        mesh = std::make_shared<engine::Mesh>("quad");
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh->SetVertices(v);
        const std::int32_t t[] = {0, 2, 1};
        mesh->SetTriangles(t);
        mat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
        auto cam = engine::GameObject::Create("Camera");
        cam->transform()->SetPosition({1000, 50, 1000});
        cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        // The resolution is static and outlives the test, so it is set back for those that follow.
        engine::Screen::SetResolution(1920, 1080);
        WorldFixture::TearDown();
    }
    // The group has interval x interval slots of perArea records, by default 3 x 3 x 4 = 36. The
    // result is null if they do not fit the limit of 1023.
    std::unique_ptr<TheWorldBatchGroup> Make(int interval = 3, int perArea = 4) {
        return TheWorldBatchGroup::Create(mesh, mat, false, true, interval, 1023, perArea, nullptr);
    }
    // Places `n` instances of an area along +x from `from`.
    static void Fill(TheWorldBatchGroup& g, std::int32_t area, Vector3 from, int n, float step = 1) {
        // pos starts empty and grows in the loop, while scale and rot have their n entries from
        // the start. With n = 0 all three are empty, which clears the slot of the area.
        std::vector<Vector3> pos, scale(static_cast<std::size_t>(n), Vector3(1, 1, 1));
        std::vector<engine::Quaternion> rot(static_cast<std::size_t>(n), engine::Quaternion::identity());
        for (int i = 0; i < n; ++i) pos.push_back(from + Vector3(step * i, 0, 0));
        g.UpdateBatchInstanceDefs(area, pos, rot, scale, n);
    }
    // Runs one frame, and with it the cull, then returns the indices of the first batch draw, or
    // an empty list if there was none. Tests therefore keep one group drawing at a time.
    static std::vector<std::int32_t> Drawn() {
        engine::FrameLoop::Instance().Step();
        const auto draws = engine::RenderLog::Instance().lastFrame().DrawsOf(engine::DrawSource::Batch);
        return draws.empty() ? std::vector<std::int32_t>{} : draws[0]->instanceIndices;
    }
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> mat;
};

TEST_F(BatchGroupTest, NewGroupDrawsNothing) {
    auto g = Make();
    ASSERT_TRUE(g);
    for (const auto& m : g->renderer()->GetBatchMatrices(g->batchIndex)) ASSERT_EQ(m, engine::Matrix4x4::zero());
    for (const auto& d : g->batchInstanceDefArray) ASSERT_FALSE(d.valid);
    // -1 marks a slot that no area holds; Area never gives it for a column and row of 0 or more.
    EXPECT_EQ(g->areaIds, std::vector<std::int32_t>(9, -1));
    g->UpdatePosition({1000, 10, 1000}, 1);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(BatchGroupTest, VisionLengthAndDiameter) {
    auto g = Make();
    // The length is 64 x zoom but at least 32: zoom 0.25 would give 16 and is raised to 32, while
    // zoom 2 gives 128.
    for (const auto& [zoom, length] : {std::pair{0.0f, 32.0f}, {1.0f, 64.0f}, {0.25f, 32.0f}, {2.0f, 128.0f}}) {
        g->UpdatePosition({0, 0, 0}, zoom);
        EXPECT_EQ(g->VisionLength(), length) << zoom;
    }
    g->Diameter = 10;
    g->UpdatePosition({1000, 10, 1000}, 1);
    Fill(*g, Area(15, 15), {1070, 10, 1000}, 1);  // 70 − 10 < 64
    Fill(*g, Area(16, 15), {1075, 10, 1000}, 1);  // 75 − 10 ≥ 64
    // The first record of an area lies at its slot times the records per area, here 4.
    const auto a = g->AreaSlot(Area(15, 15)) * 4;
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{a}));
    EXPECT_TRUE(g->batchInstanceDefArray[static_cast<std::size_t>(a)].visible);
    EXPECT_FALSE(g->batchInstanceDefArray[static_cast<std::size_t>(g->AreaSlot(Area(16, 15)) * 4)].visible);
}

// A view like the one before draws the same instances without culling again; each input of the
// cull (centre, zoom, diameter, records written either way, the switch) is seen on the next view,
// and so is its undoing.
TEST_F(BatchGroupTest, AnIdleViewRepeatsTheAnswerAndEveryChangeIsCulledAgain) {
    auto g = Make();
    g->Diameter = 10;
    g->UpdatePosition({1000, 10, 1000}, 1);
    Fill(*g, Area(15, 15), {1070, 10, 1000}, 1);  // 70 − 10 < 64
    Fill(*g, Area(16, 15), {1075, 10, 1000}, 1);  // 75 − 10 ≥ 64
    // 15 mod 3 = 0 and 16 mod 3 = 1, so the two areas have different slots and do not replace each
    // other.
    const auto a = g->AreaSlot(Area(15, 15)) * 4, b = g->AreaSlot(Area(16, 15)) * 4;
    // The order of indices from different slots is not part of what is tested.
    auto sorted = [](std::vector<std::int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::int32_t> near{a}, both = sorted({a, b});
    EXPECT_EQ(Drawn(), near);
    EXPECT_EQ(Drawn(), near);
    // Refers to the record in the group's own array. A write through it goes unnoticed until
    // RecordsChanged is called, which is why the last case calls it.
    auto& far = g->batchInstanceDefArray[static_cast<std::size_t>(b)];
    // Each change brings the far record inside. Centre 1005: 70 - 10 = 60 < 64. Zoom 1.1: 65 <
    // 70.4. Diameter 16: 75 - 16 = 59 < 64. A record at 1070: 60 < 64. Each undo puts it back at
    // 65, outside.
    const struct {
        const char* change;
        std::function<void()> apply, undo;
    } cases[] = {
        {"centre", [&] { g->UpdatePosition({1005, 10, 1000}, 1); }, [&] { g->UpdatePosition({1000, 10, 1000}, 1); }},
        {"zoom", [&] { g->UpdatePosition({1000, 10, 1000}, 1.1f); }, [&] { g->UpdatePosition({1000, 10, 1000}, 1); }},
        {"diameter", [&] { g->Diameter = 16; }, [&] { g->Diameter = 10; }},
        {"records", [&] { Fill(*g, Area(16, 15), {1070, 10, 1000}, 1); },
         [&] { Fill(*g, Area(16, 15), {1075, 10, 1000}, 1); }},
        {"records by hand", [&] { far.position.x = 1070, g->RecordsChanged(); },
         [&] { far.position.x = 1075, g->RecordsChanged(); }},
    };
    for (const auto& c : cases) {
        c.apply();
        EXPECT_EQ(sorted(Drawn()), both) << c.change;
        EXPECT_TRUE(far.visible) << c.change;
        // The second frame has no change to react to and must repeat the new answer, not the one
        // from before the change.
        EXPECT_EQ(sorted(Drawn()), both) << c.change;
        c.undo();
        EXPECT_EQ(Drawn(), near) << c.change;
        EXPECT_FALSE(far.visible) << c.change;
    }
    g->Enable(false);
    EXPECT_TRUE(Drawn().empty());
    g->Enable(true);
    EXPECT_EQ(Drawn(), near);
}

TEST_F(BatchGroupTest, SlotsReplaceAndEmpty) {
    auto g = Make();
    g->UpdatePosition({1000, 10, 1000}, 1);
    EXPECT_TRUE(g->NeedUpdateArea(Area(15, 15)));
    Fill(*g, Area(15, 15), {1000, 10, 1000}, 6);  // two beyond the slot's 4 are dropped
    EXPECT_FALSE(g->NeedUpdateArea(Area(15, 15)));
    EXPECT_EQ(Drawn().size(), 4u);
    // Area (18, 15) shares the slot (18 mod 3 = 15 mod 3): it replaces (15, 15).
    Fill(*g, Area(18, 15), {1001, 10, 1001}, 2);
    // The replaced area has lost its records, so it asks to be filled again.
    EXPECT_TRUE(g->NeedUpdateArea(Area(15, 15)));
    EXPECT_EQ(Drawn().size(), 2u);
    // An update with no instances empties the slot and sets its matrices to zero, so no old
    // instance stays on screen.
    Fill(*g, Area(18, 15), {1001, 10, 1001}, 0);
    EXPECT_TRUE(Drawn().empty());
    const auto a = static_cast<std::size_t>(g->AreaSlot(Area(18, 15)) * 4);
    EXPECT_EQ(g->renderer()->GetBatchMatrices(g->batchIndex)[a], engine::Matrix4x4::zero());
}

TEST_F(BatchGroupTest, DisabledGroupCullsNoIndexAndFogHidesUnexplored) {
    auto g = Make();
    g->UpdatePosition({1000, 10, 1000}, 1);
    // Cells are 8 units wide, 1000 / 8 = 125 and 1008 / 8 = 126, so a step of 8 puts the two
    // instances in neighbouring cells.
    Fill(*g, Area(15, 15), {1000, 10, 1000}, 2, 8);  // cells (125, 125) and (126, 125)
    // Sets the field directly, without Enable, so the cull itself has to respect it and clear the
    // visible flags.
    g->enable = false;
    EXPECT_TRUE(Drawn().empty());
    for (const auto& d : g->batchInstanceDefArray) EXPECT_FALSE(d.visible);
    g->Enable(true);
    // 2048 words of 32 bits give one bit for each of 256 x 256 cells.
    std::vector<std::uint32_t> mask(2048, 0);
    // Cell (125, 125) is bit 125 + 125 * 256 = 32125, which is bit 29 of word 1003. Only this cell
    // is explored, so only the first instance is drawn.
    const int b = 125 + 125 * 256;
    mask[static_cast<std::size_t>(b / 32)] |= 1u << (b % 32);
    g->SetFogMask(mask);
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{g->AreaSlot(Area(15, 15)) * 4}));
}

TEST_F(BatchGroupTest, GroupsThatDoNotFitAreNotMade) {
    engine::LogCapture quiet;
    EXPECT_EQ(Make(9, 114), nullptr);  // 9 × 9 × 114 > 1023
    EXPECT_EQ(Make(0, 4), nullptr);
    // A limit above 1023 is cut to 1023, and 3 x 3 x 113 = 1017 records still fit.
    EXPECT_EQ(TheWorldBatchGroup::Create(mesh, mat, false, true, 3, 2000, 113, nullptr)->InstanceCacheLimit, 1023);
    EXPECT_TRUE(Make(9, 8));  // the plant groups: 648 of 1023
}

TEST_F(BatchGroupTest, ParallelCullMatchesSerialAndDestructionWaits) {
    engine::JobSystem::UseParallel(4);
    // 9 x 9 x 12 = 972 records, close to the limit, so the parallel cull has a nearly full array
    // to divide.
    auto g = Make(9, 12);
    g->UpdatePosition({1000, 10, 1000}, 1);
    // The nine columns map to nine different slots, so none replaces another. The instances run
    // from x = 1000 to 1091, across the vision length of 64.
    for (int c = 0; c < 9; ++c) Fill(*g, Area(c, 0), {1000.0f + 10 * c, 10, 1000}, 12, 1);
    const auto drawn = Drawn();
    engine::JobSystem::UseSerial();
    EXPECT_EQ(drawn, Drawn());
    g.reset();  // the renderer goes with it
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(BatchGroupTest, ManagerDestroysItsGroupsWithItself) {
    auto root = engine::GameObject::Create("Env");
    auto manager = root->AddComponent<TheWorldBatchGroupManager>();
    engine::FrameLoop::Instance().Step();
    manager->BatchRenderGroups[1] = Make();
    // The map owns the group; this plain pointer is good only until the manager is destroyed.
    auto* g = manager->BatchRenderGroups[1].get();
    g->UpdatePosition({1000, 10, 1000}, 1);
    Fill(*g, Area(15, 15), {1000, 10, 1000}, 2);
    EXPECT_EQ(Drawn().size(), 2u);
    engine::EngineObject::Destroy(root);
    // No frame runs in between, so the groups must be gone as soon as Destroy returns.
    EXPECT_TRUE(manager->BatchRenderGroups.empty());
    EXPECT_TRUE(Drawn().empty());
}

// The cull of a whole group answers every record as the one-record test does, at the exact edge
// of the vision length (a few steps of float rounding either side, on every axis and diagonals),
// for records that are not valid, not finite, and in the last short batch.
TEST_F(BatchGroupTest, GroupCullMatchesTheOneRecordTestAtTheEdges) {
    // The slots take 3 x 3 x 113 = 1017 records, but the array has all 1023, and the cull goes
    // over the last six as well.
    auto g = Make(3, 113);
    g->Diameter = 10;
    g->UpdatePosition({1000.5f, 10.25f, 999.75f}, 1);
    const Vector3 c = g->cameraPosition;
    // The distance at which a record changes from visible to hidden: 64 + 10 = 74.
    const float edge = g->VisionLength() + g->Diameter;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The fixed seed gives the same angles on each run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    auto& records = g->batchInstanceDefArray;
    ASSERT_EQ(records.size(), 1023u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        float r = edge;
        // i % 9 - 4 runs from -4 to 4: remainder 0 moves four float steps inward, 4 stays exactly
        // on the edge, and 8 moves four steps outward.
        for (int k = 0; k < static_cast<int>(i % 9) - 4; ++k) r = std::nextafter(r, inf);
        for (int k = 0; k < 4 - static_cast<int>(i % 9); ++k) r = std::nextafter(r, 0.0f);
        const float a = i % 4 == 0 ? 0.0f : angle(rng);
        Vector3 p(c.x + r * std::cos(a), c.y + (i % 5 == 0 ? r * 0.25f : 0.0f), c.z + r * std::sin(a));
        // The later lines win where several apply: record 0 matches all three and ends at the
        // centre.
        if (i % 97 == 0) p.x = nan;
        if (i % 89 == 0) p.z = -inf;
        if (i % 83 == 0) p = c;
        records[i].position = p;
        records[i].valid = i % 13 != 0;
        // Starts with mixed flags, so a path that fails to write a flag which the other one writes
        // shows up as a difference. No frame has run for this group yet, so there is no earlier
        // answer to repeat and RecordsChanged is not needed.
        records[i].visible = i % 3 == 0;
    }
    // The copy is taken before the frame runs, so both culls start from the same positions and
    // flags.
    auto expected = records;
    const WorldCullJob one{expected.data(), c, g->VisionLength(), g->Diameter};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(expected.size()); ++i) one.Execute(i);
    int visible = 0;
    for (const auto& d : expected) visible += d.visible ? 1 : 0;
    ASSERT_GT(visible, 100);  // the edge cases fall on both sides
    ASSERT_LT(visible, 900);
    // Called only for the frame it runs; the flags it leaves in records are compared next.
    Drawn();
    for (std::size_t i = 0; i < records.size(); ++i) ASSERT_EQ(records[i].visible, expected[i].visible) << i;
}

}  // namespace

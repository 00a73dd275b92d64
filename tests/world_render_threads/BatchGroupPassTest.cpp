// The world's batch groups culled for one view in one pass: parallel mode draws what serial mode
// draws, and a group destroyed while its view is still being finished neither draws nor crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/render/BatchRendererGroup.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Shader.h"
#include "platform/runtime/StateRegistry.h"
#include "world/render/TheWorldBatchGroup.h"

namespace {

using engine::Vector3;
using world::TheWorldBatchGroup;

// Builds a set of instance groups around one point, renders a frame and compares the batch draws
// that reach the render log. Drawn steps the frame loop and turns each draw's owner id into the
// group's creation index, so results from different runs and job modes can be compared directly.
// groups and ids run in parallel: a destroyed group leaves a null slot while its id stays, so a
// draw it should not have made can still be traced to it. Tests that switch to parallel jobs
// return to serial before they end.
constexpr int kGroups = 24;
// Three by three areas per group, so with 100 instances in each a group holds 900.
constexpr int kInterval = 3;
constexpr int kPerArea = 100;

class BatchGroupPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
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
        // The fixture's members are destroyed after TearDown, so groups a test leaves behind go
        // away only once the registries have been reset.
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1920, 1080);
    }

    // Groups around (1000, 10, 1000), each with its own spread; every third reads a fog mask.
    void MakeGroups(int count = kGroups) {
        std::vector<Vector3> pos(kPerArea), scale(kPerArea, Vector3(1, 1, 1));
        std::vector<engine::Quaternion> rot(kPerArea, engine::Quaternion::identity());
        std::vector<std::uint32_t> fog(2048, 0);
        // 2048 words are 65536 bits. Every other word has half its bits set in runs of four, so a
        // quarter of the mask is set.
        for (std::size_t w = 0; w < fog.size(); w += 2) fog[w] = 0xF0F0F0F0u;
        for (int n = 0; n < count; ++n) {
            // Counted from the groups already there, so a second call goes on with the pattern:
            // after 12 groups it starts at 12.
            const int g = static_cast<int>(groups.size());
            auto group = TheWorldBatchGroup::Create(mesh, mat, false, true, kInterval, 1023, kPerArea, nullptr);
            ASSERT_TRUE(group);
            // The second value cycles through 1, 2, 3 and 4, so neighbouring groups differ in it.
            group->UpdatePosition({1000, 10, 1000}, 1.0f + static_cast<float>(g % 4));
            if (g % 3 == 0) group->SetFogMask(fog);
            for (int a = 0; a < kInterval * kInterval; ++a) {
                for (int i = 0; i < kPerArea; ++i) {
                    // Lies between 0.5 and 10.5 and depends on group, area and instance, so the
                    // groups do not share one layout and swapped results would be noticed. For g =
                    // 1, a = 0, i = 5 it is 12 % 11 + 0.5 = 1.5, which puts x at 1000 + 7.5 - 60 =
                    // 947.5.
                    const float step = 0.5f + static_cast<float>((g * 7 + a * 3 + i) % 11);
                    pos[static_cast<std::size_t>(i)] = Vector3(1000 + step * static_cast<float>(i % 23) - 60,
                                                               10, 1000 + step * static_cast<float>(a) - 20);
                }
                // The area key holds one coordinate above the low 16 bits and the other within
                // them: a = 5 gives 2 x 65536 + 1 = 131073.
                group->UpdateBatchInstanceDefs((a % kInterval) * 65536 + a / kInterval, pos, rot, scale, kPerArea);
            }
            // Taken before the move below, which leaves group empty.
            ids.push_back(group->renderer()->id());
            groups.push_back(std::move(group));
        }
    }

    // One frame's batch draws as (group, visible indices), in draw order.
    std::vector<std::pair<int, std::vector<std::int32_t>>> Drawn() const {
        // Each call renders a new frame, so two calls compare two frames and not the same log
        // twice.
        engine::FrameLoop::Instance().Step();
        std::vector<std::pair<int, std::vector<std::int32_t>>> out;
        for (const auto* d : engine::RenderLog::Instance().lastFrame().DrawsOf(engine::DrawSource::Batch)) {
            // An owner that is not in ids comes out as ids.size(), one past the last group, so it
            // cannot be mistaken for a real one.
            const auto at = std::find(ids.begin(), ids.end(), d->ownerId) - ids.begin();
            out.emplace_back(static_cast<int>(at), d->instanceIndices);
        }
        return out;
    }

    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> mat;
    std::vector<std::unique_ptr<TheWorldBatchGroup>> groups;
    std::vector<std::int64_t> ids;
};

TEST_F(BatchGroupPassTest, ParallelPassDrawsWhatSerialDraws) {
    MakeGroups();
    const auto serial = Drawn();
    // Up to two groups may have nothing to draw; the bound keeps the comparison from passing on
    // empty lists.
    ASSERT_GE(serial.size(), static_cast<std::size_t>(kGroups - 2));
    engine::JobSystem::UseParallel(4);
    // Equality covers the order of the draws and of the visible indices within each, so results
    // gathered in the order the workers finish would fail.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Drawn(), serial) << "frame " << frame;
    // Records changed between frames reach the next pass.
    groups[4]->Enable(false);
    // Taken in parallel mode and then compared with a serial frame of the same state, the reverse
    // of the check above.
    const auto without = Drawn();
    engine::JobSystem::UseSerial();
    EXPECT_EQ(Drawn(), without);
    EXPECT_EQ(std::count_if(without.begin(), without.end(), [](const auto& d) { return d.first == 4; }), 0);
}

// A renderer made before the groups finishes its view first; its job's completion destroys a
// group whose cull already ran in the pass and whose draws are still to be recorded.
TEST_F(BatchGroupPassTest, AGroupDestroyedWhileItsViewIsPending) {
    for (bool parallel : {false, true}) {
        if (parallel) engine::JobSystem::UseParallel(4);
        // Points to the vector and not to a group, since the groups do not exist yet; the
        // completion looks up its victim when it runs and checks the size first.
        std::vector<std::unique_ptr<TheWorldBatchGroup>>* victims = &groups;
        auto first = engine::BatchRendererGroup::Create([victims](engine::BatchRendererGroup&,
                                                                  engine::BatchCullingContext&) {
            // The job does no work; it is there to carry a completion, which keeps the view
            // unfinished until the job is done.
            engine::JobHandle job = engine::JobSystem::Schedule(1, 1, [](std::int32_t, std::int32_t) {});
            job.AddCompletion([victims] {
                if (victims->size() > 7) (*victims)[7].reset();
            });
            return job;
        });
        ASSERT_GE(first->AddBatch(mesh, 0, mat, 0, engine::ShadowCastingMode::Off, true, false,
                                  engine::Bounds({0, 0, 0}, {1, 1, 1}), 1, nullptr, nullptr),
                  0);
        // Has to come after the extra renderer is created, because the order of creation decides
        // whose view is finished first.
        MakeGroups();
        const auto drawn = Drawn();
        // Shows that the completion ran during the frame; without this the checks below could pass
        // with nothing destroyed.
        EXPECT_EQ(groups[7], nullptr);
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.first == 7; }), 0);
        // The serial test's allowance of two, plus the destroyed group: at least 21 of 24.
        EXPECT_GE(drawn.size(), static_cast<std::size_t>(kGroups - 3));
        // The completion runs again and resets a slot that is already null, which does nothing.
        EXPECT_EQ(Drawn().size(), drawn.size()) << "the frame after goes on without it";
        // Both lists are emptied together, so indices start from 0 again for the parallel round.
        groups.clear();
        ids.clear();
        first.reset();
        engine::JobSystem::UseSerial();
    }
}

// Draws are recorded while the pass still runs only up to the first renderer whose view leaves
// work for after the join: here one in the middle, whose completion destroys a group after it
// that the pass has already culled. Parallel mode draws what serial mode draws.
TEST_F(BatchGroupPassTest, AMidPassCompletionDestroysALaterGroup) {
    // The extra renderer sits between groups 0 to 11 and 12 to 23. The victim is 12 + 3 = 15, so
    // it comes after that renderer with other groups between them.
    constexpr int kHalf = kGroups / 2, kVictim = kHalf + 3;
    std::vector<std::vector<std::pair<int, std::vector<std::int32_t>>>> drawnBy;
    for (bool parallel : {false, true}) {
        if (parallel) engine::JobSystem::UseParallel(4);
        MakeGroups(kHalf);
        std::vector<std::unique_ptr<TheWorldBatchGroup>>* victims = &groups;
        auto middle = engine::BatchRendererGroup::Create([victims](engine::BatchRendererGroup&,
                                                                   engine::BatchCullingContext&) {
            engine::JobHandle job = engine::JobSystem::Schedule(1, 1, [](std::int32_t, std::int32_t) {});
            job.AddCompletion([victims] {
                if (victims->size() > static_cast<std::size_t>(kVictim)) (*victims)[kVictim].reset();
            });
            return job;
        });
        ASSERT_GE(middle->AddBatch(mesh, 0, mat, 0, engine::ShadowCastingMode::Off, true, false,
                                   engine::Bounds({0, 0, 0}, {1, 1, 1}), 1, nullptr, nullptr),
                  0);
        MakeGroups(kGroups - kHalf);
        const auto drawn = Drawn();
        EXPECT_EQ(groups[kVictim], nullptr);
        EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.first == kVictim; }), 0);
        // Draws recorded during the pass and those recorded after the join must still come out in
        // creation order.
        EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                                   [](const auto& a, const auto& b) { return a.first < b.first; }));
        drawnBy.push_back(drawn);
        groups.clear();
        ids.clear();
        middle.reset();
        engine::JobSystem::UseSerial();
    }
    // Entry 0 is the serial round and entry 1 the parallel one; both lose the same group, so their
    // draws have to match exactly.
    EXPECT_EQ(drawnBy[0], drawnBy[1]);
    EXPECT_GE(drawnBy[0].size(), static_cast<std::size_t>(kGroups - 3));
}

}  // namespace

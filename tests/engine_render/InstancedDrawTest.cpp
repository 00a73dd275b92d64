// Instanced draws and the batch renderer record exactly what was drawn, with copies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/jobs/ParallelFor.h"
#include "platform/engine/render/BatchRendererGroup.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Rendering.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

using InstancedDrawTest = RenderTest;

// A crowd drawn as the crowd renderer does: 256 at a time, the per-instance vectors copied into
// the property block before each draw, for each sub-mesh.
TEST_F(InstancedDrawTest, ThreeHundredInstancesAreDrawnAs256And44PerSubMesh) {
    auto mesh = Quad(2);
    auto mat0 = Mat("m0"), mat1 = Mat("m1");
    std::vector<Matrix4x4> matrices(256);
    std::vector<Vector4> anim(256);
    // One block and one pair of arrays serve every batch, so the draws must take copies for the
    // checks below to hold.
    MaterialPropertyBlock block;
    int n = 0, body = 0;
    // The block is filled before the draws because each records the values that it has at that
    // moment. Only n goes back to 0: the arrays keep old entries, and in the last batch slots
    // 44..255 still hold bodies 44..255, which the count alone keeps out.
    auto flush = [&] {
        block.SetVectorArray("_AnimPlay", anim);
        Graphics::DrawMeshInstanced(mesh, 0, mat0, matrices, n, &block, ShadowCastingMode::Off, false);
        Graphics::DrawMeshInstanced(mesh, 1, mat1, matrices, n, &block, ShadowCastingMode::Off, false);
        n = 0;
    };
    // body counts all bodies while n is the slot in the current batch: body 255 fills slot 255 and
    // flushes, body 256 goes to slot 0 and body 299 to slot 43.
    for (; body < 300; ++body) {
        matrices[static_cast<std::size_t>(n)] = Matrix4x4::TRS({static_cast<float>(body), 0, 0}, Quaternion::identity(), Vector3::one());
        anim[static_cast<std::size_t>(n)] = Vector4(static_cast<float>(body), 0, 0, 0);
        if (++n == 256) flush();
    }
    // Draws the remainder of 300 - 256 = 44. The test for zero avoids an empty draw when the
    // bodies divide evenly.
    if (n > 0) flush();
    Step();

    const auto draws = Frame().DrawsOf(DrawSource::Instanced);
    ASSERT_EQ(draws.size(), 4u);
    const std::size_t sizes[] = {256, 256, 44, 44};
    for (std::size_t d = 0; d < 4; ++d) {
        EXPECT_EQ(draws[d]->matrices.size(), sizes[d]);
        // Each flush records sub-mesh 0 and then 1, so even records belong to mat0 and odd ones to
        // mat1.
        EXPECT_EQ(draws[d]->subMesh, static_cast<int>(d % 2));
        EXPECT_EQ(draws[d]->material, d % 2 ? mat1 : mat0);
        EXPECT_FALSE(draws[d]->castShadows);
        EXPECT_FALSE(draws[d]->receiveShadows);
        ASSERT_TRUE(draws[d]->hasProperties);
    }
    // Copies: the second batch reused the arrays, the first draw still holds bodies 0..255.
    EXPECT_EQ(draws[0]->matrices[3].GetPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(draws[0]->properties.GetVectorArray("_AnimPlay")[255].x, 255.0f);
    EXPECT_EQ(draws[2]->matrices[43].GetPosition(), Vector3(299, 0, 0));
    EXPECT_EQ(draws[2]->properties.GetVectorArray("_AnimPlay")[0].x, 256.0f);
    // Every body exactly once per sub-mesh.
    std::vector<int> seen(300, 0);
    // A body's x is its number, so it serves as the index here. Sub-mesh 1 repeats the same bodies
    // and is skipped, or each would count twice.
    for (const auto* d : draws) {
        if (d->subMesh != 0) continue;
        for (const auto& m : d->matrices) ++seen[static_cast<std::size_t>(m.GetPosition().x)];
    }
    EXPECT_EQ(seen, std::vector<int>(300, 1));
}

// Of the five calls only two leave a record: the first with 3 - 1 = 2 matrices, the last cut from
// 2000 to 1023.
TEST_F(InstancedDrawTest, ADrawNeverTakesMoreThanItsMatrices) {
    LogCapture capture;
    auto mesh = Quad();
    auto mat = Mat();
    std::vector<Matrix4x4> three(3, Matrix4x4::identity());
    // One element that is not finite is enough to leave out the whole matrix, while its neighbours
    // are still drawn.
    three[1].m[12] = std::numeric_limits<float>::infinity();
    Graphics::DrawMeshInstanced(mesh, 0, mat, three, 10);  // cut to 3, the infinite one left out
    Graphics::DrawMeshInstanced(mesh, 0, mat, three, 0);   // nothing
    Graphics::DrawMeshInstanced(mesh, 1, mat, three, 1);   // no such sub-mesh
    Graphics::DrawMeshInstanced(nullptr, 0, mat, three, 1);
    std::vector<Matrix4x4> many(2000, Matrix4x4::identity());
    Graphics::DrawMeshInstanced(mesh, 0, mat, many, 2000);
    Step();
    const auto draws = Frame().DrawsOf(DrawSource::Instanced);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->matrices.size(), 2u);
    EXPECT_EQ(draws[1]->matrices.size(), 1023u);
    // The log entries are counted exactly, so a call that begins or stops reporting shows up here.
    EXPECT_EQ(capture.Entries().size(), 5u);
}

TEST(MatrixFinite, OnlyInfinitiesAndNaNsAnywhereMakeAMatrixNonFinite) {
    using L = std::numeric_limits<float>;
    const struct {
        float value;
        bool finite;
    } cases[] = {{0.0f, true},        {-0.0f, true},        {L::max(), true},   {L::lowest(), true},
                 {L::denorm_min(), true}, {L::infinity(), false}, {-L::infinity(), false}, {L::quiet_NaN(), false}};
    for (const auto& c : cases) {
        // The first, a middle and the last element, so a test that starts late or stops early is
        // caught. The other elements stay those of the identity.
        for (int at : {0, 7, 15}) {
            Matrix4x4 m = Matrix4x4::identity();
            m.m[static_cast<std::size_t>(at)] = c.value;
            EXPECT_EQ(m.IsFinite(), c.finite) << c.value << " at " << at;
        }
    }
}

TEST_F(InstancedDrawTest, AFrameKeepsAtMostItsCapOfDraws) {
    LogCapture capture;
    auto mesh = Quad();
    auto mat = Mat();
    const Matrix4x4 one = Matrix4x4::identity();
    // Eight draws more than the frame keeps; those beyond the cap are counted in droppedDraws and
    // otherwise lost.
    for (std::size_t i = 0; i < RenderLog::kMaxDrawsPerFrame + 8; ++i) {
        Graphics::DrawMeshInstanced(mesh, 0, mat, std::span<const Matrix4x4>(&one, 1), 1);
    }
    Step();
    EXPECT_EQ(Frame().draws.size(), RenderLog::kMaxDrawsPerFrame);
    EXPECT_EQ(Frame().droppedDraws, 8);
    EXPECT_EQ(capture.Entries().size(), 1u) << "one line per frame";
    // The cap applies to each frame anew: after the Step a draw is recorded again and the dropped
    // count is back at 0.
    Graphics::DrawMeshInstanced(mesh, 0, mat, std::span<const Matrix4x4>(&one, 1), 1);
    Step();
    EXPECT_EQ(Frame().draws.size(), 1u);
    EXPECT_EQ(Frame().droppedDraws, 0);
}

// Records are reused two frames later with their storage: a reused record must carry nothing
// of what it held before (a block with other names, no block at all, fewer matrices).
TEST_F(InstancedDrawTest, AReusedRecordHoldsOnlyItsOwnDraw) {
    auto mesh = Quad();
    auto mat = Mat();
    std::vector<Matrix4x4> matrices(5, Matrix4x4::identity());
    const std::vector<Vector4> wide(8, Vector4(1, 2, 3, 4));
    MaterialPropertyBlock old;
    old.SetVectorArray("_AnimPlay", wide);
    old.SetFloat("_Old", 7);
    // Two frames of two draws each, so the records reused by the third frame have held five
    // matrices and the values of `old`, whichever of the two frames they come from.
    for (int f = 0; f < 2; ++f) {
        Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 5, &old);
        Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 5, &old);
        Step();
    }
    MaterialPropertyBlock fresh;
    const std::vector<Vector4> narrow(2, Vector4(9, 0, 0, 0));
    fresh.SetVectorArray("_AnimPlay", narrow);
    Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 2, &fresh);  // fewer names, shorter array
    Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 1);          // no block
    Step();
    const auto& draws = Frame().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].matrices.size(), 2u);
    // Compares the whole array, length included: eight values shrunk to two, with no tail of the
    // old ones.
    EXPECT_EQ(draws[0].properties.GetVectorArray("_AnimPlay"), narrow);
    EXPECT_FALSE(draws[0].properties.Has("_Old"));
    EXPECT_EQ(draws[1].matrices.size(), 1u);
    EXPECT_FALSE(draws[1].hasProperties);
    // Without a block it is not enough to turn hasProperties off; the values left from the earlier
    // draw have to go too.
    EXPECT_TRUE(draws[1].properties.empty());
    // Same names again: values replaced in place.
    old.SetFloat("_Old", 8);
    Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 5, &old);
    Step();
    // With records reused two frames later, this second draw is the one that lands where `fresh`
    // was recorded, and the checks below read it.
    Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 5, &old);
    Step();
    EXPECT_EQ(Frame().draws[0].properties.GetFloat("_Old"), 8.0f);
    EXPECT_EQ(Frame().draws[0].properties.GetVectorArray("_AnimPlay"), wide);
}

// Draws one after another with the same block share one set of its values; any change between
// them, or a write to the block after them, leaves every record with what it was drawn with,
// also in records reused frame after frame.
TEST_F(InstancedDrawTest, DrawsOfOneBlockShareItsValuesAndKeepThem) {
    auto mesh = Quad(2);
    auto mat = Mat();
    std::vector<Matrix4x4> matrices(4, Matrix4x4::identity());
    MaterialPropertyBlock block, other;
    other.SetFloat("_Other", 3);
    struct Case {
        const char* name;
        int change;  // 0: none; 1: the block changed between the draws; 2: another block between
        bool shared;
    };
    const Case cases[] = {{"same block", 0, true}, {"changed between", 1, false}, {"another between", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third frame reuses the records of the first, so the checks cover both fresh and
        // reused ones.
        for (int frame = 0; frame < 3; ++frame) {
            // Gives 0, 10 and 20, a different value in each frame, so one left over from an
            // earlier frame cannot pass as the current one.
            const float v = static_cast<float>(10 * frame);
            block.SetVectorArray("_AnimPlay", std::vector<Vector4>(4, Vector4(v, 0, 0, 0)));
            Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 4, &block);
            // Comes after the first draw, which must keep v while the second gets v + 1: in frame
            // 1 that is 10 and 11.
            if (c.change == 1) block.SetVectorArray("_AnimPlay", std::vector<Vector4>(4, Vector4(v + 1, 0, 0, 0)));
            if (c.change == 2) Graphics::DrawMeshInstanced(mesh, 0, mat, matrices, 4, &other);
            Graphics::DrawMeshInstanced(mesh, 1, mat, matrices, 4, &block);
            Step();
            // Written after the frame: the records keep what they drew.
            block.SetVectorArray("_AnimPlay", std::vector<Vector4>(4, Vector4(-1, 0, 0, 0)));
            const auto& draws = Frame().draws;
            ASSERT_EQ(draws.size(), c.change == 2 ? 3u : 2u);
            // Front and back are the two draws of `block` in every case; with another block
            // between them, its draw is the middle record.
            const auto& first = draws.front().properties;
            const auto& last = draws.back().properties;
            EXPECT_EQ(first.GetVectorArray("_AnimPlay")[0].x, v);
            EXPECT_EQ(last.GetVectorArray("_AnimPlay")[0].x, c.change == 1 ? v + 1 : v);
            // The values alone would not show sharing. In the third case both records hold equal
            // values, yet in separate sets.
            EXPECT_EQ(last.SharesValuesWith(first), c.shared);
            if (c.change == 2) {
                EXPECT_EQ(draws[1].properties.GetFloat("_Other"), 3.0f);
            }
        }
        // Two empty frames between the cases, as many as it takes for a record to be used again.
        Step();
        Step();
    }
}

// A culling callback as the world's batch groups write it: a per-instance distance test as a
// job, then the visible indices in index order.
struct DistanceCull {
    // The job holds bare pointers into the vectors of a Group. Those must neither be resized nor
    // destroyed until the job has completed.
    const Vector3* positions;
    const bool* valid;
    bool* visible;
    Vector3 centre;
    float vision;
    // Writes only its own element, so the indices can run in any order and on several threads
    // without a lock. The comparison is strict: with a vision of 64, an instance exactly 64 away
    // is not visible.
    void Execute(std::int32_t i) { visible[i] = valid[i] && vision > Vector3::Distance(centre, positions[i]); }
};

// The data behind one batch, with Cull as its culling callback. The arrays have room for 1023
// instances, the largest batch there is, so they never grow while a job points into them.
struct Group {
    std::vector<Vector3> positions = std::vector<Vector3>(1023);
    // Bytes instead of vector<bool>, which may pack its elements into bits: it offers no pointer
    // to pass to the job, and neighbouring elements could not be written from different threads.
    std::vector<char> valid = std::vector<char>(1023, 0);
    std::vector<char> visible = std::vector<char>(1023, 0);
    Vector3 centre;
    float vision = 64.0f;
    int calls = 0;
    // The handle of the latest job. The next one is scheduled to depend on it, because the jobs of
    // all views write the same `visible` array.
    JobHandle last;
    // Lets a test act between the scheduling of the job and its completion, inside the callback,
    // for example to destroy something at that moment.
    std::function<void(JobHandle&)> onJob;

    // Called once for each view. It tests all instances in a job, waits for it and packs the
    // indices of the visible ones together. It reads batchVisibility[0] only, so it suits
    // renderers with a single batch.
    JobHandle Cull(BatchRendererGroup&, BatchCullingContext& ctx) {
        ++calls;
        const int count = ctx.batchVisibility[0].instancesCount;
        DistanceCull job{positions.data(), reinterpret_cast<const bool*>(valid.data()),
                         reinterpret_cast<bool*>(visible.data()), centre, vision};
        last = ScheduleParallelFor(job, count, 32, last);
        if (onJob) onJob(last);
        // The loop below reads what the job writes, so it must be finished first.
        last.Complete();
        int n = 0;
        // Walking upward keeps the indices in ascending order without sorting: if 3 and 7 are
        // visible, they go to offset + 0 and offset + 1, and the count becomes 2.
        for (int i = 0; i < count; ++i) {
            if (visible[static_cast<std::size_t>(i)]) ctx.visibleIndices[static_cast<std::size_t>(ctx.batchVisibility[0].offset + n++)] = i;
        }
        ctx.batchVisibility[0].visibleCount = n;
        return last;
    }
};

class BatchTest : public RenderTest {
protected:
    // The callback keeps a reference to g, so the Group must stay at its address for as long as
    // the renderer culls. Each call overwrites `batch`; a test that needs an earlier id has to
    // save it.
    std::shared_ptr<BatchRendererGroup> MakeGroup(Group& g, int count = 1023,
                                                  const std::shared_ptr<GameObject>& owner = nullptr) {
        auto brg = BatchRendererGroup::Create([&g](BatchRendererGroup& r, BatchCullingContext& c) { return g.Cull(r, c); });
        batch = brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::On, true, false,
                              Bounds({1024, 0, 1024}, {2048, 32, 2048}), count, nullptr, owner);
        return brg;
    }
    // An instance is drawn only with all three in place: the position for the distance test, the
    // valid mark, and the matrix that the draw records. The span is fetched anew on each call,
    // which also tells the renderer that matrices may have changed. It writes to the id in
    // `batch`, whichever renderer is passed.
    void Place(Group& g, BatchRendererGroup& brg, int i, const Vector3& p) {
        g.positions[static_cast<std::size_t>(i)] = p;
        g.valid[static_cast<std::size_t>(i)] = 1;
        brg.GetBatchMatrices(batch)[static_cast<std::size_t>(i)] = Matrix4x4::TRS(p, Quaternion::identity(), Vector3::one());
    }

    std::shared_ptr<Mesh> mesh = Quad();
    std::shared_ptr<Material> mat = Mat();
    int batch = -1;
};

TEST_F(BatchTest, DrawsTheVisibleInstancesOfEachViewWithCopiedMatrices) {
    Group g;
    auto brg = MakeGroup(g);
    ASSERT_EQ(batch, 0);
    EXPECT_EQ(brg->GetBatchMatrices(batch).size(), 1023u);
    EXPECT_EQ(brg->GetBatchMatrices(batch)[5], Matrix4x4::zero()) << "a new batch's matrices are zero";
    MakeCamera({0, 50, 0});
    Step();
    EXPECT_TRUE(Frame().DrawsOf(DrawSource::Batch).empty()) << "nothing valid, nothing drawn";

    Place(g, *brg, 7, {10, 0, 0});
    Place(g, *brg, 3, {20, 0, 0});
    // The centre is the origin and the vision 64, so 10 and 20 are in reach and 100 is not.
    Place(g, *brg, 900, {100, 0, 0});  // beyond the vision length
    auto second = MakeCamera({0, 60, 0});
    Step();
    // One call for the first frame with its single camera, then two for the second frame with two
    // cameras.
    EXPECT_EQ(g.calls, 3) << "once per view and frame";
    const auto draws = Frame().DrawsOf(DrawSource::Batch);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1]->cameraId, second->GetInstanceID());
    // Index order, although instance 7 was placed before 3; matrices[0] below therefore belongs to
    // instance 3.
    EXPECT_EQ(draws[0]->instanceIndices, (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(draws[0]->matrices[0].GetPosition(), Vector3(20, 0, 0));
    EXPECT_TRUE(draws[0]->castShadows);
    brg->GetBatchMatrices(batch)[3] = Matrix4x4::zero();
    EXPECT_EQ(draws[0]->matrices[0].GetPosition(), Vector3(20, 0, 0)) << "the record keeps its copy";
}

TEST_F(BatchTest, ACallbackCannotMakeADrawExceedItsBatch) {
    LogCapture capture;
    auto brg = BatchRendererGroup::Create([](BatchRendererGroup&, BatchCullingContext& ctx) {
        auto& v = ctx.batchVisibility[0];
        ctx.visibleIndices[static_cast<std::size_t>(v.offset)] = 1;
        ctx.visibleIndices[static_cast<std::size_t>(v.offset + 1)] = 5000;  // outside the batch
        ctx.visibleIndices[static_cast<std::size_t>(v.offset + 2)] = -3;
        v.visibleCount = 1 << 20;  // cut to the batch's 4 instances
        v.offset = 2;              // ignored: the renderer's own offsets hold
        return JobHandle();
    });
    const int b = brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, Bounds({0, 0, 0}, {1, 1, 1}), 4,
                                nullptr, nullptr);
    for (auto& m : brg->GetBatchMatrices(b)) m = Matrix4x4::identity();
    MakeCamera({0, 0, -10});
    Step();
    const auto draws = Frame().DrawsOf(DrawSource::Batch);
    ASSERT_EQ(draws.size(), 1u);
    // After the cut, four slots are read: 1, 5000, -3 and one that the callback did not write. The
    // two outside 0..3 are dropped and the last reads 0.
    EXPECT_EQ(draws[0]->instanceIndices, (std::vector<std::int32_t>{1, 0})) << "index 1, then zeros (index 0)";
    EXPECT_TRUE(capture.Contains("left out"));
}

// A batch whose visible indices are all invalid makes no record, in fresh and in reused frames.
TEST_F(BatchTest, ABatchWithNothingValidLeavesNoRecord) {
    LogCapture capture;
    auto brg = BatchRendererGroup::Create([](BatchRendererGroup&, BatchCullingContext& ctx) {
        for (int b = 0; b < 2; ++b) {
            auto& v = ctx.batchVisibility[static_cast<std::size_t>(b)];
            // Index 99 is outside batch 0 with its two instances, while batch 1 names its valid
            // instance 0. So exactly one of the two may leave a record.
            ctx.visibleIndices[static_cast<std::size_t>(v.offset)] = b == 0 ? 99 : 0;
            v.visibleCount = 1;
        }
        return JobHandle();
    });
    for (int b = 0; b < 2; ++b) {
        const int id = brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, Bounds({0, 0, 0}, {1, 1, 1}), 2,
                                     nullptr, nullptr);
        for (auto& m : brg->GetBatchMatrices(id)) m = Matrix4x4::identity();
    }
    MakeCamera({0, 0, -10});
    // Three frames, because records come back into use two frames later: the third would show a
    // leftover from the first.
    for (int f = 0; f < 3; ++f) {
        Step();
        ASSERT_EQ(Frame().draws.size(), 1u) << "frame " << f;
        EXPECT_EQ(Frame().draws[0].batchIndex, 1);
        EXPECT_EQ(Frame().draws[0].instanceIndices, (std::vector<std::int32_t>{0}));
    }
}

TEST_F(BatchTest, RefusesBatchesBeyondTheLimits) {
    LogCapture capture;
    Group g;
    auto brg = BatchRendererGroup::Create([&g](BatchRendererGroup& r, BatchCullingContext& c) { return g.Cull(r, c); });
    const Bounds ok({0, 0, 0}, {1, 1, 1});
    const float inf = std::numeric_limits<float>::infinity();
    // One more than the 1023 that a batch may hold; that number itself is accepted below.
    EXPECT_EQ(brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, ok, 1024, nullptr, nullptr), -1);
    EXPECT_EQ(brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, ok, -1, nullptr, nullptr), -1);
    EXPECT_EQ(brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, Bounds({inf, 0, 0}, {1, 1, 1}), 4, nullptr, nullptr), -1);
    EXPECT_EQ(brg->AddBatch(nullptr, 0, mat, 0, ShadowCastingMode::Off, true, false, ok, 4, nullptr, nullptr), -1);
    // The refused calls used up no id, so the first accepted batch still gets 0.
    EXPECT_EQ(brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, ok, 1023, nullptr, nullptr), 0);
    // One entry for each of the four refusals, and none for the accepted batch.
    EXPECT_EQ(capture.Entries().size(), 4u);
    EXPECT_TRUE(brg->GetBatchMatrices(7).empty());
    brg->RemoveBatch(0);
    EXPECT_TRUE(brg->GetBatchMatrices(0).empty());
    EXPECT_EQ(brg->GetNumBatches(), 0);
    brg->Dispose();
    // The very arguments accepted before, in a smaller count, are refused once the renderer is
    // disposed.
    EXPECT_EQ(brg->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, ok, 1, nullptr, nullptr), -1);
}

TEST_F(BatchTest, DestroyingTheOwnerRemovesItsBatchAtOnce) {
    Group g;
    auto owner = GameObject::Create("boot");
    auto brg = MakeGroup(g, 16, owner);
    Place(g, *brg, 0, {1, 0, 0});
    MakeCamera({0, 0, -5});
    Step();
    EXPECT_EQ(Frame().DrawsOf(DrawSource::Batch).size(), 1u);
    EngineObject::Destroy(owner);
    // Checked without a Step in between: the batch goes with its owner during Destroy, not at the
    // end of the frame.
    EXPECT_FALSE(brg->HasBatch(batch));
    EXPECT_TRUE(brg->GetBatchMatrices(batch).empty()) << "reads as gone at once";
    Step();
    EXPECT_TRUE(Frame().DrawsOf(DrawSource::Batch).empty());
}

// A callback that says its matrices are unchanged gets the very draws of one that does not, frame
// after frame, whatever changed in between: the renderer takes a run from its last view only when
// that view was of the same camera, with the same indices, and no span was handed out since.
TEST_F(BatchTest, AViewThatTakesTheLastViewsMatricesDrawsWhatReadingTheBatchDraws) {
    // Two renderers get identical data. `plain` makes no claim, so its draws are the measure for
    // those of `claims`, which says in every view that its matrices are unchanged.
    Group plain, claims;
    auto reads = MakeGroup(plain, 64);
    auto takes = BatchRendererGroup::Create([&claims](BatchRendererGroup& r, BatchCullingContext& c) {
        c.matricesUnchanged = true;
        return claims.Cull(r, c);
    });
    const int second = takes->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::On, true, false,
                                       Bounds({1024, 0, 1024}, {2048, 32, 2048}), 64, nullptr, nullptr);
    // Place uses the one `batch` id for both renderers, so their ids have to agree.
    ASSERT_EQ(second, batch);
    const auto both = [&](int i, const Vector3& p) {
        Place(plain, *reads, i, p);
        Place(claims, *takes, i, p);
    };
    // Spreads the instances across the edge of the vision: 20 at (60, 0, 20) is 63.2 away and
    // seen, 21 at (63, 0, 21) is 66.4 away and not.
    for (int i = 0; i < 40; ++i) both(i, {static_cast<float>(i * 3 % 97), 0, static_cast<float>(i)});
    MakeCamera({0, 50, 0});
    std::shared_ptr<Camera> other;
    // The steps build on each other, so their order matters. An idle frame follows nearly every
    // change, since only then can the matrices of the last view be taken instead of read.
    const struct {
        const char* what;
        std::function<void()> change;
    } frames[] = {
        {"the first view", [] {}},
        {"an idle frame", [] {}},
        {"another idle frame", [] {}},
        {"the view moved", [&] { plain.centre = claims.centre = Vector3(40, 0, 0); }},
        {"idle again", [] {}},
        {"an instance moved", [&] { both(5, {41, 0, 1}); }},
        {"an instance left out (not finite)",
         [&] {
             // The instance stays valid and in reach, so the callback still lists it; it is left
             // out only when its matrix is recorded. Fetching the span here is what makes the
             // renderer read the batch again.
             reads->GetBatchMatrices(batch)[6](0, 3) = std::numeric_limits<float>::quiet_NaN();
             takes->GetBatchMatrices(batch)[6](0, 3) = std::numeric_limits<float>::quiet_NaN();
         }},
        {"idle with one left out", [] {}},
        {"a second camera", [&] { other = MakeCamera({40, 50, 0}); }},
        {"two views idle", [] {}},
        {"the second camera gone", [&] { EngineObject::Destroy(other->gameObject()); }},
        {"one view idle", [] {}},
        {"an instance hidden", [&] { plain.valid[8] = claims.valid[8] = 0; }},
        {"idle without it", [] {}},
        {"the one left out placed again", [&] { both(6, {42, 0, 2}); }},
        {"idle with all", [] {}},
        {"one hidden and another shown: as many shown",
         [&] {
             // Instance 8 returns as 9 goes, so the number shown stays the same. Comparing only
             // the counts with the last view would miss the change and draw 9's matrix for 8.
             plain.valid[8] = claims.valid[8] = 1;
             plain.valid[9] = claims.valid[9] = 0;
         }},
    };
    LogCapture quiet;
    for (const auto& f : frames) {
        f.change();
        Step();
        std::vector<const DrawRecord*> a, b;
        for (const auto* d : Frame().DrawsOf(DrawSource::Batch)) (d->ownerId == reads->id() ? a : b).push_back(d);
        ASSERT_EQ(a.size(), b.size()) << f.what;
        // Two empty lists would agree in everything, so there must be something to compare.
        ASSERT_FALSE(a.empty()) << f.what;
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k]->cameraId, b[k]->cameraId) << f.what;
            EXPECT_EQ(a[k]->instanceIndices, b[k]->instanceIndices) << f.what;
            ASSERT_EQ(a[k]->matrices.size(), b[k]->matrices.size()) << f.what;
            for (std::size_t m = 0; m < a[k]->matrices.size(); ++m)
                EXPECT_EQ(a[k]->matrices[m], b[k]->matrices[m]) << f.what << ", instance " << m;
        }
    }
    // What the claim promises: a write through a span got before the last view is not read.
    const auto kept = takes->GetBatchMatrices(batch);
    // The span was handed out before this view, so the batch is read here once more and the next
    // view can take its matrices from this one. Calling GetBatchMatrices again before the write
    // would undo that.
    Step();
    // Any batch draw will do here, as both renderers show the same indices.
    const int shown = Frame().DrawsOf(DrawSource::Batch)[0]->instanceIndices[0];
    const Matrix4x4 before = kept[static_cast<std::size_t>(shown)];
    kept[static_cast<std::size_t>(shown)] = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), Vector3::one());
    Step();
    for (const auto* d : Frame().DrawsOf(DrawSource::Batch)) {
        if (d->ownerId == takes->id()) {
            EXPECT_EQ(d->matrices[0], before) << "drawn from the last view";
        }
    }
}

// The culling job's completion destroys the batch's owner (and with it the batch), and a second
// group is disposed from inside its own callback: the frame goes on, drawing neither.
TEST_F(BatchTest, DestroyAndDisposeDuringCullingCallbacks) {
    // Small views are culled on the main thread even in parallel mode; with the idle fillers the
    // view is large enough for the workers.
    constexpr int kFillers = static_cast<int>(Rendering::kParallelCullMinimum) / BatchRendererGroup::kMaxInstances;
    for (const auto& [parallel, fillers] : {std::pair{false, 0}, {true, 0}, {true, kFillers}}) {
        SCOPED_TRACE(std::string(parallel ? "parallel" : "serial") + ", " + std::to_string(fillers) + " fillers");
        if (parallel) JobSystem::UseParallel(2);
        // Sized once and never grown, because the callbacks made below refer to its elements. None
        // of these instances is marked valid, so the fillers add to the size of the view but draw
        // nothing.
        std::vector<Group> idle(static_cast<std::size_t>(fillers));
        std::vector<std::shared_ptr<BatchRendererGroup>> idleGroups;
        for (auto& g : idle) idleGroups.push_back(MakeGroup(g, BatchRendererGroup::kMaxInstances));
        Group g1, g2;
        auto owner = GameObject::Create("owner");
        auto brg1 = MakeGroup(g1, 64, owner);
        // Saved here, since making the second group overwrites `batch`.
        const int b1 = batch;
        Place(g1, *brg1, 0, {1, 0, 0});
        g1.onJob = [&owner](JobHandle& h) {
            // The completion holds the owner weakly, so it neither keeps it alive nor fails if it
            // has already gone.
            std::weak_ptr<GameObject> weak = owner;
            h.AddCompletion([weak] {
                if (auto o = weak.lock()) EngineObject::Destroy(o);
            });
        };
        std::shared_ptr<BatchRendererGroup> brg2 = MakeGroup(g2, 64);
        Place(g2, *brg2, 0, {1, 0, 0});
        // Takes the variable itself by reference, so the reset drops the test's own pointer. Cull
        // goes on after this returns and still writes through its context, so the context must
        // outlast the Dispose.
        g2.onJob = [&brg2](JobHandle&) {
            brg2->Dispose();
            brg2.reset();  // the last outside reference goes mid-callback
        };
        MakeCamera({0, 0, -5});
        Step();
        EXPECT_FALSE(brg1->HasBatch(b1));
        EXPECT_EQ(brg2, nullptr);
        EXPECT_TRUE(Frame().DrawsOf(DrawSource::Batch).empty());
        Step();
        EXPECT_EQ(g2.calls, 1) << "a disposed renderer is not called again";
        // All rounds run inside one test, so the engine's state is reset here and the next round
        // does not inherit cameras, groups or worker settings.
        platform::StateRegistry::ResetAll();
    }
}

// Every group of a view is culled in one pass, joined before any completion runs or any draw is
// recorded, and parallel mode records what serial mode does. One group's completion destroys a
// group still waiting to record its draws; one callback removes its own batch (gone once the pass
// is joined) and tries to add one (refused).
TEST_F(BatchTest, OneViewCullsEveryGroupInOnePass) {
    using Drawn = std::vector<std::pair<int, std::vector<std::int32_t>>>;
    // Holds what the serial and then the parallel run drew. Groups are noted by their position,
    // not by their id, so the two runs can be compared.
    std::vector<Drawn> runs;
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(4);
        constexpr int kGroups = 12;
        // Enough instances in the view for the pass to spread over the workers.
        constexpr int kPerGroup = static_cast<int>(Rendering::kParallelCullMinimum) / kGroups + 1;
        // A batch above the limit would be refused by AddBatch, and the groups would then have
        // nothing to cull.
        static_assert(kPerGroup <= BatchRendererGroup::kMaxInstances);
        std::vector<Group> groups(kGroups);
        std::vector<std::shared_ptr<BatchRendererGroup>> brgs;
        std::vector<std::int64_t> ids;
        for (int k = 0; k < kGroups; ++k) {
            brgs.push_back(MakeGroup(groups[static_cast<std::size_t>(k)], kPerGroup));
            ids.push_back(brgs.back()->id());
            // Group 0 places every index below 200, group 1 every second one, group 11 every
            // twelfth. The lists differ, so indices recorded for the wrong group would show.
            for (int i = 0; i < 200; i += 1 + k) {
                Place(groups[static_cast<std::size_t>(k)], *brgs.back(), i,
                      {static_cast<float>(i % 90), 0, static_cast<float>(k)});
            }
        }
        // Stays at -1 if the completion never runs, which the check for kGroups then reports.
        int callsSeenByCompletion = -1;
        groups[2].onJob = [&](JobHandle& h) {
            h.AddCompletion([&] {
                // The second Step culls group 2 again and adds this completion once more; by then
                // group 9 is gone and there is nothing to do.
                if (!brgs[9]) return;
                callsSeenByCompletion = 0;
                // A sum of 12 means that every callback of the pass had run before the first
                // completion did.
                for (const auto& g : groups) callsSeenByCompletion += g.calls;
                brgs[9]->Dispose();
                brgs[9].reset();
            });
        };
        // Starts at 0, which would be a valid batch id, so the -1 checked below can only come from
        // a refused AddBatch.
        int added = 0;
        BatchRendererGroup* own = brgs[5].get();
        groups[5].onJob = [&added, own, this](JobHandle&) {
            own->RemoveBatch(0);
            added = own->AddBatch(mesh, 0, mat, 0, ShadowCastingMode::Off, true, false, Bounds({0, 0, 0}, {1, 1, 1}), 1,
                                  nullptr, nullptr);
        };
        MakeCamera({0, 0, -5});
        LogCapture capture;
        Step();
        EXPECT_EQ(callsSeenByCompletion, kGroups);
        EXPECT_EQ(brgs[9], nullptr);
        EXPECT_EQ(added, -1);
        EXPECT_TRUE(capture.Contains("culling callback"));
        EXPECT_FALSE(brgs[5]->HasBatch(0));
        Drawn drawn;
        for (const auto* d : Frame().DrawsOf(DrawSource::Batch)) {
            // Turns the owner's id into the group's position, which is the same in both runs.
            const auto at = std::find(ids.begin(), ids.end(), d->ownerId) - ids.begin();
            drawn.emplace_back(static_cast<int>(at), d->instanceIndices);
        }
        // 12 - 2 = 10 records, which also requires each remaining group to have at least one
        // visible instance.
        ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kGroups - 2)) << "all but the removed and the destroyed";
        for (const auto& [group, indices] : drawn) {
            EXPECT_NE(group, 5);
            EXPECT_NE(group, 9);
            EXPECT_FALSE(indices.empty());
        }
        Step();
        // The one call is from the first pass: group 9 was culled there before the completion
        // disposed of it, and only its draw was lost.
        EXPECT_EQ(groups[9].calls, 1) << "a destroyed group is not called again";
        runs.push_back(std::move(drawn));
        platform::StateRegistry::ResetAll();
    }
    // Compares the order of the records as well as their contents, so workers finishing in a
    // different order must not change the result.
    EXPECT_EQ(runs[0], runs[1]);
}

// A view of few instances is culled on the main thread in parallel mode too: waking the workers
// would cost more than its cull.
TEST_F(BatchTest, ASmallViewIsCulledOnTheMainThread) {
    JobSystem::UseParallel(4);
    Group g1, g2;
    // The instances of both batches together must stay below Rendering::kParallelCullMinimum, or
    // the view would go to the workers.
    auto brg1 = MakeGroup(g1, 64);
    Place(g1, *brg1, 0, {1, 0, 0});
    auto brg2 = MakeGroup(g2, 64);
    Place(g2, *brg2, 3, {2, 0, 0});
    std::vector<std::thread::id> cullers;
    // Runs inside the callback, so it notes the thread that called Cull, not the threads that
    // carried out pieces of the job.
    g1.onJob = g2.onJob = [&cullers](JobHandle&) { cullers.push_back(std::this_thread::get_id()); };
    MakeCamera({0, 0, -5});
    Step();
    // Two entries, one for each group, and both name the thread that runs the test.
    EXPECT_EQ(cullers, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_EQ(Frame().DrawsOf(DrawSource::Batch).size(), 2u);
}

}  // namespace

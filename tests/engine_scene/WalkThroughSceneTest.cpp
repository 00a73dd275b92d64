// A small scene of every 3-D facility at once: a terrain with its heightfield, blocks with box
// and mesh colliders, a navigation mesh baked from those colliders, a character controller walking
// the path's corners grounded on the terrain, a following camera, an instanced batch culled per
// view and instanced path markers. Each frame's draws are checked exactly, and objects are
// destroyed mid-run (a collider, a batch owner, the walker from its own hit callback).
#include <algorithm>
#include <set>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/jobs/ParallelFor.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/render/BatchRendererGroup.h"
#include "platform/engine/render/Graphics.h"
#include "tests/engine_scene/SceneFixture.h"

namespace scenetest {
namespace {

using namespace engine;

// Walks its controller along path corners at `speed`, pressed to the ground, then on along +x;
// draws a marker at each corner still ahead and keeps its halo instance over itself.
class PathWalker : public Component {
public:
    std::vector<Vector3> corners;
    std::size_t next = 1;
    float speed = 5.0f;
    std::shared_ptr<Mesh> marker;
    std::shared_ptr<Material> markerMat;
    std::shared_ptr<BatchRendererGroup> group;
    int haloBatch = -1;
    int moves = 0;
    int grounded = 0;
    std::vector<Matrix4x4> drawnMarkers;

protected:
    void Update() override {
        auto cc = gameObject()->GetComponent<CharacterController>();
        drawnMarkers.clear();
        for (std::size_t i = next; i < corners.size(); ++i) {
            drawnMarkers.push_back(Matrix4x4::TRS(corners[i], Quaternion::identity(), Vector3::one()));
        }
        Graphics::DrawMeshInstanced(marker, 0, markerMat, drawnMarkers, static_cast<int>(drawnMarkers.size()));

        const Vector3 p = transform()->position();
        const float step = speed * Time::deltaTime();
        Vector3 motion(0, -0.2f, 0);
        if (next < corners.size()) {
            Vector3 d = corners[next] - p;
            d.y = 0;
            const float dist = d.magnitude();
            if (dist <= step) {
                motion += d;
                ++next;
            } else {
                motion += d * (step / dist);
            }
        } else {
            motion += Vector3(step, 0, 0);
        }
        cc->Move(motion);  // the hit callback may destroy this object
        ++moves;
        if (!IsAlive()) return;
        grounded += cc->isGrounded() ? 1 : 0;
        if (auto halo = group->GetBatchMatrices(haloBatch); !halo.empty()) {
            halo[0] = Matrix4x4::TRS(transform()->position(), Quaternion::identity(), Vector3::one());
        }
    }
};

// Keeps the camera behind and above its target, looking at it, while the target lives.
class FollowCamera : public Component {
public:
    std::weak_ptr<Transform> target;

protected:
    void LateUpdate() override {
        auto t = target.lock();
        if (!t || !t->IsAlive()) return;
        transform()->SetPosition(t->position() + Vector3(-12, 7, -3));
        transform()->LookAt(t->position() + Vector3(0, 1, 0));
    }
};

// A frustum test per instance against the view's culling matrix, as a job over the batch.
struct FrustumCull {
    const Vector3* positions;
    char* visible;
    Matrix4x4 clip;
    void Execute(std::int32_t i) {
        const Vector3 p = positions[i];
        const Vector4 c = clip * Vector4(p.x, p.y, p.z, 1.0f);
        visible[i] = c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
    }
};

// The culling callback of the scene's group: each live batch's instance positions tested in a job,
// the visible indices written in index order. It keeps what it wrote per view for the checks.
struct Culler {
    std::vector<std::vector<Vector3>> positions;  // per batch
    std::vector<char> scratch;
    int calls = 0;
    std::vector<std::vector<std::int32_t>> written;  // per batch, last call

    JobHandle Cull(BatchRendererGroup& group, BatchCullingContext& ctx) {
        ++calls;
        written.assign(ctx.batchVisibility.size(), {});
        for (std::size_t b = 0; b < ctx.batchVisibility.size() && b < positions.size(); ++b) {
            auto& vis = ctx.batchVisibility[b];
            if (!group.HasBatch(static_cast<int>(b)) || vis.instancesCount == 0) continue;
            scratch.assign(static_cast<std::size_t>(vis.instancesCount), 0);
            FrustumCull job{positions[b].data(), scratch.data(), ctx.cullingMatrix};
            ScheduleParallelFor(job, vis.instancesCount, 16).Complete();
            int n = 0;
            for (std::int32_t i = 0; i < vis.instancesCount; ++i) {
                if (!scratch[static_cast<std::size_t>(i)]) continue;
                ctx.visibleIndices[static_cast<std::size_t>(vis.offset + n++)] = i;
                written[b].push_back(i);
            }
            vis.visibleCount = n;
        }
        return JobHandle();
    }
};

// Where a point stands for the camera: 1 clearly on screen, 0 clearly off it, -1 too near an edge
// to tell apart from the culling test's rounding.
int OnScreen(const Camera& cam, const Vector3& p) {
    const Vector3 s = cam.WorldToScreenPoint(p);
    const float m = 0.01f;
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    const bool in = s.z > cam.nearClipPlane() + m && s.z < cam.farClipPlane() - m && s.x > m && s.x < w - m &&
                    s.y > m && s.y < h - m;
    const bool out = s.z < cam.nearClipPlane() - m || s.z > cam.farClipPlane() + m || s.x < -m || s.x > w + m ||
                     s.y < -m || s.y > h + m;
    return in ? 1 : (out ? 0 : -1);
}

struct WalkRecord {
    int frames = 0;
    int gateFrame = -1;
    std::vector<std::vector<std::int32_t>> treeIndices;  // per frame
    std::vector<Vector3> walkerAt;                      // per frame while it lives
};

class WalkThroughSceneTest : public SceneTest {
protected:
    // Builds the scene, walks it to the end and checks every frame; `run` gets what the frames drew.
    void Walk(WalkRecord& run) {
        auto terrain = Terrain::CreateTerrainGameObject(Heights());
        auto rock = Block("Rock", 32, 32, Vector3(6, 3, 6));
        auto crate = Block("Crate", 20, 44, Vector3(2, 2, 2), true);
        auto gate = Block("Gate", 59, 34, Vector3(1, 3, 8));

        // The bake: the terrain walkable, the blocks carved out of it.
        std::string fault;
        // Agents wider than the controller: a corridor only as wide as its radius walks the capsule
        // in touch with the rock, and a sweep that starts in touch does not keep the skin.
        NavMeshBuildSettings settings;
        settings.agentRadius = 1.0f;
        auto baked = NavMeshBuilder::Build(NavInputFromColliders(), settings, &fault);
        EXPECT_TRUE(baked.has_value()) << fault;
        if (!baked) return;
        NavMesh::AddNavMeshData(std::make_shared<NavMeshData>("SceneNav", *baked));
        const Vector3 start(8, GroundAt(8, 30), 30), goal(55, GroundAt(55, 34), 34);
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath(start, goal, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_GE(path.corners.size(), 3u) << "the rock stands on the straight line";
        if (path.corners.size() < 2) return;

        // The instanced batches: 64 trees on a grid, owned by the forest; the walker's halo.
        Culler culler;
        auto group = BatchRendererGroup::Create(
            [&culler](BatchRendererGroup& g, BatchCullingContext& c) { return culler.Cull(g, c); });
        auto forest = GameObject::Create("Forest");
        auto treeMat = Mat("tree");
        culler.positions.resize(2);
        const int trees = group->AddBatch(cube, 0, treeMat, 0, ShadowCastingMode::On, true, false,
                                          Bounds(Vector3(32, 10, 32), Vector3(64, 20, 64)), 64, nullptr, forest);
        EXPECT_EQ(trees, 0);
        for (int i = 0; i < 64; ++i) {
            const float x = 4.0f + 8.0f * static_cast<float>(i % 8), z = 4.0f + 8.0f * static_cast<float>(i / 8);
            const Vector3 p(x, GroundAt(x, z), z);
            culler.positions[0].push_back(p);
            group->GetBatchMatrices(trees)[static_cast<std::size_t>(i)] =
                Matrix4x4::TRS(p, Quaternion::identity(), Vector3(1, 3, 1));
        }

        auto walkerGo = GameObject::Create("Walker");
        walkerGo->transform()->SetPosition(path.corners.front());
        auto cc = walkerGo->AddComponent<CharacterController>();
        cc->SetCenter(Vector3(0, 1, 0));
        auto walker = walkerGo->AddComponent<PathWalker>();
        walker->corners = path.corners;
        walker->marker = cube;
        walker->markerMat = Mat("marker");
        walker->group = group;
        walker->haloBatch = group->AddBatch(cube, 0, Mat("halo"), 0, ShadowCastingMode::Off, false, false,
                                            Bounds(Vector3(32, 10, 32), Vector3(64, 20, 64)), 1, nullptr, walkerGo);
        EXPECT_EQ(walker->haloBatch, 1);
        culler.positions[1].assign(1, path.corners.front());

        int rockHits = 0;
        // The walker ends itself when it runs into the gate: its own object, from its own callback.
        cc->SetHitCallback([&](const ControllerColliderHit& hit) {
            const std::string name = hit.collider->gameObject()->GetName();
            if (name == "Rock") ++rockHits;
            if (name == "Gate" && run.gateFrame < 0) {
                run.gateFrame = run.frames;
                EngineObject::Destroy(hit.controller->gameObject());
            }
        });

        auto camGo = GameObject::Create("Camera");
        auto cam = camGo->AddComponent<Camera>();
        cam->SetFieldOfView(50);
        cam->SetClipPlanes(0.3f, 60.0f);
        camGo->AddComponent<FollowCamera>()->target = walkerGo->transform();

        std::weak_ptr<GameObject> walkerWeak = walkerGo;
        // Only the walker component is kept here, to read its counts; its object and controller live
        // in the scene alone.
        walkerGo.reset();
        cc.reset();

        std::set<std::vector<std::int32_t>> distinctViews;
        for (int f = 1; f <= 900 && !(run.gateFrame >= 0 && f > run.gateFrame + 30); ++f) {
            run.frames = f;
            SCOPED_TRACE(f);
            // Mid-run destruction: the crate's collider alone, later the crate, later the forest.
            if (f == 40) {
                const Vector3 top = crate->transform()->position() + Vector3(0, 5, 0);
                RaycastHit before;
                EXPECT_TRUE(Physics::Raycast(Ray(top, Vector3::down()), before));
                EXPECT_EQ(before.collider->gameObject(), crate);
                EngineObject::Destroy(crate->GetComponent<MeshCollider>());
                RaycastHit after;
                EXPECT_TRUE(Physics::Raycast(Ray(top, Vector3::down()), after));
                EXPECT_EQ(after.collider->gameObject(), terrain) << "the ground under the crate, at once";
            }
            if (f == 70) EngineObject::Destroy(crate);
            if (f == 100) {
                EngineObject::Destroy(forest);
                EXPECT_FALSE(group->HasBatch(trees)) << "the batch goes with its owner at once";
                EXPECT_TRUE(group->GetBatchMatrices(trees).empty());
            }
            const int callsBefore = culler.calls;
            Step();

            auto walkerNow = walkerWeak.lock();
            const bool walking = walkerNow && walkerNow->IsAlive();
            const FrameRecord& fr = Frame();
            ASSERT_EQ(fr.cameras.size(), 1u);
            EXPECT_EQ(fr.cameras[0].cameraId, cam->GetInstanceID());
            EXPECT_EQ(fr.cameras[0].position, cam->transform()->position());

            // Renderer draws: one per block still standing, at its placement, in creation order.
            std::vector<std::shared_ptr<GameObject>> blocks{rock};
            if (f < 70) blocks.push_back(crate);
            blocks.push_back(gate);
            const auto rendered = fr.DrawsOf(DrawSource::Renderer);
            ASSERT_EQ(rendered.size(), blocks.size());
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                const auto& t = blocks[i]->transform();
                EXPECT_EQ(rendered[i]->ownerId, blocks[i]->GetComponent<MeshRenderer>()->GetInstanceID());
                EXPECT_EQ(rendered[i]->matrices,
                          std::vector<Matrix4x4>{Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale())});
                EXPECT_EQ(rendered[i]->cameraId, cam->GetInstanceID());
            }

            // Batch draws: exactly what the callback wrote, with copies of those instances' matrices.
            const bool anyBatch = f < 100 || walking;
            EXPECT_EQ(culler.calls, callsBefore + (anyBatch ? 1 : 0)) << "once a view while a batch lives";
            std::vector<std::int32_t> treeDraw;
            bool haloDrawn = false;
            for (const DrawRecord* d : fr.DrawsOf(DrawSource::Batch)) {
                EXPECT_EQ(d->ownerId, group->id());
                EXPECT_EQ(d->cameraId, cam->GetInstanceID());
                ASSERT_TRUE(d->batchIndex == trees || d->batchIndex == 1);
                EXPECT_EQ(d->instanceIndices, culler.written[static_cast<std::size_t>(d->batchIndex)]);
                EXPECT_FALSE(d->instanceIndices.empty());
                if (d->batchIndex == trees) {
                    ASSERT_LT(f, 100) << "a removed batch is never drawn";
                    treeDraw = d->instanceIndices;
                    ASSERT_EQ(d->matrices.size(), d->instanceIndices.size());
                    auto m = group->GetBatchMatrices(trees);
                    for (std::size_t k = 0; k < d->matrices.size(); ++k) {
                        EXPECT_EQ(d->matrices[k], m[static_cast<std::size_t>(d->instanceIndices[k])]);
                    }
                    EXPECT_TRUE(d->castShadows);
                } else {
                    ASSERT_TRUE(walking) << "the halo goes with the walker";
                    haloDrawn = true;
                    ASSERT_EQ(d->matrices.size(), 1u);
                    EXPECT_EQ(d->matrices[0].GetPosition(), walkerNow->transform()->position());
                    EXPECT_FALSE(d->castShadows);
                }
            }
            // The culling matrix and the camera's own projection agree on what is on screen.
            if (f < 100) {
                std::set<std::int32_t> drawn(treeDraw.begin(), treeDraw.end());
                for (int i = 0; i < 64; ++i) {
                    const int seen = OnScreen(*cam, culler.positions[0][static_cast<std::size_t>(i)]);
                    if (seen >= 0) {
                        EXPECT_EQ(drawn.count(i), static_cast<std::size_t>(seen)) << "tree " << i;
                    }
                }
                distinctViews.insert(treeDraw);
            }
            run.treeIndices.push_back(treeDraw);
            if (walking) {
                EXPECT_TRUE(haloDrawn) << "the camera looks at the walker";
                const Vector3 at = walkerNow->transform()->position();
                run.walkerAt.push_back(at);
                // On the ground a skin above it, and never into the rock (faces at 29 and 35).
                EXPECT_NEAR(at.y, GroundAt(at.x, at.z) + 0.08f, 0.1f);
                const float outX = std::max({29.0f - at.x, at.x - 35.0f, 0.0f});
                const float outZ = std::max({29.0f - at.z, at.z - 35.0f, 0.0f});
                EXPECT_GE(std::sqrt(outX * outX + outZ * outZ), 0.5f) << at.x << ", " << at.z;
                // Culling positions of the halo follow the walker for the next frame.
                culler.positions[1][0] = walkerNow->transform()->position();
            }

            // Instanced draws: one marker per corner still ahead, none once the walker is gone.
            const auto markers = fr.DrawsOf(DrawSource::Instanced);
            if (walking || f == run.gateFrame) {
                ASSERT_EQ(markers.size(), walker->drawnMarkers.empty() ? 0u : 1u);
                if (!markers.empty()) {
                    EXPECT_EQ(markers[0]->matrices, walker->drawnMarkers);
                }
            } else {
                EXPECT_TRUE(markers.empty());
            }
        }

        // The walk: grounded on the terrain every move, round the rock along the path, up to the gate.
        const auto& w = walker;
        EXPECT_FALSE(w->IsAlive());
        EXPECT_GE(run.gateFrame, 0) << "the walker reached the gate";
        EXPECT_EQ(w->next, w->corners.size()) << "every corner was reached";
        EXPECT_EQ(w->grounded, w->moves - 1) << "all but the last move, which ended it";
        EXPECT_GE(distinctViews.size(), 5u) << "the visible trees change as the camera moves";
        EXPECT_FALSE(walkerWeak.lock() && walkerWeak.lock()->IsAlive());
        EXPECT_FALSE(group->HasBatch(1));
        EXPECT_EQ(group->GetNumBatches(), 0);
        // Queries never find the walker, the crate or its collider again.
        const Vector3 last = run.walkerAt.empty() ? Vector3() : run.walkerAt.back();
        const auto nearLast = Physics::OverlapSphere(last + Vector3(0, 1, 0), 3.0f);
        EXPECT_FALSE(nearLast.empty()) << "the ground and the gate are still found there";
        for (const auto& c : nearLast) EXPECT_NE(c->gameObject()->GetName(), "Walker");
        for (const auto& c : Physics::OverlapSphere(crate->transform()->position(), 3.0f)) {
            EXPECT_EQ(c->gameObject(), terrain);
        }
        EXPECT_EQ(rockHits, 0) << "the path keeps it clear of the rock";
    }
};

TEST_F(WalkThroughSceneTest, WalksThePathAndDrawsEachFrameExactly) {
    WalkRecord run;
    Walk(run);
    EXPECT_GT(run.gateFrame, 100) << "the forest went while the walker was still on its way";
}

// The culling runs on worker threads: every frame draws the same instances as in serial mode.
TEST_F(WalkThroughSceneTest, ParallelCullingDrawsWhatSerialDraws) {
    WalkRecord serial, parallel;
    Walk(serial);
    platform::StateRegistry::ResetAll();
    JobSystem::UseParallel(4);
    Walk(parallel);
    EXPECT_EQ(parallel.gateFrame, serial.gateFrame);
    EXPECT_EQ(parallel.treeIndices, serial.treeIndices);
    EXPECT_EQ(parallel.walkerAt, serial.walkerAt);
}

}  // namespace
}  // namespace scenetest

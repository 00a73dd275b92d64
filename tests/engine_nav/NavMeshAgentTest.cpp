/*
 * Most of these tests bake or reuse a small floor, register it with NavMesh, put an agent on it
 * and step the frame loop by hand, checking where the object is and what the agent reports. Others
 * put path, sampling, builder and validation calls to work directly, with answers or refusals
 * expected. Meshes go into state shared by the whole process, which the fixture resets around each
 * test. A mesh is added before its agent is made, because the tests expect the agent to stand on
 * it before a frame has run.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "tests/engine_nav/NavFixture.h"

using namespace engine;
using navtest::NavTest;

namespace {

// The footprint of the bare box, without the agent's radius: centre x 20 and width 4 give 18 to
// 22, centre z 15 and depth 30 give 0 to 30. The south side needs no bound, since the floor ends
// there too. Height is ignored.
bool InsideWall(const Vector3& p) { return p.x > 18.0f && p.x < 22.0f && p.z < 30.0f; }

// The position is set before the agent is added, so that the agent looks for the mesh at its
// starting place and not where a new object happens to stand. The object itself is handed back
// only when `out` is given.
std::shared_ptr<NavMeshAgent> MakeAgent(const Vector3& at, std::shared_ptr<GameObject>* out = nullptr) {
    auto go = GameObject::Create("Troop");
    go->transform()->SetPosition(at);
    auto agent = go->AddComponent<NavMeshAgent>();
    if (out) *out = go;
    return agent;
}

}  // namespace

TEST_F(NavTest, AgentWalksRoundTheWallToItsGoal) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    agent->SetSpeed(6.0f);
    agent->SetUpdateRotation(false);
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal(35, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    // Round the wall's end (z 30, widened by the radius) is far longer than the straight 30.
    EXPECT_GT(agent->remainingDistance(), 55.0f);
    // Round the bare corners (18, 30) and (22, 30) the way is about 28.2 + 4 + 28.2 = 60.4, and
    // the agent's radius adds a little more. The two bounds leave room for the bake's grid.
    EXPECT_LT(agent->remainingDistance(), 70.0f);

    float wentNorth = 0.0f;
    int frames = 0;
    float lastRemaining = agent->remainingDistance();
    // The cap is 30 simulated seconds against a walk of about 10, so an agent that never arrives
    // fails the checks below and does not hang the test.
    while (agent->hasPath() && frames < 60 * 30) {
        FrameLoop::Instance().Step(1.0f / 60.0f);
        ++frames;
        const Vector3 p = go->transform()->position();
        // Only the position after each frame is tested. That is enough here: a frame covers at
        // most about 0.1 units, far less than the wall's thickness of 4.
        ASSERT_FALSE(InsideWall(p)) << p.ToString() << " at frame " << frames;
        wentNorth = std::max(wentNorth, p.z);
        // Asked again because the step may have ended the route. The arrival frame can be cut
        // short, so the pace limits do not apply to it.
        if (agent->hasPath()) {
            // Walking at full speed (a little less in a frame that turns a corner), always nearer the goal.
            const float pace = Vector3(agent->velocity().x, 0, agent->velocity().z).magnitude();
            EXPECT_LE(pace, 6.01f) << frames;
            // This holds from the first frame on, so an agent that gathered speed gradually would
            // fail here.
            EXPECT_GT(pace, 4.0f) << frames;
            EXPECT_LT(agent->remainingDistance(), lastRemaining + 1e-3f);
            lastRemaining = agent->remainingDistance();
        }
    }
    EXPECT_GT(wentNorth, 30.0f);
    EXPECT_LT(Vector3::Distance(go->transform()->position(), goal), 0.05f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // About the route's length at 6 units a second.
    EXPECT_NEAR(frames / 60.0f, 62.0f / 6.0f, 1.5f);
    // The arrival frame may still report the movement it made, so rest is checked one frame later.
    FrameLoop::Instance().Step(1.0f / 60.0f);
    EXPECT_EQ(agent->velocity().sqrMagnitude(), 0.0f);
}

// Start and goal both lie at z 35, north of the wall, so the route is a straight line along x and
// x alone measures progress.
TEST_F(NavTest, StoppedAgentKeepsItsRouteAndResumes) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 35}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 35}));
    agent->SetIsStopped(true);
    FrameLoop::Instance().StepFrames(30);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity().sqrMagnitude(), 0.0f);
    agent->SetIsStopped(false);
    FrameLoop::Instance().StepFrames(30);
    // Thirty frames are half a second, and at the default speed of 3.5 that is 1.75 units, to x
    // 6.75. An agent that made up for the time it stood still would be further on.
    EXPECT_NEAR(go->transform()->position().x, 5.0f + 3.5f * 0.5f, 0.05f);
    // Arrives at the stopping distance short of the goal.
    agent->SetStoppingDistance(2.0f);
    // About 26 units remain up to the stopping distance, some 7.5 seconds of walking, so 15 are
    // ample.
    FrameLoop::Instance().StepSeconds(15.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(go->transform()->position().x, 33.0f, 0.05f);
}

TEST_F(NavTest, AgentMovedFromOutsideGoesOnFromThere) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 35}));
    FrameLoop::Instance().StepFrames(10);
    // Put past the wall: the rest of the way is straight.
    go->transform()->SetPosition({30, 0, 30});
    FrameLoop::Instance().Step(1.0f / 60.0f);
    // From (30, 30) to (35, 35) is 7.07, less one frame's walk of 0.06. Meeting this after a
    // single step means the agent planned anew from its new place and did not head back to the old
    // route.
    EXPECT_NEAR(agent->remainingDistance(), std::sqrt(50.0f) - 3.5f / 60.0f, 0.05f);
    FrameLoop::Instance().StepSeconds(5.0f);
    EXPECT_LT(Vector3::Distance(go->transform()->position(), {35, 0, 35}), 0.05f);
}

TEST_F(NavTest, DestroyingTheObjectTakesTheAgentOffAtOnce) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
    FrameLoop::Instance().StepFrames(5);
    EngineObject::Destroy(go);
    // No frame has run since Destroy, so the agent must leave the mesh within that call. The test
    // still holds the object, so this does not depend on its memory being released.
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    {
        LogCapture log;
        EXPECT_FALSE(agent->SetDestination({35, 0, 35}));
        EXPECT_EQ(log.Entries().size(), 1u);
    }
    // Nothing is asserted afterwards: the frames only have to run through without touching the
    // agent that was taken off.
    FrameLoop::Instance().StepFrames(5);
}

// An agent's object destroyed by another component's Update in the frame the agent walks.
TEST_F(NavTest, AgentDestroyedFromAnUpdateOfTheSameFrame) {
    struct Killer : Component {
        std::shared_ptr<GameObject> victim;
        // The victim is never cleared, so Destroy is called again in later frames on an object
        // already destroyed, and that has to be harmless.
        void Update() override { EngineObject::Destroy(victim); }
    };
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
    // No handle to the killer's own GameObject is kept, so the test relies on the engine holding
    // it for Update to run.
    auto killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = go;
    go.reset();
    FrameLoop::Instance().StepFrames(3);
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavTest, DisabledAgentForgetsItsRouteAndReturnsOnTheMesh) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    FrameLoop::Instance().StepFrames(10);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-4f);
    // Enabling puts the agent back on the mesh at once, with no frame between, but the route given
    // before is gone.
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    // Without a route the destination reads as the agent's own position, not the old goal (35, 0,
    // 5).
    EXPECT_EQ(agent->destination(), go->transform()->position());
}

TEST_F(NavTest, RemovedMeshStopsItsAgentsUntilAMeshIsAddedUnderThem) {
    auto first = NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({5, 0, 35}));
    FrameLoop::Instance().StepFrames(10);
    const Vector3 stoppedAt = go->transform()->position();
    first.Remove();
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(NavMesh::meshCount(), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    FrameLoop::Instance().StepFrames(10);
    EXPECT_EQ(go->transform()->position(), stoppedAt);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({5, 0, 5}, {35, 0, 5}, path));
    // The status is written even when the query fails, so a caller that looks only at the path
    // sees that it is invalid.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    first.Remove();  // a second removal does nothing

    auto second = NavMesh::AddNavMeshData(navtest::WalledFloorData());
    EXPECT_TRUE(second.valid());
    // The removed handle must not compare equal to the new instance, though both come from the
    // same floor.
    EXPECT_NE(second.id(), first.id());
    // The agent gets one frame to find the new mesh under it. It comes back without its old route
    // and needs a new SetDestination.
    FrameLoop::Instance().Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(agent->SetDestination({5, 0, 35}));
}

TEST_F(NavTest, NonFiniteInputIsRefusedWithOneLogLine) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({5, 0, 5}, &go);
    ASSERT_TRUE(agent->SetDestination({35, 0, 5}));
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        std::function<bool()> call;
    };
    // Each call must return false and log exactly once. SetSpeed's result is not used, so its
    // lambda returns false by itself, and that case rests on the log count and on the speed check
    // after the loop.
    const Case cases[] = {
        {"destination", [&] { return agent->SetDestination({nan, 0, 5}); }},
        {"warp", [&] { return agent->Warp({5, inf, 5}); }},
        {"speed", [&] { agent->SetSpeed(nan); return false; }},
        {"path", [&] { NavMeshPath p; return NavMesh::CalculatePath({5, 0, 5}, {-inf, 0, 0}, p); }},
        {"sample", [&] { NavMeshHit h; return NavMesh::SamplePosition({5, 0, 5}, h, nan); }},
        // Squared distances of such sizes overflow inside the path finding.
        {"far sample", [&] { NavMeshHit h; return NavMesh::SamplePosition({1e20f, 0, 5}, h, 1e20f); }},
        {"far destination", [&] { return agent->SetDestination({1e20f, 0, 5}); }},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(log.Entries().size(), 1u) << c.what;
    }
    // The refused calls must leave the agent as it was: default speed, and still on its way to the
    // first goal.
    EXPECT_EQ(agent->speed(), 3.5f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination().x, 35.0f);
    // A position made non-finite from outside is not taken over.
    go->transform()->SetPosition({nan, 0, 5});
    {
        LogCapture log;
        FrameLoop::Instance().Step();
        EXPECT_GE(log.Entries().size(), 1u);
    }
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavTest, PathQueriesReportCompletePartialAndMissingRoutes) {
    // Two floors 10 apart with nothing between: the far one cannot be reached.
    NavMeshBuildInput input;
    input.AddFloor(0, 0, 20, 20, 0);
    input.AddFloor(30, 0, 50, 20, 0);
    auto built = NavMeshBuilder::Build(input, NavMeshBuildSettings{});
    ASSERT_TRUE(built.has_value());
    NavMesh::AddNavMeshData(std::make_shared<NavMeshData>("Islands", *built));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 18}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Nothing stands on this floor, so the corners are just the start and the goal. The same path
    // object serves the following queries, each of which has to replace what it held.
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_LT(Vector3::Distance(path.corners.back(), {18, 0, 18}), 0.01f);
    ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {40, 0, 10}, path));
    // A partial route still counts as success, so callers must read the status to learn that the
    // goal was not reached.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().x, 20.0f);
    EXPECT_FALSE(NavMesh::CalculatePath({100, 0, 100}, {2, 0, 2}, path));
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({10, 3, 10}, hit, 5.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
    // The point is 5 units from either floor, well beyond the search distance of 1.
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 10}, hit, 1.0f));
}

// A destination on another mesh: the agent walks to the point of its own mesh nearest it and stops.
TEST_F(NavTest, AgentSentToAnotherMeshStopsAtTheNearestReachablePoint) {
    NavMesh::AddNavMeshData(navtest::WalledFloorData());
    NavMeshBuildInput input;
    // This floor starts at x 40, where the walled floor ends, yet the two are separate meshes and
    // no route leads from one to the other.
    input.AddFloor(40, 0, 60, 40, 0);
    auto built = NavMeshBuilder::Build(input, NavMeshBuildSettings{});
    ASSERT_TRUE(built.has_value());
    NavMesh::AddNavMeshData(std::make_shared<NavMeshData>("Beside", *built));
    std::shared_ptr<GameObject> go;
    auto agent = MakeAgent({30, 0, 10}, &go);
    ASSERT_TRUE(agent->SetDestination({55, 0, 12}));
    // Where the walled floor's ground ends on the east.
    const auto& walled = navtest::WalledFloor();
    float east = 0.0f;
    for (std::size_t v = 0; v < walled.vertCount(); ++v) {
        // Vertices are stored as whole grid steps from bmin, three numbers each. For example, with
        // bmin 0 and a cell of 0.3, a stored 130 stands for x 39. The edge is read from the mesh
        // because the bake draws it in from the floor's end at 40.
        east = std::max(east, walled.bmin[0] + float(walled.verts[v * 3]) * walled.cellSize);
    }
    EXPECT_NEAR(agent->destination().x, east, 0.05f);
    EXPECT_NEAR(agent->destination().z, 12.0f, 0.05f);
    // Kept before walking: once the route ends, destination() gives the agent's own position, and
    // the last check would then compare that position with itself.
    const Vector3 end = agent->destination();
    FrameLoop::Instance().StepSeconds(5.0f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Vector3::Distance(go->transform()->position(), end), 0.05f);
}

TEST_F(NavTest, BuilderRefusesNonFiniteAndEmptyInput) {
    std::string fault;
    EXPECT_FALSE(NavMeshBuilder::Build(NavMeshBuildInput{}, NavMeshBuildSettings{}, &fault));
    EXPECT_FALSE(fault.empty());
    NavMeshBuildInput bad;
    bad.AddFloor(0, 0, 10, 10, std::nanf(""));
    EXPECT_FALSE(NavMeshBuilder::Build(bad, NavMeshBuildSettings{}, &fault));
    NavMeshBuildInput ok;
    ok.AddFloor(0, 0, 10, 10, 0);
    NavMeshBuildSettings s;
    // The floor itself is valid, so the zero cell size is the only reason for this refusal.
    s.cellSize = 0.0f;
    EXPECT_FALSE(NavMeshBuilder::Build(ok, s, &fault));
}

namespace navtest {
namespace {

// Settings a map cannot use are refused before any of them reaches the grid, naming the setting;
// a grid or a detail pass over what a phone could hold is refused naming the limit.
TEST_F(NavTest, BuilderRefusesSettingsAndSizesOutOfRange) {
    engine::NavMeshBuildInput floor;
    floor.AddFloor(0, 0, 256, 256, 10);
    // `set` is a plain function pointer, so the lambdas in the table cannot capture. `named` is
    // text the fault must contain, which shows that the refusal came from the intended check.
    struct Case {
        const char* what;
        void (*set)(engine::NavMeshBuildSettings&);
        const char* named;
    };
    const Case cases[] = {
        {"huge radius", [](engine::NavMeshBuildSettings& s) { s.agentRadius = 1e30f; }, "agentRadius"},
        {"huge height", [](engine::NavMeshBuildSettings& s) { s.agentHeight = 1e30f; }, "agentHeight"},
        {"tiny cell height", [](engine::NavMeshBuildSettings& s) { s.cellHeight = 1e-30f; }, "cellHeight"},
        {"NaN cell", [](engine::NavMeshBuildSettings& s) { s.cellSize = std::nanf(""); }, "cellSize"},
        {"negative climb", [](engine::NavMeshBuildSettings& s) { s.agentClimb = -1; }, "agentClimb"},
        {"radius of 200 cells", [](engine::NavMeshBuildSettings& s) { s.agentRadius = 40; s.cellSize = 0.2f; }, "agentRadius"},
        {"no detail spacing", [](engine::NavMeshBuildSettings& s) { s.detailSampleDistance = 0.01f; }, "detailSampleDistance"},
        {"fine cell over the arena", [](engine::NavMeshBuildSettings& s) { s.cellSize = 0.05f; }, "cells a bake may use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh defaults for each case, so one bad setting cannot carry over and cause the next
        // refusal.
        engine::NavMeshBuildSettings s;
        c.set(s);
        std::string fault;
        EXPECT_FALSE(engine::NavMeshBuilder::Build(floor, s, &fault));
        EXPECT_NE(fault.find(c.named), std::string::npos) << fault;
    }
    // A triangle at a fine cell with no outline simplification (a fuzzed input that took minutes
    // to make polygons of): its outlines are over the limit.
    engine::NavMeshBuildInput sliver;
    sliver.AddTriangle({1, 0.9f, 45}, {12, 1.3f, 8}, {20, 6, 0});
    engine::NavMeshBuildSettings exact;
    // The triangle spans 19 by 45 units, about 990 by 2340 cells. The error near zero set below
    // keeps practically every cell step of its slanted sides in the outline.
    exact.cellSize = 0.0192f;
    exact.maxEdgeLength = 2.16f;
    exact.maxSimplificationError = 1e-30f;
    exact.minRegionSize = 0;
    exact.mergeRegionSize = 0;
    exact.detailSampleDistance = 2;
    exact.detailSampleMaxError = 1e-30f;
    std::string outline;
    EXPECT_FALSE(engine::NavMeshBuilder::Build(sliver, exact, &outline));
    EXPECT_NE(outline.find("outlines"), std::string::npos) << outline;
    // Few wide polygons sampled at every cell.
    engine::NavMeshBuildInput small;
    small.AddFloor(0, 0, 120, 120, 0);
    engine::NavMeshBuildSettings wide;
    // 120 / 0.1 gives 1200 cells a side, 1.44 million in all, so a height sample at each one is
    // what goes over the limit, not the grid.
    wide.cellSize = 0.1f;
    wide.maxEdgeLength = 0;
    wide.detailSampleDistance = 1;
    std::string fault;
    EXPECT_FALSE(engine::NavMeshBuilder::Build(small, wide, &fault));
    EXPECT_NE(fault.find("samples"), std::string::npos) << fault;
}

// The path finding counts detail vertices with 16 bits: a mesh with more is refused.
TEST_F(NavTest, MeshesWithMoreDetailVerticesThanTheLimitAreRefused) {
    // A copy, because WalledFloor() returns one mesh shared by all tests.
    engine::NavMeshData::Mesh m = WalledFloor();
    ASSERT_FALSE(engine::NavMeshData::Validate(m));
    while (m.detailVerts.size() / 3 <= engine::NavMeshData::kMaxDetailVerts) {
        // Three floats make one vertex, and the loop stops at the first count over the limit. The
        // added point is the corner of the bounds, finite and used by no triangle, so the count is
        // all that is wrong with the mesh.
        m.detailVerts.insert(m.detailVerts.end(), {m.bmin[0], m.bmin[1], m.bmin[2]});
    }
    const auto fault = engine::NavMeshData::Validate(m);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("detail vertices"), std::string::npos) << *fault;
    // Serialize still writes such a mesh; it is the reading side that turns it away.
    EXPECT_EQ(engine::NavMeshData::FromBytes("Big", engine::NavMeshData::Serialize(m)), nullptr);
}

}  // namespace
}  // namespace navtest

// Paths against references of our own: the shortest way over the baked mesh's own walkable area,
// and the distance from every path segment to the obstacles themselves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "tests/engine_nav/NavFixture.h"
#include "tests/engine_nav/RandomFloors.h"

namespace navtest {
namespace {

using navref::P2;

// A path is the shortest way when it is no longer than the reference by more than this.
constexpr double kShortest = 1.0005;

struct Lengths {
    std::vector<double> ratios;
    int trips = 0, missed = 0, offMesh = 0;
    double closest = std::numeric_limits<double>::infinity();
    void Print(const char* what) {
        std::sort(ratios.begin(), ratios.end());
        if (ratios.empty()) return;
        std::printf("%s: trips %d, paths %zu, missed %d, p99 %.5f, max %.5f, closest to an obstacle %.4f\n", what, trips,
                    ratios.size(), missed, ratios[ratios.size() * 99 / 100], ratios.back(), closest);
    }
};

// Every trip counts: a reachable end gives a complete path held against the reference, an
// unreachable one a partial path.
void Walk(const navref::FloorCase& c, P2 from, P2 to, double reference, Lengths& out) {
    ++out.trips;
    engine::NavMeshPath path;
    const bool got = engine::NavMesh::CalculatePath(navref::At(from), navref::At(to), path);
    if (reference < 0) {
        out.missed += !got || path.status != engine::NavMeshPathStatus::PathPartial;
        return;
    }
    if (!got || !navref::Reaches(path, navref::Trip{from, to, reference})) {
        ++out.missed;
        ADD_FAILURE() << "no complete path from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")";
        return;
    }
    out.ratios.push_back(reference > 1e-9 ? navref::FlatLength(path) / reference : 1.0);
    out.closest = std::min(out.closest, navref::Closest(path, c.solid));
    for (const auto& corner : path.corners) {
        engine::NavMeshHit hit;
        out.offMesh += !engine::NavMesh::SamplePosition(corner, hit, 0.05f) ||
                       std::hypot(hit.position.x - corner.x, hit.position.z - corner.z) > 1e-3f;
    }
}

TEST_F(NavTest, EveryTripTakesTheShortestWayOverTheMeshAndKeepsTheRadius) {
    const engine::NavMeshBuildSettings settings;
    std::string fault;
    const auto cases = navref::RandomFloorCases(settings, &fault);
    ASSERT_FALSE(cases.empty()) << fault;
    Lengths lengths;
    for (const auto& c : cases) {
        engine::NavMesh::RemoveAllNavMeshData();
        engine::NavMesh::AddNavMeshData(c.mesh);
        for (const auto& trip : c.trips) Walk(c, trip.from, trip.to, trip.reference, lengths);
    }
    lengths.Print("random floors");
    EXPECT_EQ(lengths.trips, 300);
    EXPECT_EQ(lengths.missed, 0);
    ASSERT_FALSE(lengths.ratios.empty());
    EXPECT_LE(lengths.ratios.back(), kShortest);
    // Every segment keeps the agent's radius from the obstacles, less a twentieth.
    EXPECT_GE(lengths.closest, settings.agentRadius - 0.05);
    EXPECT_EQ(lengths.offMesh, 0);
}

// Floors so cluttered that their outlines have hundreds of corners where a way may bend.
TEST_F(NavTest, ClutteredFloorsStillGetTheShortestWay) {
    std::string fault;
    const auto cases = navref::RandomFloorCases(engine::NavMeshBuildSettings{}, &fault, 2, 27, 11);
    ASSERT_FALSE(cases.empty()) << fault;
    Lengths lengths;
    for (const auto& c : cases) {
        EXPECT_GT(c.area->corners.size(), 512u);
        engine::NavMesh::RemoveAllNavMeshData();
        engine::NavMesh::AddNavMeshData(c.mesh);
        for (const auto& trip : c.trips) Walk(c, trip.from, trip.to, trip.reference, lengths);
    }
    lengths.Print("cluttered floors");
    EXPECT_EQ(lengths.missed, 0);
    ASSERT_FALSE(lengths.ratios.empty());
    EXPECT_LE(lengths.ratios.back(), kShortest);
}

// Ends that lie exactly on an edge two polygons share, or on a vertex of the outline, belong to
// every polygon that holds them; the way to and from them is as short as from a point inside.
TEST_F(NavTest, EndsOnSharedEdgesAndOutlineVerticesGetTheShortestWay) {
    std::string fault;
    const auto cases = navref::RandomFloorCases(engine::NavMeshBuildSettings{}, &fault, 2);
    ASSERT_FALSE(cases.empty()) << fault;
    Lengths onEdges, onVertices;
    for (const auto& c : cases) {
        engine::NavMesh::RemoveAllNavMeshData();
        engine::NavMesh::AddNavMeshData(c.mesh);
        const auto& area = *c.area;
        std::vector<P2> edgePoints, vertexPoints;
        for (std::size_t p = 0; p < area.polys.size(); ++p) {
            const auto& poly = area.polys[p];
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const P2 a = area.verts[std::size_t(poly[i])], b = area.verts[std::size_t(poly[(i + 1) % poly.size()])];
                // Each shared edge once, at two places along it.
                if (area.neighbours[p][i] > int(p)) {
                    for (double t : {0.5, 0.25}) edgePoints.push_back({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t});
                }
            }
        }
        for (const auto& [a, b] : area.outline) vertexPoints.push_back(area.verts[std::size_t(a)]);
        const std::size_t take = 75;
        for (std::size_t k = 0; k < take; ++k) {
            const auto& trip = c.trips[k % c.trips.size()];
            const P2 e = edgePoints[k * edgePoints.size() / take], v = vertexPoints[k * vertexPoints.size() / take];
            Walk(c, trip.from, e, area.Shortest(trip.from, e), onEdges);
            Walk(c, e, trip.to, area.Shortest(e, trip.to), onEdges);
            Walk(c, trip.from, v, area.Shortest(trip.from, v), onVertices);
            Walk(c, v, trip.to, area.Shortest(v, trip.to), onVertices);
        }
    }
    onEdges.Print("ends on shared edges");
    onVertices.Print("ends on outline vertices");
    for (Lengths* l : {&onEdges, &onVertices}) {
        EXPECT_EQ(l->missed, 0);
        ASSERT_FALSE(l->ratios.empty());
        EXPECT_LE(l->ratios.back(), kShortest);
    }
}

// A target cut off by a wall: the path is partial and ends at the reachable point nearest it.
TEST_F(NavTest, PartialPathsEndAtTheReachablePointNearestTheTarget) {
    engine::NavMeshBuildInput input;
    input.AddFloor(0, 0, 40, 40, 0);
    // A wall right across, with an island of boxes north of it.
    input.AddBoxObstacle({20, 1, 20}, {44, 4, 3}, engine::Quaternion::identity());
    input.AddBoxObstacle({8, 1, 12}, {3, 4, 3}, engine::Quaternion::Euler(0, 30, 0));
    input.AddBoxObstacle({28, 1, 10}, {6, 4, 2}, engine::Quaternion::Euler(0, 70, 0));
    std::string fault;
    auto built = engine::NavMeshBuilder::Build(input, engine::NavMeshBuildSettings{}, &fault);
    ASSERT_TRUE(built) << fault;
    const navref::MeshArea area(*built);
    engine::NavMesh::AddNavMeshData(std::make_shared<engine::NavMeshData>("Wall", *built));
    const P2 start{5, 3};
    const P2 targets[] = {{30, 35}, {2, 24}, {38, 23}, {20, 38}, {12, 30}, {28, 21.5}};
    for (const P2& t : targets) {
        SCOPED_TRACE(testing::Message() << "target " << t.x << ", " << t.z);
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(navref::At(start), navref::At(t), path));
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
        const P2 nearest = area.NearestInPieceOf(start, t);
        const P2 end{path.corners.back().x, path.corners.back().z};
        EXPECT_LT(navref::Dist(end, nearest), 0.02) << "ends at " << end.x << ", " << end.z << ", the nearest is "
                                                    << nearest.x << ", " << nearest.z;
        // And the way there is the shortest.
        EXPECT_LE(navref::FlatLength(path), area.Shortest(start, nearest) * kShortest + 1e-4);
    }
}

// Two meshes side by side are not joined: a target on the second gives a partial path to the point
// of the first nearest it, however deep in the second it lies.
TEST_F(NavTest, TargetsOnAnotherMeshGivePartialPathsToTheNearestReachablePoint) {
    auto floor = [](float minX, float maxX) {
        engine::NavMeshBuildInput input;
        input.AddFloor(minX, 0, maxX, 20, 0);
        auto built = engine::NavMeshBuilder::Build(input, engine::NavMeshBuildSettings{});
        EXPECT_TRUE(built);
        return std::make_shared<engine::NavMeshData>("Half", built.value_or(engine::NavMeshData::Mesh{}));
    };
    const auto west = floor(0, 30), east = floor(30, 60);
    engine::NavMesh::AddNavMeshData(west);
    engine::NavMesh::AddNavMeshData(east);
    const navref::MeshArea westArea(west->mesh());
    const P2 start{5, 10};
    for (float inside : {5.0f, 15.0f, 25.0f}) {
        SCOPED_TRACE(testing::Message() << inside << " inside the second mesh");
        const P2 t{30.0 + inside, 12};
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(navref::At(start), navref::At(t), path));
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
        const P2 nearest = westArea.NearestInPieceOf(start, t);
        EXPECT_LT(navref::Dist({path.corners.back().x, path.corners.back().z}, nearest), 0.02);
    }
    // On the start's own mesh the path is complete and ends at the target.
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(navref::At(start), {25, 0, 12}, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
    EXPECT_LT(engine::Vector3::Distance(path.corners.back(), {25, 0, 12}), 0.02f);
    // A start on the second mesh reaches a target there.
    ASSERT_TRUE(engine::NavMesh::CalculatePath({50, 0, 10}, {40, 0, 5}, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
}

}  // namespace
}  // namespace navtest

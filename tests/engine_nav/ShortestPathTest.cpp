// Paths against references of our own: the shortest way round the same obstacles, and the
// distance from every path segment to the obstacles themselves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "tests/engine_nav/NavFixture.h"
#include "tests/engine_nav/RandomFloors.h"

namespace navtest {
namespace {

TEST_F(NavTest, PathsAreNearlyAsShortAsTheShortestWayRoundTheObstaclesAndKeepTheRadius) {
    const engine::NavMeshBuildSettings settings;
    std::string fault;
    const auto cases = navref::RandomFloorCases(settings, &fault);
    ASSERT_FALSE(cases.empty()) << fault;
    std::vector<double> ratios;
    double closest = std::numeric_limits<double>::infinity();
    int offMesh = 0;
    for (const auto& c : cases) {
        engine::NavMesh::RemoveAllNavMeshData();
        engine::NavMesh::AddNavMeshData(c.mesh);
        for (const auto& trip : c.trips) {
            engine::NavMeshPath path;
            const bool got = engine::NavMesh::CalculatePath(navref::At(trip.from), navref::At(trip.to), path);
            if (trip.reference < 0 || !got || !navref::Reaches(path, trip)) continue;
            ratios.push_back(navref::FlatLength(path) / trip.reference);
            closest = std::min(closest, navref::Closest(path, c.solid));
            for (const auto& corner : path.corners) {
                engine::NavMeshHit hit;
                offMesh += !engine::NavMesh::SamplePosition(corner, hit, 0.05f) ||
                           std::hypot(hit.position.x - corner.x, hit.position.z - corner.z) > 1e-3f;
            }
        }
    }
    ASSERT_GT(ratios.size(), 250u);
    std::sort(ratios.begin(), ratios.end());
    const double p99 = ratios[ratios.size() * 99 / 100], worst = ratios.back();
    std::printf("paths %zu, p99 %.4f, max %.4f, median %.4f, closest to an obstacle %.4f\n", ratios.size(), p99, worst,
                ratios[ratios.size() / 2], closest);
    EXPECT_LE(p99, 1.03);
    EXPECT_LE(worst, 1.10);
    // Every segment keeps the agent's radius from the obstacles, less a twentieth.
    EXPECT_GE(closest, settings.agentRadius - 0.05);
    EXPECT_EQ(offMesh, 0);
}

}  // namespace
}  // namespace navtest

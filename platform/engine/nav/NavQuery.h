#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Vector3.h"

// The path finding's inner steps for the agents: plain values in and out, so that nothing outside
// nav/NavMesh.cpp sees the navigation library. Main thread only.
namespace engine::navquery {

// A point on a mesh: the mesh, its polygon and the point itself.
struct Location {
    int surface = 0;
    std::uint64_t poly = 0;
    Vector3 point;
};

// A planned route: the polygons from the agent's own to the target's, and the target on the last.
struct Corridor {
    std::vector<std::uint64_t> polys;
    Vector3 target;
    bool partial = false;
};

bool SurfaceAlive(int surface);
// The nearest polygon of any mesh within the box of half size `extents` around `p`.
bool FindNearest(const Vector3& p, const Vector3& extents, Location& out);
// The nearest polygon of one mesh.
bool FindNearestOn(int surface, const Vector3& p, const Vector3& extents, Location& out);
// The shortest route from `from` to the point of a mesh nearest `target` (as CalculatePath: partial,
// to the reachable point nearest it, when that point cannot be reached); false when none exists.
bool Plan(const Location& from, const Vector3& target, Corridor& out);
// Slides `at` toward `to` along the mesh surface; `visited` gets the polygons crossed, in order.
bool MoveAlong(Location& at, const Vector3& to, std::vector<std::uint64_t>& visited);
// The surface height of the location's polygon at its point (its own height when unknown).
float HeightAt(const Location& at);
// Up to `max` corners of the straight path along the corridor, the start excluded; `lastIsEnd`
// tells whether the last corner given is the end of the route.
int Corners(const Location& from, const Corridor& corridor, int max, std::vector<Vector3>& out, bool& lastIsEnd);

}  // namespace engine::navquery

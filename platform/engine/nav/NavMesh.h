#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"
#include "platform/engine/nav/NavMeshData.h"

namespace engine {

enum class NavMeshPathStatus : std::int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A computed path: its corners from the start to the end (or to the reachable point nearest the
// target, for a partial path).
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

// The handle of a mesh added to the path finding; Remove takes it out again (a second Remove,
// or one after a reset, does nothing).
class NavMeshDataInstance {
public:
    NavMeshDataInstance() = default;
    explicit NavMeshDataInstance(int id) : id_(id) {}
    bool valid() const;
    int id() const { return id_; }
    void Remove();

private:
    int id_ = 0;
};

// The path finding of the process: the navigation meshes that agents walk and paths are computed
// on, main thread only. Several meshes may be added, also the same one again; a point belongs to
// the mesh whose polygon lies nearest to it (the earlier added wins a tie). Removing a mesh takes
// it out at once: agents on it stop and read as off the mesh until a mesh under them is added.
// Positions that are not finite are refused with one log line.
class NavMesh {
public:
    static NavMeshDataInstance AddNavMeshData(const std::shared_ptr<const NavMeshData>& data);
    static void RemoveNavMeshData(NavMeshDataInstance instance);
    static void RemoveAllNavMeshData();
    // Meshes currently added.
    static int meshCount();

    // The shortest path from source to target over the meshes' walkable area, bending only at
    // corners of its outline; an end on an edge or a vertex shared by several polygons counts as
    // in all of them. Each end is taken to the nearest point of a mesh (the source within 2 units
    // across and 4 up or down, the target within 10 and 20). The path is complete when it ends at
    // the target's point; when that lies on another mesh or on ground cut off from the source's,
    // it is partial and ends at the reachable point nearest it. False (and an invalid path) when
    // either end is off every mesh. The search has no preparation and no limit on a mesh's
    // corners; it gives up after 65536 search nodes (far more than a mesh of a few thousand
    // polygons needs), and the library's polygon corridor, not always the shortest, stands in.
    static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
    // The point of a mesh nearest to `position` within `maxDistance`.
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance);

    static void Reset();
};

}  // namespace engine

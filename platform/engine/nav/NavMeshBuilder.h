#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/nav/NavMeshData.h"

namespace engine {

// Sizes of the agents a baked mesh serves and the grid it is baked on, in world units.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentClimb = 0.9f;
    float agentSlope = 45.0f;  // degrees
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 0.5f;  // in cells
    float minRegionSize = 8.0f;    // cells a side: smaller islands are dropped
    float mergeRegionSize = 20.0f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights
};

// What a mesh is baked from: walkable surfaces (triangles; those steeper than the slope are not
// walkable) and obstacle volumes that carve the walkable area out where they stand, widened by
// the agent's radius.
class NavMeshBuildInput {
public:
    // A triangle seen from above in either winding.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // A flat rectangle of ground at height y.
    void AddFloor(float minX, float minZ, float maxX, float maxZ, float y);
    struct Obstacle;
    // A box of the given size around a centre, turned by a rotation. The returned obstacle (valid
    // until the next one is added) may have its height range widened.
    Obstacle& AddBoxObstacle(const Vector3& center, const Vector3& size, const Quaternion& rotation);
    // An upright cylinder standing on its bottom centre.
    Obstacle& AddCylinderObstacle(const Vector3& bottomCenter, float radius, float height);

    struct Obstacle {
        std::vector<float> footprint;  // x, y, z per corner of the convex outline seen from above
        float minY = 0.0f;
        float maxY = 0.0f;
        bool cylinder = false;
        Vector3 base;
        float radius = 0.0f;
    };
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Obstacle>& obstacles() const { return obstacles_; }

private:
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<Obstacle> obstacles_;
};

// Bakes a navigation mesh with Recast. Non-finite input, an empty input or one that leaves no
// walkable polygon gives none with the reason in `fault`; so does a setting outside the range a
// map can use (naming it), and an input whose grid or triangle count is over what a phone could
// hold (naming the limit).
class NavMeshBuilder {
public:
    // At most this many cells in the bake's grid, a side, high, and input triangles.
    static constexpr long long kMaxGridCells = 4LL << 20;
    static constexpr long long kMaxGridSide = 8192;
    static constexpr long long kMaxGridHeight = 8191;
    static constexpr std::size_t kMaxTriangles = 1u << 20;
    // At most this many vertices in one outline of a region, and in all of them.
    static constexpr int kMaxContourVerts = 256;
    static constexpr long long kMaxAllContourVerts = 4096;
    // At most this many height samples over all polygons.
    static constexpr long long kMaxDetailSamples = 1LL << 20;

    // How far the baked ground keeps from obstacles, in whole cells: at least the agent's radius
    // wherever the outline's simplification and the grid cut it back (0 for settings out of range).
    static float Clearance(const NavMeshBuildSettings& settings);

    static std::optional<NavMeshData::Mesh> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                                  std::string* fault = nullptr);
};

}  // namespace engine

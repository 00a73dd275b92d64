#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EngineObject.h"

namespace engine {

// A baked navigation mesh: the walkable polygons of one scene and their height detail, in the
// engine's own file form (asset kind "navmesh"). Made by the build-time generator
// (tools/navmesh_gen) and read from the asset pack; the path finding takes it with
// NavMesh::AddNavMeshData.
//
// The file is outside input: FromBytes checks every count, index and float before anything else
// sees them, and refuses a damaged file whole (one log line), so the path finding only ever gets
// a mesh whose every reference is in range.
//
// File form, all little-endian:
//   "CNAV", u32 version 1,
//   f32 bmin[3], bmax[3], cellSize, cellHeight, walkableHeight, walkableRadius, walkableClimb,
//   u32 vertsPerPoly (3..6),
//   u32 vertCount, u16 verts[vertCount * 3]           (cells from bmin: x, y, z)
//   u32 polyCount, u16 polys[polyCount * vertsPerPoly * 2], u16 flags[polyCount], u8 areas[polyCount]
//   u32 detailMeshCount (0 or polyCount), u32 detailMeshes[count * 4]  (vertBase, vertCount, triBase, triCount)
//   u32 detailVertCount, f32 detailVerts[count * 3]
//   u32 detailTriCount, u8 detailTris[count * 4]
//   and nothing after.
class NavMeshData : public EngineObject {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kMaxVertsPerPoly = 6;
    static constexpr std::size_t kMaxDetailVerts = 65535;
    static constexpr std::uint16_t kNoIndex = 0xffff;
    // Files larger than this are refused before parsing (the arena's is a few hundred KiB).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    struct Mesh {
        std::array<float, 3> bmin{};
        std::array<float, 3> bmax{};
        float cellSize = 0.0f;
        float cellHeight = 0.0f;
        float walkableHeight = 0.0f;
        float walkableRadius = 0.0f;
        float walkableClimb = 0.0f;
        std::uint32_t vertsPerPoly = 6;
        std::vector<std::uint16_t> verts;
        std::vector<std::uint16_t> polys;
        std::vector<std::uint16_t> flags;
        std::vector<std::uint8_t> areas;
        std::vector<std::uint32_t> detailMeshes;
        std::vector<float> detailVerts;
        std::vector<std::uint8_t> detailTris;

        std::size_t polyCount() const { return flags.size(); }
        std::size_t vertCount() const { return verts.size() / 3; }
    };

    NavMeshData(std::string name, Mesh mesh);

    // Reads a file; none (after one log line naming the asset and the fault) when it is damaged.
    static std::shared_ptr<NavMeshData> FromBytes(const std::string& name, const std::string& bytes);
    // The same check without logging: the fault, or none for a sound file.
    static std::optional<std::string> Parse(const std::string& bytes, Mesh& out);
    // The checks a mesh must pass, also for one made in memory; the fault or none.
    static std::optional<std::string> Validate(const Mesh& mesh);
    static std::string Serialize(const Mesh& mesh);

    const Mesh& mesh() const { return mesh_; }
    std::string ToBytes() const { return Serialize(mesh_); }

private:
    Mesh mesh_;
};

}  // namespace engine

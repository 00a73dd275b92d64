/*
 * Packs a baked mesh into one Detour tile, gives the tile to a navigation mesh, then binds a query
 * to that mesh. Each step needs the one before, and a failure undoes what was already made.
 */
#include "platform/engine/nav/DetourSetUp.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstddef>

namespace engine {

bool MakeDetourMesh(const NavMeshData::Mesh& m, int queryNodes, dtNavMesh*& mesh, dtNavMeshQuery*& query) {
    mesh = nullptr;
    query = nullptr;
    dtNavMeshCreateParams params{};
    params.verts = m.verts.data();
    params.vertCount = static_cast<int>(m.vertCount());
    params.polys = m.polys.data();
    params.polyFlags = m.flags.data();
    params.polyAreas = m.areas.data();
    params.polyCount = static_cast<int>(m.polyCount());
    params.nvp = static_cast<int>(m.vertsPerPoly);
    // Without detail meshes these fields stay null and Detour triangulates the polygons itself.
    // Detail vertices take 3 values each and triangles 4.
    if (!m.detailMeshes.empty()) {
        params.detailMeshes = m.detailMeshes.data();
        params.detailVerts = m.detailVerts.data();
        params.detailVertsCount = static_cast<int>(m.detailVerts.size() / 3);
        params.detailTris = m.detailTris.data();
        params.detailTriCount = static_cast<int>(m.detailTris.size() / 4);
    }
    params.walkableHeight = m.walkableHeight;
    params.walkableRadius = m.walkableRadius;
    params.walkableClimb = m.walkableClimb;
    for (std::size_t i = 0; i < 3; ++i) {
        params.bmin[i] = m.bmin[i];
        params.bmax[i] = m.bmax[i];
    }
    params.cs = m.cellSize;
    params.ch = m.cellHeight;
    // Lets box queries such as findNearestPoly walk a tree instead of testing every polygon.
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) return false;
    mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the tile's memory to the mesh, so after success dtFreeNavMesh
    // releases it.
    if (!mesh || dtStatusFailed(mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        // The mesh takes the tile only when its init succeeds.
        dtFree(tile);
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, queryNodes))) {
        // The tile is not freed here: the mesh owns it by now.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        return false;
    }
    return true;
}

}  // namespace engine

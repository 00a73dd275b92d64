#pragma once

#include "platform/engine/nav/NavMeshData.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// Detour's navigation mesh and its query made from a baked mesh, as the engine's surfaces use
// them (and the navigation benchmark's anchor, which calls Detour itself). On any failure both
// are none and nothing is left allocated. The caller frees them with dtFreeNavMeshQuery and
// dtFreeNavMesh.
bool MakeDetourMesh(const NavMeshData::Mesh& m, int queryNodes, dtNavMesh*& mesh, dtNavMeshQuery*& query);

}  // namespace engine

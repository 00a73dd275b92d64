#include "platform/engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/nav/NavQuery.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 4096;

struct Surface {
    int id = 0;
    std::shared_ptr<const NavMeshData> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

struct World {
    std::vector<std::unique_ptr<Surface>> surfaces;
    int nextId = 1;
    dtQueryFilter filter;
};

World& TheWorld() {
    static World* world = [] {
        auto* w = new World();
        platform::StateRegistry::Register("engine.NavMesh", [] { NavMesh::Reset(); });
        return w;
    }();
    return *world;
}

Surface* Find(int id) {
    for (auto& s : TheWorld().surfaces) {
        if (s->id == id) return s.get();
    }
    return nullptr;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Queries square distances in single precision: positions and search sizes beyond a million
// units would overflow them (and leave the search without a nearest point), so they are refused.
constexpr float kMaxCoordinate = 1.0e6f;
bool Usable(const Vector3& v) {
    return Finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate &&
           std::fabs(v.z) <= kMaxCoordinate;
}

void ToArray(const Vector3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

std::unique_ptr<Surface> MakeSurface(const std::shared_ptr<const NavMeshData>& data) {
    const auto& m = data->mesh();
    dtNavMeshCreateParams params{};
    params.verts = m.verts.data();
    params.vertCount = static_cast<int>(m.vertCount());
    params.polys = m.polys.data();
    params.polyFlags = m.flags.data();
    params.polyAreas = m.areas.data();
    params.polyCount = static_cast<int>(m.polyCount());
    params.nvp = static_cast<int>(m.vertsPerPoly);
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
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = m.bmin[static_cast<std::size_t>(i)];
        params.bmax[i] = m.bmax[static_cast<std::size_t>(i)];
    }
    params.cs = m.cellSize;
    params.ch = m.cellHeight;
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) return nullptr;
    auto s = std::make_unique<Surface>();
    s->data = data;
    s->mesh = dtAllocNavMesh();
    if (!s->mesh || dtStatusFailed(s->mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tile);
        return nullptr;
    }
    s->query = dtAllocNavMeshQuery();
    if (!s->query || dtStatusFailed(s->query->init(s->mesh, kQueryNodes))) return nullptr;
    return s;
}

// A polygon path found with raycast shortcuts while searching.
bool AnyAnglePath(Surface& s, dtPolyRef from, dtPolyRef to, const float* a, const float* b, dtPolyRef* out, int& count) {
    dtStatus st = s.query->initSlicedFindPath(from, to, a, b, &TheWorld().filter, DT_FINDPATH_ANY_ANGLE);
    for (int round = 0; round < 64 && dtStatusInProgress(st); ++round) {
        int done = 0;
        st = s.query->updateSlicedFindPath(kQueryNodes, &done);
    }
    if (!dtStatusSucceed(st)) return false;
    return dtStatusSucceed(s.query->finalizeSlicedFindPath(out, &count, kMaxPathPolys)) && count > 0;
}

// The length of the straightened path along a corridor; infinite when there is none.
float StraightLength(Surface& s, const float* a, const float* b, const dtPolyRef* polys, int count) {
    float points[(kMaxPathPolys + 1) * 3];
    int n = 0;
    if (dtStatusFailed(s.query->findStraightPath(a, b, polys, count, points, nullptr, nullptr, &n, kMaxPathPolys + 1)) ||
        n <= 0) {
        return INFINITY;
    }
    float total = 0.0f;
    for (int i = 1; i < n; ++i) {
        const float* p = &points[(i - 1) * 3];
        const float* q = &points[i * 3];
        total += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]));
    }
    return total;
}

}  // namespace

bool NavMeshDataInstance::valid() const { return id_ != 0 && Find(id_) != nullptr; }

void NavMeshDataInstance::Remove() { NavMesh::RemoveNavMeshData(*this); }

NavMeshDataInstance NavMesh::AddNavMeshData(const std::shared_ptr<const NavMeshData>& data) {
    if (!data) {
        Debug::LogError("NavMesh.AddNavMeshData: no navigation mesh");
        return {};
    }
    auto surface = MakeSurface(data);
    if (!surface) {
        Debug::LogError("NavMesh.AddNavMeshData: navigation mesh " + data->GetName() + " cannot be used");
        return {};
    }
    auto& world = TheWorld();
    surface->id = world.nextId++;
    const int id = surface->id;
    world.surfaces.push_back(std::move(surface));
    return NavMeshDataInstance(id);
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    std::erase_if(TheWorld().surfaces, [&](const std::unique_ptr<Surface>& s) { return s->id == instance.id(); });
}

void NavMesh::RemoveAllNavMeshData() { TheWorld().surfaces.clear(); }

int NavMesh::meshCount() { return static_cast<int>(TheWorld().surfaces.size()); }

void NavMesh::Reset() {
    auto& world = TheWorld();
    world.surfaces.clear();
    // Ids are never reused, so a handle kept across a reset cannot name a later mesh.
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
    path.ClearCorners();
    if (!Usable(source) || !Usable(target)) {
        Debug::LogError("NavMesh.CalculatePath: a position is not finite or beyond a million units");
        return false;
    }
    navquery::Location from;
    if (!navquery::FindNearest(source, {2.0f, 4.0f, 2.0f}, from)) return false;
    // Kept from call to call for its memory (main thread only).
    static navquery::Corridor corridor;
    if (!navquery::Plan(from, target, corridor)) return false;
    bool end = false;
    navquery::Corners(from, corridor, kMaxPathPolys, path.corners, end);
    path.corners.insert(path.corners.begin(), from.point);
    path.status = corridor.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    if (!Usable(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f || maxDistance > kMaxCoordinate) {
        Debug::LogError("NavMesh.SamplePosition: a position or distance is not finite or beyond a million units");
        return false;
    }
    navquery::Location at;
    if (!navquery::FindNearest(position, {maxDistance, maxDistance, maxDistance}, at)) return false;
    const float d = Vector3::Distance(position, at.point);
    if (d > maxDistance) return false;
    hit.position = at.point;
    hit.distance = d;
    hit.hit = true;
    return true;
}

namespace navquery {

bool SurfaceAlive(int surface) { return Find(surface) != nullptr; }

bool FindNearestOn(int surfaceId, const Vector3& p, const Vector3& extents, Location& out) {
    Surface* s = Find(surfaceId);
    if (!s || !Usable(p) || !Usable(extents)) return false;
    float c[3], e[3], nearest[3];
    ToArray(p, c);
    ToArray(extents, e);
    dtPolyRef ref = 0;
    if (dtStatusFailed(s->query->findNearestPoly(c, e, &TheWorld().filter, &ref, nearest)) || ref == 0) return false;
    out.surface = surfaceId;
    out.poly = ref;
    out.point = FromArray(nearest);
    return true;
}

bool FindNearest(const Vector3& p, const Vector3& extents, Location& out) {
    bool found = false;
    float best = 0.0f;
    for (auto& s : TheWorld().surfaces) {
        Location candidate;
        if (!FindNearestOn(s->id, p, extents, candidate)) continue;
        const float d = (candidate.point - p).sqrMagnitude();
        if (!found || d < best) {
            found = true;
            best = d;
            out = candidate;
        }
    }
    return found;
}

bool Plan(const Location& from, const Vector3& target, Corridor& out) {
    Surface* s = Find(from.surface);
    if (!s || !Usable(target)) return false;
    Location end;
    if (!FindNearestOn(from.surface, target, {10.0f, 20.0f, 10.0f}, end)) return false;
    float a[3], b[3];
    ToArray(from.point, a);
    ToArray(end.point, b);
    const auto startRef = static_cast<dtPolyRef>(from.poly), endRef = static_cast<dtPolyRef>(end.poly);
    const dtQueryFilter* filter = &TheWorld().filter;
    // The polygon search goes from edge middle to edge middle, so its corridor can run round the
    // far side of an obstacle. Three more searches (the other way round, and with raycast
    // shortcuts both ways) give other corridors: the one whose straightened path is shortest wins.
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st = s->query->findPath(startRef, endRef, a, b, filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count <= 0) return false;
    const bool complete = polys[count - 1] == endRef;
    if (complete && count > 2) {
        float best = StraightLength(*s, a, b, polys, count);
        dtPolyRef other[kMaxPathPolys];
        auto consider = [&](int n, bool reversed) {
            if (n <= 0) return;
            if (reversed) std::reverse(other, other + n);
            if (other[0] != startRef || other[n - 1] != endRef) return;
            const float length = StraightLength(*s, a, b, other, n);
            if (length < best) {
                best = length;
                std::copy(other, other + n, polys);
                count = n;
            }
        };
        // Searched the other way round, and with raycast shortcuts both ways.
        int n = 0;
        if (dtStatusSucceed(s->query->findPath(endRef, startRef, b, a, filter, other, &n, kMaxPathPolys))) consider(n, true);
        for (bool reversed : {false, true}) {
            n = 0;
            if (AnyAnglePath(*s, reversed ? endRef : startRef, reversed ? startRef : endRef, reversed ? b : a,
                             reversed ? a : b, other, n)) {
                consider(n, reversed);
            }
        }
    }
    out.polys.assign(polys, polys + count);
    out.partial = polys[count - 1] != static_cast<dtPolyRef>(end.poly);
    // A partial route ends at the point of its last polygon nearest the target.
    float closest[3];
    if (out.partial && dtStatusSucceed(s->query->closestPointOnPoly(polys[count - 1], b, closest, nullptr))) {
        out.target = FromArray(closest);
    } else {
        out.target = end.point;
    }
    return true;
}

bool MoveAlong(Location& at, const Vector3& to, std::vector<std::uint64_t>& visited) {
    visited.clear();
    Surface* s = Find(at.surface);
    if (!s || !Usable(to)) return false;
    float a[3], b[3], result[3];
    ToArray(at.point, a);
    ToArray(to, b);
    dtPolyRef seen[16];
    int count = 0;
    if (dtStatusFailed(s->query->moveAlongSurface(static_cast<dtPolyRef>(at.poly), a, b, &TheWorld().filter, result,
                                                  seen, &count, 16)) ||
        count <= 0) {
        return false;
    }
    visited.assign(seen, seen + count);
    at.poly = seen[count - 1];
    at.point = FromArray(result);
    return true;
}

float HeightAt(const Location& at) {
    Surface* s = Find(at.surface);
    if (!s) return at.point.y;
    float p[3];
    ToArray(at.point, p);
    float h = at.point.y;
    if (dtStatusFailed(s->query->getPolyHeight(static_cast<dtPolyRef>(at.poly), p, &h))) return at.point.y;
    return h;
}

int Corners(const Location& from, const Corridor& corridor, int max, std::vector<Vector3>& out, bool& lastIsEnd) {
    out.clear();
    lastIsEnd = false;
    Surface* s = Find(from.surface);
    if (!s || corridor.polys.empty() || max <= 0) return 0;
    // On the stack: an agent asks for its next corners every frame.
    dtPolyRef polys[kMaxPathPolys];
    const int npolys = static_cast<int>(std::min<std::size_t>(corridor.polys.size(), kMaxPathPolys));
    for (int i = 0; i < npolys; ++i) polys[i] = static_cast<dtPolyRef>(corridor.polys[static_cast<std::size_t>(i)]);
    const int want = std::min(max + 1, kMaxPathPolys + 1);
    float points[(kMaxPathPolys + 1) * 3];
    unsigned char flags[kMaxPathPolys + 1];
    float a[3], b[3];
    ToArray(from.point, a);
    ToArray(corridor.target, b);
    int count = 0;
    if (dtStatusFailed(s->query->findStraightPath(a, b, polys, npolys, points, flags, nullptr, &count, want))) {
        return 0;
    }
    // The first point is the start itself.
    for (int i = 1; i < count; ++i) {
        out.push_back(FromArray(&points[static_cast<std::size_t>(i) * 3]));
        lastIsEnd = (flags[static_cast<std::size_t>(i)] & DT_STRAIGHTPATH_END) != 0;
    }
    return static_cast<int>(out.size());
}

}  // namespace navquery

}  // namespace engine

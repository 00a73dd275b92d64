#include "platform/engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/nav/NavQuery.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 4096;
// Corners a mesh's graph may hold: their sight lines are found when the mesh is added, about half
// the square of their count in ray casts, and a query casts about one from the start to each. A
// mesh with more (the arena has a few dozen) keeps to the corridor choice.
constexpr std::size_t kMaxCorners = 512;

// The corners of a mesh's outline where the walkable ground turns round an obstacle (more than a
// half turn of ground about the vertex), and which of them see each other along lines that touch
// both without cutting in. Every shortest way over the mesh bends only at such corners, so a search
// over them from the start to the target finds the shortest way, not only the shortest corridor.
struct CornerGraph {
    struct Corner {
        float point[3];      // the vertex, moved a little into the ground (inside `poly`)
        float vertex[3];     // the vertex itself
        float side[2][2];    // unit directions (x, z) of the two outline edges that meet at it
        dtPolyRef poly = 0;
    };
    std::vector<Corner> corners;
    // Sight lines of corner i: links[first[i]] .. links[first[i + 1]].
    std::vector<int> first;
    std::vector<int> links;
    std::vector<float> lengths;
    // Search state, sized once so that a query allocates nothing.
    std::vector<float> cost;
    std::vector<int> parent;
    std::vector<unsigned> seen;
    unsigned stamp = 0;
    std::vector<std::pair<float, int>> open;
    std::vector<int> route;
};

struct Surface {
    int id = 0;
    std::shared_ptr<const NavMeshData> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    CornerGraph graph;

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

void BuildCornerGraph(Surface& s);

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
    BuildCornerGraph(*s);
    return s;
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


float Distance3(const float* p, const float* q) {
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Whether the line from a corner towards `p` leaves both of the corner's outline edges on one side:
// only such lines can be part of a shortest way (a line between them cuts into the obstacle, and a
// way bending there could be shortened).
bool Touches(const CornerGraph::Corner& c, const float* p) {
    const float tx = p[0] - c.vertex[0], tz = p[2] - c.vertex[2];
    const float s0 = tx * c.side[0][1] - tz * c.side[0][0];
    const float s1 = tx * c.side[1][1] - tz * c.side[1][0];
    return !(s0 > 1e-6f && s1 < -1e-6f) && !(s0 < -1e-6f && s1 > 1e-6f);
}

// Whether the straight line from `a` (in `from`) to `b` lies on the mesh; `polys` gets the
// polygons it crosses, the last holding `b` (when `b` lies on an edge between two, either). An
// end on the mesh's outline (a target off the mesh is moved there) is met by the outline itself:
// a wall that close to it counts as reaching it. The walk stops after the most polygons a route
// may hold, so that a mesh whose polygons overlap cannot keep it going round.
bool Sees(const Surface& s, dtPolyRef from, const float* a, const float* b, dtPolyRef* polys, int& count) {
    count = 0;
    const float length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[2] - a[2]) * (b[2] - a[2]));
    float verts[DT_VERTS_PER_POLYGON * 3];
    dtPolyRef at = from;
    while (count < kMaxPathPolys) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(s.mesh->getTileAndPolyByRef(at, &tile, &poly))) return false;
        const int nv = std::min<int>(poly->vertCount, DT_VERTS_PER_POLYGON);
        for (int i = 0; i < nv; ++i) std::copy_n(&tile->verts[poly->verts[i] * 3], 3, &verts[i * 3]);
        float tmin = 0.0f, tmax = 0.0f;
        int segMin = -1, segMax = -1;
        if (!dtIntersectSegmentPoly2D(a, b, verts, nv, tmin, tmax, segMin, segMax)) return false;
        polys[count++] = at;
        if (segMax == -1) return true;
        dtPolyRef next = 0;
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
            const dtLink& link = tile->links[k];
            if (link.edge != segMax || link.ref == 0) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            if (dtStatusFailed(s.mesh->getTileAndPolyByRef(link.ref, &nextTile, &nextPoly))) continue;
            // The default filter's test (the library keeps its own out of reach).
            const dtQueryFilter& filter = TheWorld().filter;
            if ((nextPoly->flags & filter.getIncludeFlags()) != 0 && (nextPoly->flags & filter.getExcludeFlags()) == 0) {
                next = link.ref;
                break;
            }
        }
        if (next == 0) return (1.0f - tmax) * length <= 1e-3f;
        at = next;
    }
    return false;
}

void BuildCornerGraph(Surface& s) {
    auto& g = s.graph;
    const dtNavMesh* mesh = s.mesh;
    const dtMeshTile* tile = mesh->getTile(0);
    if (!tile || !tile->header) return;
    const int nverts = tile->header->vertCount;
    // Per vertex: the ground's angle about it, and its outline edges (to the next vertex, from the
    // previous one).
    std::vector<float> angle(static_cast<std::size_t>(nverts), 0.0f);
    std::vector<int> out(static_cast<std::size_t>(nverts), -1), in(static_cast<std::size_t>(nverts), -1);
    std::vector<int> edges(static_cast<std::size_t>(nverts), 0);
    auto at = [&](int v) { return &tile->verts[v * 3]; };
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const int n = poly.vertCount;
        for (int j = 0; j < n; ++j) {
            const int prev = poly.verts[(j + n - 1) % n], v = poly.verts[j], next = poly.verts[(j + 1) % n];
            const float* pv = at(v);
            const float ax = at(prev)[0] - pv[0], az = at(prev)[2] - pv[2];
            const float bx = at(next)[0] - pv[0], bz = at(next)[2] - pv[2];
            const float la = std::sqrt(ax * ax + az * az), lb = std::sqrt(bx * bx + bz * bz);
            if (la > 0.0f && lb > 0.0f) {
                angle[static_cast<std::size_t>(v)] += std::acos(std::clamp((ax * bx + az * bz) / (la * lb), -1.0f, 1.0f));
            }
            if (poly.neis[j] == 0 || (poly.neis[j] & DT_EXT_LINK)) {
                out[static_cast<std::size_t>(v)] = next;
                in[static_cast<std::size_t>(next)] = v;
                ++edges[static_cast<std::size_t>(v)];
                ++edges[static_cast<std::size_t>(next)];
            }
        }
    }
    constexpr float kPi = 3.14159265f;
    constexpr float kInward = 0.01f;
    for (int v = 0; v < nverts; ++v) {
        const auto k = static_cast<std::size_t>(v);
        // Plain corners only: where outlines pinch together the search falls back to the corridors.
        if (edges[k] != 2 || out[k] < 0 || in[k] < 0 || !(angle[k] > kPi + 1e-3f) || !(angle[k] < 2.0f * kPi - 1e-3f)) {
            continue;
        }
        CornerGraph::Corner c;
        std::copy(at(v), at(v) + 3, c.vertex);
        const int ends[2] = {in[k], out[k]};
        float mx = 0.0f, mz = 0.0f;
        bool ok = true;
        for (int e = 0; e < 2; ++e) {
            const float dx = at(ends[e])[0] - c.vertex[0], dz = at(ends[e])[2] - c.vertex[2];
            const float l = std::sqrt(dx * dx + dz * dz);
            if (!(l > 0.0f)) ok = false;
            c.side[e][0] = ok ? dx / l : 0.0f;
            c.side[e][1] = ok ? dz / l : 0.0f;
            mx += c.side[e][0];
            mz += c.side[e][1];
        }
        const float ml = std::sqrt(mx * mx + mz * mz);
        if (!ok || !(ml > 1e-4f)) continue;
        // Away from the obstacle, along the middle of the ground's angle.
        const float p[3] = {c.vertex[0] - kInward * mx / ml, c.vertex[1], c.vertex[2] - kInward * mz / ml};
        const float extents[3] = {kInward, 2.0f * tile->header->walkableClimb + 1.0f, kInward};
        float nearest[3];
        if (dtStatusFailed(s.query->findNearestPoly(p, extents, &TheWorld().filter, &c.poly, nearest)) || c.poly == 0 ||
            std::fabs(nearest[0] - p[0]) > 1e-4f || std::fabs(nearest[2] - p[2]) > 1e-4f) {
            continue;
        }
        std::copy(nearest, nearest + 3, c.point);
        g.corners.push_back(c);
    }
    if (g.corners.size() > kMaxCorners) {
        g.corners.clear();
        return;
    }
    const int n = static_cast<int>(g.corners.size());
    std::vector<std::vector<std::pair<int, float>>> seen(static_cast<std::size_t>(n));
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const auto& ci = g.corners[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j) {
            const auto& cj = g.corners[static_cast<std::size_t>(j)];
            if (!Touches(ci, cj.vertex) || !Touches(cj, ci.vertex)) continue;
            if (!Sees(s, ci.poly, ci.point, cj.point, polys, count)) continue;
            const float d = Distance3(ci.point, cj.point);
            seen[static_cast<std::size_t>(i)].push_back({j, d});
            seen[static_cast<std::size_t>(j)].push_back({i, d});
        }
    }
    g.first.assign(1, 0);
    for (const auto& list : seen) {
        for (const auto& [j, d] : list) {
            g.links.push_back(j);
            g.lengths.push_back(d);
        }
        g.first.push_back(static_cast<int>(g.links.size()));
    }
    // The corners, the start and the target.
    const auto nodes = static_cast<std::size_t>(n) + 2;
    g.cost.assign(nodes, 0.0f);
    g.parent.assign(nodes, -1);
    g.seen.assign(nodes, 0);
    // Each node enters the open list at most once per link into it, once from the start, once
    // for the target.
    g.open.reserve(g.links.size() + 2 * nodes);
    g.route.reserve(nodes);
}

// The shortest way from `a` (in `from`) to `b` (in `to`) over the corner graph, as the polygons its
// straight pieces cross, into `polys`. False when there is none (the caller keeps its corridor).
bool CornerRoute(Surface& s, dtPolyRef from, const float* a, dtPolyRef to, const float* b, dtPolyRef* polys, int& count) {
    auto& g = s.graph;
    dtPolyRef piece[kMaxPathPolys];
    int n = 0;
    if (Sees(s, from, a, b, piece, n) && piece[n - 1] == to) {
        std::copy(piece, piece + n, polys);
        count = n;
        return true;
    }
    const int corners = static_cast<int>(g.corners.size());
    if (corners == 0) return false;
    const int start = corners, target = corners + 1;
    if (++g.stamp == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.stamp = 1;
    }
    g.open.clear();
    auto point = [&](int node) -> const float* {
        return node == start ? a : node == target ? b : g.corners[static_cast<std::size_t>(node)].point;
    };
    auto reach = [&](int node, int via, float c) {
        const auto k = static_cast<std::size_t>(node);
        if (g.seen[k] == g.stamp && g.cost[k] <= c) return;
        g.seen[k] = g.stamp;
        g.cost[k] = c;
        g.parent[k] = via;
        g.open.push_back({-(c + Distance3(point(node), b)), node});
        std::push_heap(g.open.begin(), g.open.end());
    };
    // A closed node's parent is kept plus this mark.
    const int closedMark = corners + 2;
    for (int i = 0; i < corners; ++i) {
        const auto& c = g.corners[static_cast<std::size_t>(i)];
        if (!Touches(c, a) || !Sees(s, from, a, c.point, piece, n)) continue;
        reach(i, start, Distance3(a, c.point));
    }
    while (!g.open.empty()) {
        std::pop_heap(g.open.begin(), g.open.end());
        const int node = g.open.back().second;
        g.open.pop_back();
        const auto k = static_cast<std::size_t>(node);
        if (g.parent[k] >= closedMark) continue;
        if (node == target) break;
        const int via = g.parent[k];
        g.parent[k] = via + closedMark;
        const auto& c = g.corners[k];
        if (Touches(c, b) && Sees(s, c.poly, c.point, b, piece, n) && piece[n - 1] == to) {
            reach(target, node, g.cost[k] + Distance3(c.point, b));
        }
        for (int l = g.first[k]; l < g.first[k + 1]; ++l) {
            const int next = g.links[static_cast<std::size_t>(l)];
            if (g.seen[static_cast<std::size_t>(next)] == g.stamp && g.parent[static_cast<std::size_t>(next)] >= closedMark) {
                continue;
            }
            reach(next, node, g.cost[k] + g.lengths[static_cast<std::size_t>(l)]);
        }
    }
    if (g.seen[static_cast<std::size_t>(target)] != g.stamp) return false;
    g.route.clear();
    for (int node = target; node != start;) {
        if (g.route.size() > g.corners.size()) return false;
        g.route.push_back(node);
        int p = g.parent[static_cast<std::size_t>(node)];
        if (p >= closedMark) p -= closedMark;
        node = p;
    }
    // The polygons each straight piece crosses, joined where one ends and the next begins.
    count = 0;
    dtPolyRef at = from;
    const float* p = a;
    for (std::size_t i = g.route.size(); i-- > 0;) {
        const int node = g.route[i];
        if (!Sees(s, at, p, point(node), piece, n)) return false;
        const int skip = count > 0 ? 1 : 0;
        if (count + n - skip > kMaxPathPolys) return false;
        std::copy(piece + skip, piece + n, polys + count);
        count += n - skip;
        at = piece[n - 1];
        p = point(node);
    }
    // A polygon crossed twice closes a loop: the corridor goes on from its last visit.
    for (int i = 0; i < count; ++i) {
        for (int j = count - 1; j > i; --j) {
            if (polys[j] != polys[i]) continue;
            std::copy(polys + j, polys + count, polys + i);
            count -= j - i;
            break;
        }
    }
    return count > 0 && polys[0] == from && polys[count - 1] == to;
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
    // The polygon search tells whether the target is reachable; the corner graph then gives the
    // shortest way. The polygon search goes from edge middle to edge middle, so its corridor can
    // run round the far side of an obstacle: when the corner graph has no way (an outline that
    // pinches), a search the other way round gives another corridor, and the one whose
    // straightened path is shortest wins. (Searches with ray casts while searching cost minutes
    // on a mesh made to be slow.)
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus st = s->query->findPath(startRef, endRef, a, b, filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count <= 0) return false;
    dtPolyRef other[kMaxPathPolys];
    const bool complete = polys[count - 1] == endRef;
    int shortest = 0;
    if (complete && count > 1 && CornerRoute(*s, startRef, a, endRef, b, other, shortest)) {
        std::copy(other, other + shortest, polys);
        count = shortest;
    } else if (complete && count > 2) {
        int n = 0;
        if (dtStatusSucceed(s->query->findPath(endRef, startRef, b, a, filter, other, &n, kMaxPathPolys)) && n > 0) {
            std::reverse(other, other + n);
            if (other[0] == startRef && other[n - 1] == endRef &&
                StraightLength(*s, a, b, other, n) < StraightLength(*s, a, b, polys, count)) {
                std::copy(other, other + n, polys);
                count = n;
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

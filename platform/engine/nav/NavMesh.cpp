#include "platform/engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/nav/DetourSetUp.h"
#include "platform/engine/nav/NavQuery.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

// Polygons of the library's own search when the shortest-way search gives up.
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 4096;
// Search nodes one shortest-way search may make before it gives up (and the library's polygon
// search stands in): about 4 MiB at most, far above what a mesh of a few thousand polygons needs.
constexpr std::size_t kMaxSearchNodes = 1u << 16;
// Polygons a route may hold.
constexpr std::size_t kMaxRoutePolys = 4096;
// A point this close to a vertex or an edge (seen from above) lies on it, in all the polygons
// that share it.
constexpr double kOnEps = 1e-3;
// Sides of lines closer than this count as on the line.
constexpr double kLineEps = 1e-5;

struct P2 {
    double x = 0.0, z = 0.0;
};
P2 Sub(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
double Cross(P2 a, P2 b) { return a.x * b.z - a.z * b.x; }
double Dist(P2 a, P2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }
// Twice the signed area of (a, b, c): positive when c lies to the left of a -> b.
double Orient(P2 a, P2 b, P2 c) { return Cross(Sub(b, a), Sub(c, a)); }
// The signed distance of c from the line a -> b (a and b apart).
double Side(P2 a, P2 b, P2 c) { return Orient(a, b, c) / Dist(a, b); }
bool Same(P2 a, P2 b) { return Dist(a, b) <= kLineEps; }
P2 Lerp(P2 a, P2 b, double t) { return {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}; }
double PointSegment(P2 p, P2 a, P2 b) {
    const P2 d = Sub(b, a);
    const double len2 = d.x * d.x + d.z * d.z;
    const double t = len2 > 0.0 ? std::clamp(((p.x - a.x) * d.x + (p.z - a.z) * d.z) / len2, 0.0, 1.0) : 0.0;
    return Dist(p, Lerp(a, b, t));
}

// The walkable polygons of a mesh seen from above, for the shortest-way search: counter-clockwise
// vertices (x, z), the polygon across each edge, and the vertices where the ground meets its
// outline (only there can a shortest way bend).
struct Ground {
    std::vector<P2> verts;
    std::vector<float> heights;
    std::vector<std::uint8_t> corner;
    // Polygon p's vertices and edges: first[p] .. first[p + 1]; edge i runs from vertex i to i + 1.
    std::vector<int> first;
    std::vector<int> polyVerts;
    std::vector<int> neis;  // the passable polygon across the edge, or -1
    std::vector<int> back;  // that polygon's edge leading back
    std::vector<int> component;  // -1 for a polygon that cannot be walked
    std::vector<std::uint8_t> deadEnd;  // one way in and out
    // Polygons that hold each vertex: fanFirst[v] .. fanFirst[v + 1].
    std::vector<int> fanFirst;
    std::vector<int> fan;
    dtPolyRef base = 0;

    int polyCount() const { return static_cast<int>(first.size()) - 1; }
    int size(int p) const { return first[static_cast<std::size_t>(p) + 1] - first[static_cast<std::size_t>(p)]; }
    int vert(int p, int i) const {
        const int n = size(p);
        return polyVerts[static_cast<std::size_t>(first[static_cast<std::size_t>(p)] + ((i % n) + n) % n)];
    }
    P2 at(int p, int i) const { return verts[static_cast<std::size_t>(vert(p, i))]; }
    int nei(int p, int i) const {
        const int n = size(p);
        return neis[static_cast<std::size_t>(first[static_cast<std::size_t>(p)] + ((i % n) + n) % n)];
    }
    int backEdge(int p, int i) const {
        const int n = size(p);
        return back[static_cast<std::size_t>(first[static_cast<std::size_t>(p)] + ((i % n) + n) % n)];
    }
};

struct Surface {
    int id = 0;
    std::shared_ptr<const NavMeshData> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Ground ground;

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// A node of the shortest-way search: the ground seen from `root` through the stretch [left, right]
// of edge `edge` of polygon `poly`, which it leads into; `g` is the length of the way to the root.
struct SearchNode {
    int parent = -1;
    int root = -1;  // a vertex, or -1 for the start
    int poly = -1;  // -1 for a node that reaches the target
    int edge = -1;
    P2 left, right;
    double g = 0.0;
    double f = 0.0;
};

// The search's lists, sized once for the largest mesh met so that a query allocates nothing.
struct Search {
    std::vector<SearchNode> nodes;
    std::vector<std::pair<double, int>> open;
    std::vector<double> rootG;
    std::vector<unsigned> rootStamp;
    std::vector<unsigned> targetStamp;
    std::vector<unsigned> startStamp;
    unsigned stamp = 0;
    std::vector<int> startPolys, targetPolys;
    std::vector<int> chain;
    std::vector<int> roots;
};

struct World {
    std::vector<std::unique_ptr<Surface>> surfaces;
    int nextId = 1;
    dtQueryFilter filter;
    Search search;
    // Corners's straight-path lists, kept for their memory.
    std::vector<dtPolyRef> cornerPolys;
    std::vector<float> cornerPoints;
    std::vector<unsigned char> cornerFlags;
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

bool Passable(const dtPoly& poly) {
    const dtQueryFilter& filter = TheWorld().filter;
    return poly.getType() == DT_POLYTYPE_GROUND && (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}

void BuildGround(Surface& s) {
    Ground& g = s.ground;
    const dtNavMesh* mesh = s.mesh;
    const dtMeshTile* tile = mesh->getTile(0);
    if (!tile || !tile->header) return;
    g.base = mesh->getPolyRefBase(tile);
    const int nverts = tile->header->vertCount;
    const int npolys = tile->header->polyCount;
    g.verts.resize(static_cast<std::size_t>(nverts));
    g.heights.resize(static_cast<std::size_t>(nverts));
    for (int v = 0; v < nverts; ++v) {
        g.verts[static_cast<std::size_t>(v)] = {tile->verts[v * 3], tile->verts[v * 3 + 2]};
        g.heights[static_cast<std::size_t>(v)] = tile->verts[v * 3 + 1];
    }
    g.corner.assign(static_cast<std::size_t>(nverts), 0);
    g.first.assign(1, 0);
    for (int p = 0; p < npolys; ++p) {
        const dtPoly& poly = tile->polys[p];
        int n = Passable(poly) ? std::min<int>(poly.vertCount, DT_VERTS_PER_POLYGON) : 0;
        for (int i = 0; i < n; ++i) n = poly.verts[i] < nverts ? n : 0;
        // Counter-clockwise seen from above, whichever way the library winds them.
        double area = 0.0;
        for (int i = 0; i < n; ++i) {
            area += Cross(g.verts[poly.verts[i]], g.verts[poly.verts[(i + 1) % n]]);
        }
        const bool flip = area < 0.0;
        for (int i = 0; i < n; ++i) {
            // Reversed, vertex i is the old n - 1 - i and edge i the old n - 2 - i.
            const int vi = flip ? n - 1 - i : i;
            const int ei = flip ? (2 * n - 2 - i) % n : i;
            g.polyVerts.push_back(poly.verts[vi]);
            int nb = -1;
            const unsigned short link = poly.neis[ei];
            if (link != 0 && !(link & DT_EXT_LINK) && link - 1 < npolys && Passable(tile->polys[link - 1])) nb = link - 1;
            g.neis.push_back(nb);
        }
        g.first.push_back(static_cast<int>(g.polyVerts.size()));
    }
    // Edges lead back to where they came from; one that does not (a damaged mesh) counts as outline.
    g.back.assign(g.neis.size(), -1);
    for (int p = 0; p < npolys; ++p) {
        const int n = g.size(p);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(g.first[static_cast<std::size_t>(p)] + i);
            const int nb = g.neis[k];
            if (nb < 0) continue;
            const int a = g.vert(p, i), b = g.vert(p, i + 1);
            for (int j = 0; j < g.size(nb); ++j) {
                if (g.vert(nb, j) == b && g.vert(nb, j + 1) == a && g.nei(nb, j) == p) {
                    g.back[k] = j;
                    break;
                }
            }
            if (g.back[k] < 0) g.neis[k] = -1;
        }
    }
    std::vector<int> counts(static_cast<std::size_t>(nverts) + 1, 0);
    g.deadEnd.assign(static_cast<std::size_t>(npolys), 0);
    for (int p = 0; p < npolys; ++p) {
        int ways = 0;
        for (int i = 0; i < g.size(p); ++i) {
            ++counts[static_cast<std::size_t>(g.vert(p, i))];
            if (g.nei(p, i) >= 0) {
                ++ways;
            } else {
                g.corner[static_cast<std::size_t>(g.vert(p, i))] = 1;
                g.corner[static_cast<std::size_t>(g.vert(p, i + 1))] = 1;
            }
        }
        g.deadEnd[static_cast<std::size_t>(p)] = ways <= 1;
    }
    g.fanFirst.assign(static_cast<std::size_t>(nverts) + 1, 0);
    for (int v = 0; v < nverts; ++v) {
        g.fanFirst[static_cast<std::size_t>(v) + 1] = g.fanFirst[static_cast<std::size_t>(v)] + counts[static_cast<std::size_t>(v)];
    }
    g.fan.assign(static_cast<std::size_t>(g.fanFirst.back()), -1);
    std::vector<int> fill(g.fanFirst.begin(), g.fanFirst.end() - 1);
    for (int p = 0; p < npolys; ++p) {
        for (int i = 0; i < g.size(p); ++i) g.fan[static_cast<std::size_t>(fill[static_cast<std::size_t>(g.vert(p, i))]++)] = p;
    }
    // Pieces of ground connected across edges.
    g.component.assign(static_cast<std::size_t>(npolys), -1);
    std::vector<int> stack;
    int pieces = 0;
    for (int p = 0; p < npolys; ++p) {
        if (g.size(p) < 3 || g.component[static_cast<std::size_t>(p)] >= 0) continue;
        g.component[static_cast<std::size_t>(p)] = pieces;
        stack.assign(1, p);
        while (!stack.empty()) {
            const int q = stack.back();
            stack.pop_back();
            for (int i = 0; i < g.size(q); ++i) {
                const int nb = g.nei(q, i);
                if (nb < 0 || g.component[static_cast<std::size_t>(nb)] >= 0) continue;
                g.component[static_cast<std::size_t>(nb)] = pieces;
                stack.push_back(nb);
            }
        }
        ++pieces;
    }
}

std::unique_ptr<Surface> MakeSurface(const std::shared_ptr<const NavMeshData>& data) {
    auto s = std::make_unique<Surface>();
    s->data = data;
    if (!MakeDetourMesh(data->mesh(), kQueryNodes, s->mesh, s->query)) return nullptr;
    BuildGround(*s);
    return s;
}

// The polygon index of a reference into the surface's one tile; -1 for another tile's.
int PolyIndex(const Surface& s, dtPolyRef ref) {
    if (ref == 0 || s.mesh->decodePolyIdTile(ref) != 0) return -1;
    const auto i = static_cast<int>(s.mesh->decodePolyIdPoly(ref));
    return i < s.ground.polyCount() ? i : -1;
}

// Every polygon that holds `p` (in `poly`): the polygon alone, both sides of an edge the point lies
// on, or all the polygons round a vertex.
void PolygonsAt(const Ground& g, int poly, P2 p, std::vector<int>& out) {
    out.clear();
    if (poly < 0 || g.size(poly) < 3) return;
    const int n = g.size(poly);
    for (int i = 0; i < n; ++i) {
        if (Dist(g.at(poly, i), p) > kOnEps) continue;
        const int v = g.vert(poly, i);
        for (int k = g.fanFirst[static_cast<std::size_t>(v)]; k < g.fanFirst[static_cast<std::size_t>(v) + 1]; ++k) {
            const int q = g.fan[static_cast<std::size_t>(k)];
            if (g.size(q) >= 3 && std::find(out.begin(), out.end(), q) == out.end()) out.push_back(q);
        }
        return;
    }
    out.push_back(poly);
    for (int i = 0; i < n; ++i) {
        if (g.nei(poly, i) >= 0 && PointSegment(p, g.at(poly, i), g.at(poly, i + 1)) <= kOnEps) {
            out.push_back(g.nei(poly, i));
        }
    }
}

// The shortest way over a mesh's polygons from a point to another, at any angle: a search over
// stretches of edges, each seen from a root (the start, or an outline vertex the way bends at),
// so the way it finds is the shortest, not the way along the shortest chain of polygons. It
// starts from every polygon that holds the start and ends in any that holds the target, so points
// on edges and vertices are met like any other.
class Shortest {
public:
    Shortest(const Ground& g, Search& s, P2 start, P2 target) : g_(g), s_(s), start_(start), target_(target) {}

    // The node that reaches the target, or -1 when the search found none or gave up.
    int Run() {
        auto& s = s_;
        s.nodes.clear();
        s.open.clear();
        for (int p : s.startPolys) {
            s.nodes.push_back(SearchNode{-1, -1, p, -1, start_, start_, 0.0, 0.0});
            ExpandStart(static_cast<int>(s.nodes.size()) - 1);
        }
        while (!s.open.empty()) {
            std::pop_heap(s.open.begin(), s.open.end(), std::greater<>());
            const int index = s.open.back().second;
            s.open.pop_back();
            const SearchNode node = s.nodes[static_cast<std::size_t>(index)];
            if (node.poly < 0) return index;
            if (node.root >= 0 && node.g > s.rootG[static_cast<std::size_t>(node.root)] + kLineEps) continue;
            if (s.nodes.size() > kMaxSearchNodes) return -1;
            Expand(index);
        }
        return -1;
    }

private:
    P2 RootPoint(int root) const { return root < 0 ? start_ : g_.verts[static_cast<std::size_t>(root)]; }
    bool IsTarget(int p) const { return s_.targetStamp[static_cast<std::size_t>(p)] == s_.stamp; }

    // A lower bound of the way from the root through the stretch to the target.
    double Heuristic(P2 r, P2 left, P2 right) const {
        P2 t = target_;
        const double lr = Dist(left, right);
        if (!(lr > kLineEps)) return Dist(r, t);
        const double sr = Orient(right, left, r), st = Orient(right, left, t);
        if (std::fabs(sr) <= kLineEps * lr) return Dist(r, t);
        // A target on the root's side is reached by crossing the stretch and coming back.
        if ((sr > 0.0) == (st > 0.0)) {
            const P2 d = Sub(left, right);
            const double k = 2.0 * st / (lr * lr);
            t = {t.x + k * d.z, t.z - k * d.x};
        }
        if (Orient(r, right, t) < 0.0) return Dist(r, right) + Dist(right, t);
        if (Orient(r, left, t) > 0.0) return Dist(r, left) + Dist(left, t);
        return Dist(r, t);
    }

    void Push(int parent, int root, int poly, int edge, P2 left, P2 right, double g) {
        const P2 r = RootPoint(root);
        SearchNode n{parent, root, poly, edge, left, right, g, g + Heuristic(r, left, right)};
        s_.nodes.push_back(n);
        s_.open.push_back({n.f, static_cast<int>(s_.nodes.size()) - 1});
        std::push_heap(s_.open.begin(), s_.open.end(), std::greater<>());
    }

    void PushTarget(int parent, int root, double g) {
        s_.nodes.push_back(SearchNode{parent, root, -1, -1, target_, target_, g, g});
        s_.open.push_back({g, static_cast<int>(s_.nodes.size()) - 1});
        std::push_heap(s_.open.begin(), s_.open.end(), std::greater<>());
    }

    // Whether a new root may be made at vertex v with way length g (a shorter way to it was not
    // found before).
    bool TakeRoot(int v, double g) {
        const auto k = static_cast<std::size_t>(v);
        if (s_.rootStamp[k] == s_.stamp) {
            if (g > s_.rootG[k] + kLineEps) return false;
            s_.rootG[k] = std::min(s_.rootG[k], g);
            return true;
        }
        s_.rootStamp[k] = s_.stamp;
        s_.rootG[k] = g;
        return true;
    }

    // Leads through edge i of polygon p, from `from` (its right end seen from the root) to `to`,
    // unless the polygon beyond is a dead end without the target, or the root sees the stretch
    // edge on (only a root at one of its ends sees through such a stretch: all of the polygon beyond).
    void Lead(int parent, int root, int p, int i, P2 from, P2 to, double g) {
        const int nb = g_.nei(p, i);
        if (nb < 0) return;
        if (g_.deadEnd[static_cast<std::size_t>(nb)] && !IsTarget(nb)) return;
        if (!(Dist(from, to) > kLineEps)) return;
        const P2 r = RootPoint(root);
        const P2 a = g_.at(p, i), b = g_.at(p, i + 1);
        if (!Same(r, a) && !Same(r, b) && std::fabs(Side(a, b, r)) <= kLineEps) return;
        Push(parent, root, nb, g_.backEdge(p, i), to, from, g);
    }

    void ExpandStart(int index) {
        const SearchNode n = s_.nodes[static_cast<std::size_t>(index)];
        if (IsTarget(n.poly)) PushTarget(index, -1, Dist(start_, target_));
        const int size = g_.size(n.poly);
        for (int i = 0; i < size; ++i) {
            const P2 a = g_.at(n.poly, i), b = g_.at(n.poly, i + 1);
            // An edge the start lies on leads into a polygon that holds the start too.
            if (PointSegment(start_, a, b) <= kOnEps) continue;
            Lead(index, -1, n.poly, i, a, b, 0.0);
        }
    }

    void Expand(int index) {
        const SearchNode n = s_.nodes[static_cast<std::size_t>(index)];
        const int p = n.poly, e = n.edge, size = g_.size(p);
        const P2 r = RootPoint(n.root);
        const P2 entryLeft = g_.at(p, e), entryRight = g_.at(p, e + 1);
        // A root at an end of the edge it looks through sees the whole polygon.
        if (Same(r, entryLeft) || Same(r, entryRight)) {
            if (IsTarget(p)) PushTarget(index, n.root, n.g + Dist(r, target_));
            for (int j = 1; j < size; ++j) {
                const int i = e + j;
                Lead(index, n.root, p, i, g_.at(p, i), g_.at(p, i + 1), n.g);
            }
            return;
        }
        const P2 left = n.left, right = n.right;
        const double lr = Dist(r, right), ll = Dist(r, left);
        if (!(lr > 0.0) || !(ll > 0.0)) return;
        // The boundary from the entry's right end round to its left end: w(0) .. w(size - 1).
        auto w = [&](int k) { return g_.at(p, e + 1 + k); };
        auto sideR = [&](int k) { return Orient(r, right, w(k)) / lr; };
        auto sideL = [&](int k) { return Orient(r, left, w(k)) / ll; };
        const int last = size - 2;  // edges 0 .. last, edge k from w(k) to w(k + 1)
        // Where the ray through the right end leaves the polygon.
        int iR = last;
        for (int k = 0; k <= last; ++k) {
            if (sideR(k + 1) > kLineEps) {
                iR = k;
                break;
            }
        }
        P2 exitR = w(iR);
        {
            const double a = sideR(iR), b = sideR(iR + 1);
            if (a < -kLineEps && b > a) exitR = Lerp(w(iR), w(iR + 1), std::clamp(a / (a - b), 0.0, 1.0));
        }
        int iL = 0;
        for (int k = last; k >= 0; --k) {
            if (sideL(k) < -kLineEps) {
                iL = k;
                break;
            }
        }
        P2 exitL = w(iL + 1);
        {
            const double a = sideL(iL), b = sideL(iL + 1);
            if (b > kLineEps && b > a) exitL = Lerp(w(iL), w(iL + 1), std::clamp(a / (a - b), 0.0, 1.0));
        }
        if (iL < iR) {
            iL = iR;
            exitL = exitR;
        }
        const bool rightCorner = Same(right, w(0)) && g_.corner[static_cast<std::size_t>(g_.vert(p, e + 1))];
        const bool leftCorner = Same(left, w(size - 1)) && g_.corner[static_cast<std::size_t>(g_.vert(p, e))];
        if (IsTarget(p)) {
            const double tr = Orient(r, right, target_) / lr, tl = Orient(r, left, target_) / ll;
            if (tr >= -kLineEps && tl <= kLineEps) {
                PushTarget(index, n.root, n.g + Dist(r, target_));
            } else if (tr < -kLineEps && rightCorner) {
                PushTarget(index, g_.vert(p, e + 1), n.g + lr + Dist(right, target_));
            } else if (tl > kLineEps && leftCorner) {
                PushTarget(index, g_.vert(p, e), n.g + ll + Dist(left, target_));
            }
        }
        // Seen from the root.
        for (int k = iR; k <= iL; ++k) {
            Lead(index, n.root, p, e + 1 + k, k == iR ? exitR : w(k), k == iL ? exitL : w(k + 1), n.g);
        }
        // Behind the ends, seen from them when they are corners.
        if (rightCorner) {
            const int v = g_.vert(p, e + 1);
            const double g = n.g + lr;
            if (TakeRoot(v, g)) {
                for (int k = 0; k <= iR; ++k) Lead(index, v, p, e + 1 + k, w(k), k == iR ? exitR : w(k + 1), g);
            }
        }
        if (leftCorner) {
            const int v = g_.vert(p, e);
            const double g = n.g + ll;
            if (TakeRoot(v, g)) {
                for (int k = iL; k <= last; ++k) Lead(index, v, p, e + 1 + k, k == iL ? exitL : w(k), w(k + 1), g);
            }
        }
    }

    const Ground& g_;
    Search& s_;
    P2 start_, target_;
};

// The library's polygon search, where the shortest-way search gives up: the corridor of polygons
// from edge middle to edge middle, which may stop short of `to` (`reached` tells).
bool PolygonCorridor(Surface& s, dtPolyRef from, const float* a, dtPolyRef to, const float* b, std::vector<std::uint64_t>& out,
                     bool& reached) {
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(s.query->findPath(from, to, a, b, &TheWorld().filter, polys, &count, kMaxPathPolys)) || count <= 0) {
        return false;
    }
    out.assign(polys, polys + count);
    reached = polys[count - 1] == to;
    return true;
}

struct RouteKind {
    bool shortest = false;  // found by the shortest-way search, with its corners
    bool reached = false;   // the polygons end at the target's
};

// The shortest route from `a` (in polygon `from`) to `b` (in `to`, reachable from `from`): its
// polygons into `polys` and, when `corners` is given, the corners it bends at (vertices).
bool Route(Surface& s, dtPolyRef from, const Vector3& a, dtPolyRef to, const Vector3& b, std::vector<std::uint64_t>& polys,
           std::vector<Vector3>* corners, RouteKind& kind) {
    kind = RouteKind{};
    const Ground& g = s.ground;
    Search& search = TheWorld().search;
    const int fromIndex = PolyIndex(s, from), toIndex = PolyIndex(s, to);
    const P2 pa{a.x, a.z}, pb{b.x, b.z};
    PolygonsAt(g, fromIndex, pa, search.startPolys);
    PolygonsAt(g, toIndex, pb, search.targetPolys);
    if (search.startPolys.empty() || search.targetPolys.empty()) return false;
    const auto npolys = static_cast<std::size_t>(g.polyCount());
    if (search.targetStamp.size() < npolys) search.targetStamp.resize(npolys, 0);
    if (search.rootG.size() < g.verts.size()) {
        search.rootG.resize(g.verts.size(), 0.0);
        search.rootStamp.resize(g.verts.size(), 0);
    }
    if (++search.stamp == 0) {
        std::fill(search.targetStamp.begin(), search.targetStamp.end(), 0u);
        std::fill(search.rootStamp.begin(), search.rootStamp.end(), 0u);
        search.stamp = 1;
    }
    for (int p : search.targetPolys) search.targetStamp[static_cast<std::size_t>(p)] = search.stamp;
    const int found = Shortest(g, search, pa, pb).Run();
    if (found < 0) {
        float fa[3], fb[3];
        ToArray(a, fa);
        ToArray(b, fb);
        if (corners) corners->clear();
        return PolygonCorridor(s, from, fa, to, fb, polys, kind.reached);
    }
    // The chain of polygons from the start's to the target's, and the corners between.
    search.chain.clear();
    search.roots.clear();
    for (int k = search.nodes[static_cast<std::size_t>(found)].parent; k >= 0;) {
        const SearchNode& n = search.nodes[static_cast<std::size_t>(k)];
        search.chain.push_back(n.poly);
        k = n.parent;
    }
    for (int k = found; k >= 0;) {
        const SearchNode& n = search.nodes[static_cast<std::size_t>(k)];
        if (n.root >= 0 && (search.roots.empty() || search.roots.back() != n.root)) search.roots.push_back(n.root);
        k = n.parent;
    }
    if (search.chain.size() > kMaxRoutePolys) return false;
    polys.clear();
    for (auto it = search.chain.rbegin(); it != search.chain.rend(); ++it) polys.push_back(g.base | static_cast<dtPolyRef>(*it));
    // A polygon met twice closes a loop (only where the search met equal ways): the route goes on
    // from its last visit.
    for (std::size_t i = 0; i < polys.size(); ++i) {
        for (std::size_t j = polys.size() - 1; j > i; --j) {
            if (polys[j] != polys[i]) continue;
            polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(i), polys.begin() + static_cast<std::ptrdiff_t>(j));
            break;
        }
    }
    if (corners) {
        corners->clear();
        for (auto it = search.roots.rbegin(); it != search.roots.rend(); ++it) {
            const auto v = static_cast<std::size_t>(*it);
            corners->push_back({static_cast<float>(g.verts[v].x), g.heights[v], static_cast<float>(g.verts[v].z)});
        }
    }
    kind.shortest = kind.reached = true;
    return true;
}

// The point of the ground that `from` can reach nearest to `target`, and its polygon.
bool NearestReachable(Surface& s, dtPolyRef from, const Vector3& start, const Vector3& target, dtPolyRef& ref, Vector3& point) {
    const Ground& g = s.ground;
    Search& search = TheWorld().search;
    PolygonsAt(g, PolyIndex(s, from), {start.x, start.z}, search.startPolys);
    float t[3];
    ToArray(target, t);
    bool found = false;
    float best = 0.0f;
    for (int p = 0; p < g.polyCount(); ++p) {
        const int piece = g.component[static_cast<std::size_t>(p)];
        if (piece < 0) continue;
        bool reachable = false;
        for (int q : search.startPolys) reachable = reachable || g.component[static_cast<std::size_t>(q)] == piece;
        if (!reachable) continue;
        float c[3];
        const dtPolyRef r = g.base | static_cast<dtPolyRef>(p);
        if (dtStatusFailed(s.query->closestPointOnPoly(r, t, c, nullptr))) continue;
        const float d = dtVdistSqr(c, t);
        if (!found || d < best) {
            found = true;
            best = d;
            ref = r;
            point = FromArray(c);
        }
    }
    return found;
}

bool Connected(const Surface& s, dtPolyRef a, const Vector3& pa, dtPolyRef b, const Vector3& pb) {
    const Ground& g = s.ground;
    Search& search = TheWorld().search;
    PolygonsAt(g, PolyIndex(s, a), {pa.x, pa.z}, search.startPolys);
    PolygonsAt(g, PolyIndex(s, b), {pb.x, pb.z}, search.targetPolys);
    for (int p : search.startPolys) {
        for (int q : search.targetPolys) {
            if (g.component[static_cast<std::size_t>(p)] == g.component[static_cast<std::size_t>(q)]) return true;
        }
    }
    return false;
}

// Plans from `from` to the point of a mesh nearest `target`: complete when that point is reached,
// else a partial route to the reachable point nearest it. Corners as Route gives them.
bool PlanRoute(const navquery::Location& from, const Vector3& target, navquery::Corridor& out, std::vector<Vector3>* corners,
               RouteKind& kind) {
    Surface* s = Find(from.surface);
    if (!s || !Usable(target)) return false;
    navquery::Location end;
    if (!navquery::FindNearest(target, {10.0f, 20.0f, 10.0f}, end)) return false;
    const auto startRef = static_cast<dtPolyRef>(from.poly);
    dtPolyRef endRef = static_cast<dtPolyRef>(end.poly);
    Vector3 endPoint = end.point;
    out.partial = end.surface != from.surface || !Connected(*s, startRef, from.point, endRef, end.point);
    if (out.partial && !NearestReachable(*s, startRef, from.point, end.point, endRef, endPoint)) return false;
    if (!Route(*s, startRef, from.point, endRef, endPoint, out.polys, corners, kind) || out.polys.empty()) return false;
    out.target = endPoint;
    if (!kind.reached) {
        // The stand-in search stopped short: the route ends at its last polygon's point nearest the target.
        out.partial = true;
        float t[3], c[3];
        ToArray(endPoint, t);
        if (dtStatusSucceed(s->query->closestPointOnPoly(static_cast<dtPolyRef>(out.polys.back()), t, c, nullptr))) {
            out.target = FromArray(c);
        }
    }
    return true;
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
    // Kept from call to call for their memory (main thread only).
    static navquery::Corridor corridor;
    static std::vector<Vector3> bends;
    bends.clear();
    RouteKind kind;
    if (!PlanRoute(from, target, corridor, &bends, kind)) return false;
    path.corners.push_back(from.point);
    if (!kind.shortest) {
        // The library's corridor stood in: its straight path.
        bool end = false;
        navquery::Corners(from, corridor, static_cast<int>(kMaxRoutePolys), bends, end);
        path.corners.insert(path.corners.end(), bends.begin(), bends.end());
    } else {
        path.corners.insert(path.corners.end(), bends.begin(), bends.end());
        path.corners.push_back(corridor.target);
    }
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
    RouteKind kind;
    return PlanRoute(from, target, out, nullptr, kind);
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
    // Kept lists: an agent asks for its next corners every frame.
    auto& world = TheWorld();
    const std::size_t npolys = std::min(corridor.polys.size(), kMaxRoutePolys);
    world.cornerPolys.resize(npolys);
    for (std::size_t i = 0; i < npolys; ++i) world.cornerPolys[i] = static_cast<dtPolyRef>(corridor.polys[i]);
    const int want = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(max) + 1, npolys + 2));
    world.cornerPoints.resize(static_cast<std::size_t>(want) * 3);
    world.cornerFlags.resize(static_cast<std::size_t>(want));
    float a[3], b[3];
    ToArray(from.point, a);
    ToArray(corridor.target, b);
    int count = 0;
    if (dtStatusFailed(s->query->findStraightPath(a, b, world.cornerPolys.data(), static_cast<int>(npolys),
                                                  world.cornerPoints.data(), world.cornerFlags.data(), nullptr, &count,
                                                  want))) {
        return 0;
    }
    // The first point is the start itself.
    for (int i = 1; i < count; ++i) {
        out.push_back(FromArray(&world.cornerPoints[static_cast<std::size_t>(i) * 3]));
        lastIsEnd = (world.cornerFlags[static_cast<std::size_t>(i)] & DT_STRAIGHTPATH_END) != 0;
    }
    return static_cast<int>(out.size());
}

}  // namespace navquery

}  // namespace engine

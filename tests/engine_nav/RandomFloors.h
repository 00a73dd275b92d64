#pragma once

// Random floors with turned box obstacles, and the references paths over them are held against:
// the shortest way over the baked mesh's own walkable area (a visibility graph over the corners of
// its outline), and the distance from a segment to an obstacle. Shared by the path tests and the
// benchmark.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"

namespace navref {

using engine::Vector3;

struct P2 {
    double x, z;
};
inline P2 Sub(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
inline double Dot(P2 a, P2 b) { return a.x * b.x + a.z * b.z; }
inline double Cross(P2 a, P2 b) { return a.x * b.z - a.z * b.x; }
inline double Dist(P2 a, P2 b) { return std::hypot(a.x - b.x, a.z - b.z); }

inline double PointSegment(P2 p, P2 a, P2 b) {
    const P2 d = Sub(b, a);
    const double len2 = Dot(d, d);
    const double t = len2 > 0 ? std::clamp(Dot(Sub(p, a), d) / len2, 0.0, 1.0) : 0.0;
    return Dist(p, {a.x + d.x * t, a.z + d.z * t});
}

inline bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
    const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
    const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A turned box seen from above: a convex outline, counter-clockwise.
struct Block {
    std::vector<P2> corners;
    bool Inside(P2 p, double margin) const {
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const P2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const P2 e = Sub(b, a);
            if (Cross(e, Sub(p, a)) / std::hypot(e.x, e.z) < -margin) return false;
        }
        return true;
    }
    // Whether the open segment passes through the inside (touching the outline is allowed).
    bool Blocks(P2 p, P2 q) const {
        double t0 = 0, t1 = 1;
        const P2 d = Sub(q, p);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const P2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const P2 e = Sub(b, a);
            const double num = Cross(e, Sub(p, a)), den = Cross(e, d);
            // Inside where cross(e, p + t d - a) > 0.
            if (std::fabs(den) < 1e-12) {
                if (num <= 1e-9) return false;
                continue;
            }
            const double t = -num / den;
            if (den > 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            if (t1 - t0 <= 1e-9) return false;
        }
        return t1 - t0 > 1e-9;
    }
    // The distance from a segment to the outline's inside: 0 when they meet.
    double Distance(P2 p, P2 q) const {
        if (Inside(p, 0) || Inside(q, 0)) return 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const P2 a = corners[i], b = corners[(i + 1) % corners.size()];
            if (SegmentsCross(p, q, a, b)) return 0;
            best = std::min({best, PointSegment(a, p, q), PointSegment(p, a, b), PointSegment(q, a, b)});
        }
        return best;
    }
};

// A floor of 60 x 60 with ten boxes of random sizes, turned by random angles.
struct Floor {
    engine::NavMeshBuildInput input;
    std::vector<double> cx, cz, sx, sz, angle;
    Block Outline(std::size_t i, double grow) const {
        // The engine turns by y clockwise seen from above (x towards -z).
        const double ra = angle[i] * 3.14159265358979 / 180.0, c = std::cos(ra), s = std::sin(ra);
        Block b;
        const double hx = sx[i] * 0.5 + grow, hz = sz[i] * 0.5 + grow;
        for (P2 l : {P2{-hx, -hz}, P2{hx, -hz}, P2{hx, hz}, P2{-hx, hz}}) {
            b.corners.push_back({cx[i] + c * l.x + s * l.z, cz[i] - s * l.x + c * l.z});
        }
        double area = 0;
        for (std::size_t k = 0; k < 4; ++k) area += Cross(b.corners[k], b.corners[(k + 1) % 4]);
        if (area < 0) std::reverse(b.corners.begin(), b.corners.end());
        return b;
    }
    std::vector<Block> Outlines(double grow) const {
        std::vector<Block> out;
        for (std::size_t i = 0; i < cx.size(); ++i) out.push_back(Outline(i, grow));
        return out;
    }
};
inline constexpr double kSide = 60;

inline Floor RandomFloor(std::mt19937& rng, int boxes = 10) {
    std::uniform_real_distribution<double> pos(4, 56), size(1.5, 7), turn(0, 180);
    Floor f;
    f.input.AddFloor(0, 0, float(kSide), float(kSide), 0);
    for (int i = 0; i < boxes; ++i) {
        f.cx.push_back(pos(rng));
        f.cz.push_back(pos(rng));
        f.sx.push_back(size(rng));
        f.sz.push_back(size(rng) * 0.5);
        f.angle.push_back(turn(rng));
        f.input.AddBoxObstacle(Vector3(float(f.cx.back()), 1, float(f.cz.back())),
                               Vector3(float(f.sx.back()), 4, float(f.sz.back())),
                               engine::Quaternion::Euler(0, float(f.angle.back()), 0));
    }
    return f;
}


// The walkable area of a baked mesh seen from above, read from the mesh file's own polygons (not
// through the path finding): its outline, the outline's corners where the ground turns round more
// than a half turn, and which of those see each other.
class MeshArea {
public:
    explicit MeshArea(const engine::NavMeshData::Mesh& m) {
        const std::size_t nvp = m.vertsPerPoly;
        for (std::size_t v = 0; v < m.vertCount(); ++v) {
            // As the path finding places them, in single precision.
            const float x = m.bmin[0] + float(m.verts[v * 3]) * m.cellSize;
            const float z = m.bmin[2] + float(m.verts[v * 3 + 2]) * m.cellSize;
            verts.push_back({x, z});
        }
        for (std::size_t p = 0; p < m.polyCount(); ++p) {
            std::vector<int> poly;
            for (std::size_t i = 0; i < nvp; ++i) {
                const auto v = m.polys[p * nvp * 2 + i];
                if (v == engine::NavMeshData::kNoIndex) break;
                poly.push_back(v);
            }
            double a = 0;
            for (std::size_t i = 0; i < poly.size(); ++i) a += Cross(verts[std::size_t(poly[i])], verts[std::size_t(poly[(i + 1) % poly.size()])]);
            if (a < 0) std::reverse(poly.begin(), poly.end());
            polys.push_back(poly);
        }
        // An edge that no other polygon holds the other way round is outline.
        std::vector<std::vector<std::pair<int, int>>> at(verts.size());  // (to, polygon) per from
        for (std::size_t p = 0; p < polys.size(); ++p) {
            for (std::size_t i = 0; i < polys[p].size(); ++i) {
                at[std::size_t(polys[p][i])].push_back({polys[p][(i + 1) % polys[p].size()], int(p)});
            }
        }
        neighbours.resize(polys.size());
        std::vector<double> angle(verts.size(), 0);
        std::vector<int> outlineEdges(verts.size(), 0);
        for (std::size_t p = 0; p < polys.size(); ++p) {
            const auto& poly = polys[p];
            const std::size_t n = poly.size();
            for (std::size_t i = 0; i < n; ++i) {
                const int a = poly[i], b = poly[(i + 1) % n];
                int across = -1;
                for (const auto& [to, q] : at[std::size_t(b)]) across = to == a ? q : across;
                neighbours[p].push_back(across);
                if (across < 0) {
                    outline.push_back({a, b});
                    ++outlineEdges[std::size_t(a)];
                    ++outlineEdges[std::size_t(b)];
                }
                const P2 v = verts[std::size_t(a)], u = verts[std::size_t(poly[(i + n - 1) % n])], w = verts[std::size_t(b)];
                angle[std::size_t(a)] += std::atan2(std::fabs(Cross(Sub(u, v), Sub(w, v))), Dot(Sub(u, v), Sub(w, v)));
            }
        }
        for (const auto& [i, j] : outline) {
            const P2 a = verts[std::size_t(i)], b = verts[std::size_t(j)];
            edges.push_back({a, b, Dist(a, b), {std::min(a.x, b.x), std::min(a.z, b.z)}, {std::max(a.x, b.x), std::max(a.z, b.z)}});
        }
        for (std::size_t v = 0; v < verts.size(); ++v) {
            if (outlineEdges[v] > 2 || (outlineEdges[v] == 2 && angle[v] > 3.14159265358979 + 1e-6)) corners.push_back(int(v));
        }
        // Polygons by the cells of a coarse grid they overlap, for finding the one under a point.
        for (std::size_t p = 0; p < polys.size(); ++p) {
            double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
            for (int v : polys[p]) {
                lo[0] = std::min(lo[0], verts[std::size_t(v)].x), hi[0] = std::max(hi[0], verts[std::size_t(v)].x);
                lo[1] = std::min(lo[1], verts[std::size_t(v)].z), hi[1] = std::max(hi[1], verts[std::size_t(v)].z);
            }
            for (int cx = Cell(lo[0] - 1e-3); cx <= Cell(hi[0] + 1e-3); ++cx) {
                for (int cz = Cell(lo[1] - 1e-3); cz <= Cell(hi[1] + 1e-3); ++cz) cells[Key(cx, cz)].push_back(int(p));
            }
        }
        component.assign(polys.size(), -1);
        for (std::size_t p = 0; p < polys.size(); ++p) {
            if (component[p] >= 0) continue;
            std::vector<std::size_t> stack{p};
            component[p] = int(p);
            while (!stack.empty()) {
                const std::size_t q = stack.back();
                stack.pop_back();
                for (int nb : neighbours[q]) {
                    if (nb >= 0 && component[std::size_t(nb)] < 0) {
                        component[std::size_t(nb)] = int(p);
                        stack.push_back(std::size_t(nb));
                    }
                }
            }
        }
        sight.resize(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            for (std::size_t j = i + 1; j < corners.size(); ++j) {
                const P2 a = verts[std::size_t(corners[i])], b = verts[std::size_t(corners[j])];
                if (!Clear(a, b)) continue;
                sight[i].push_back({j, Dist(a, b)});
                sight[j].push_back({i, Dist(a, b)});
            }
        }
    }

    std::vector<P2> verts;
    std::vector<std::vector<int>> polys;       // counter-clockwise
    std::vector<std::vector<int>> neighbours;  // across each edge, -1 for outline
    std::vector<std::pair<int, int>> outline;
    std::vector<int> corners;
    std::vector<int> component;  // per polygon: a name of its connected piece

    // The polygon that holds p (on its outline too), or -1.
    int PolygonAt(P2 p, double tolerance = 1e-6) const {
        const auto cell = cells.find(Key(Cell(p.x), Cell(p.z)));
        if (cell == cells.end()) return -1;
        for (int k : cell->second) {
            bool in = true;
            const auto& poly = polys[std::size_t(k)];
            for (std::size_t i = 0; i < poly.size() && in; ++i) {
                const P2 a = verts[std::size_t(poly[i])], b = verts[std::size_t(poly[(i + 1) % poly.size()])];
                in = Cross(Sub(b, a), Sub(p, a)) / Dist(a, b) >= -tolerance;
            }
            if (in) return k;
        }
        return -1;
    }
    bool Inside(P2 p) const { return PolygonAt(p) >= 0; }

    // Whether the segment lies in the walkable area (its outline included).
    bool Clear(P2 a, P2 b) const {
        const double len = Dist(a, b);
        if (len < 1e-9) return Inside(a);
        constexpr double eps = 1e-7;
        const double lo[2] = {std::min(a.x, b.x) - eps, std::min(a.z, b.z) - eps};
        const double hi[2] = {std::max(a.x, b.x) + eps, std::max(a.z, b.z) + eps};
        std::vector<double> cuts{0.0, 1.0};
        for (const auto& e : edges) {
            if (e.hi[0] < lo[0] || e.lo[0] > hi[0] || e.hi[1] < lo[1] || e.lo[1] > hi[1]) continue;
            const P2 c = e.a, d = e.b;
            const double d1 = Cross(Sub(b, a), Sub(c, a)) / len, d2 = Cross(Sub(b, a), Sub(d, a)) / len;
            const double d3 = Cross(Sub(d, c), Sub(a, c)) / e.length, d4 = Cross(Sub(d, c), Sub(b, c)) / e.length;
            if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps))) {
                return false;
            }
            // Where the outline touches the segment, the pieces between are tested one by one.
            // (Generously: a piece must not start or end at an outline vertex it passes close by.)
            for (const P2& v : {c, d}) {
                if (PointSegment(v, a, b) < 1e-4) cuts.push_back(Dot(Sub(v, a), Sub(b, a)) / (len * len));
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t k = 1; k < cuts.size(); ++k) {
            if (cuts[k] - cuts[k - 1] < 1e-9) continue;
            for (double f : {0.3, 0.7}) {
                const double t = cuts[k - 1] + (cuts[k] - cuts[k - 1]) * f;
                if (!Inside({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t})) return false;
            }
        }
        return Inside(a) && Inside(b);
    }

    // The length of the shortest way from one point of the area to another; -1 when none exists.
    double Shortest(P2 from, P2 to) const {
        if (!Inside(from) || !Inside(to)) return -1;
        if (Clear(from, to)) return Dist(from, to);
        const std::size_t n = corners.size();
        // Nodes: the corners, then the start, then the target.
        std::vector<double> best(n + 2, std::numeric_limits<double>::infinity());
        std::vector<double> toTarget(n, -1);
        for (std::size_t i = 0; i < n; ++i) {
            const P2 c = verts[std::size_t(corners[i])];
            if (Clear(c, to)) toTarget[i] = Dist(c, to);
        }
        using Item = std::pair<double, std::size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        for (std::size_t i = 0; i < n; ++i) {
            const P2 c = verts[std::size_t(corners[i])];
            if (Clear(from, c)) {
                best[i] = Dist(from, c);
                open.push({best[i], i});
            }
        }
        double result = -1;
        while (!open.empty()) {
            auto [d, i] = open.top();
            open.pop();
            if (d > best[i]) continue;
            if (i == n + 1) {
                result = d;
                break;
            }
            if (toTarget[i] >= 0 && d + toTarget[i] < best[n + 1]) {
                best[n + 1] = d + toTarget[i];
                open.push({best[n + 1], n + 1});
            }
            for (const auto& [j, l] : sight[i]) {
                if (d + l < best[j]) {
                    best[j] = d + l;
                    open.push({best[j], j});
                }
            }
        }
        return result;
    }

    // The point of the area nearest p among the polygons of the piece that holds `in`.
    P2 NearestInPieceOf(P2 in, P2 p) const {
        const int piece = component[std::size_t(PolygonAt(in))];
        P2 best{0, 0};
        double bestD = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < polys.size(); ++k) {
            if (component[k] != piece) continue;
            if (PolygonAt(p) == int(k)) return p;
            const auto& poly = polys[k];
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const P2 a = verts[std::size_t(poly[i])], b = verts[std::size_t(poly[(i + 1) % poly.size()])];
                const P2 d = Sub(b, a);
                const double t = std::clamp(Dot(Sub(p, a), d) / Dot(d, d), 0.0, 1.0);
                const P2 q{a.x + d.x * t, a.z + d.z * t};
                if (Dist(p, q) < bestD) {
                    bestD = Dist(p, q);
                    best = q;
                }
            }
        }
        return best;
    }

private:
    static int Cell(double x) { return int(std::floor(x / 2.0)); }
    static long long Key(int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); }
    struct Edge {
        P2 a, b;
        double length;
        double lo[2], hi[2];
    };
    std::vector<Edge> edges;
    std::vector<std::vector<std::pair<std::size_t, double>>> sight;
    std::unordered_map<long long, std::vector<int>> cells;
};

// A trip between two random points well clear of the obstacles, with the reference's length
// (negative when the reference finds no way).
struct Trip {
    P2 from, to;
    double reference = -1;
};

struct FloorCase {
    std::shared_ptr<engine::NavMeshData> mesh;
    std::shared_ptr<const MeshArea> area;
    std::vector<Block> solid;
    std::vector<Trip> trips;
};

// Floors of fifty trips each (six floors of ten boxes, unless asked otherwise), baked with the
// given settings; each trip's reference is the shortest way over its mesh's own area. Empty (with
// the fault) when a bake fails.
inline std::vector<FloorCase> RandomFloorCases(const engine::NavMeshBuildSettings& settings, std::string* fault,
                                               int floors = 6, int boxes = 10, unsigned seed = 5) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(4, 56);
    std::vector<FloorCase> cases;
    for (int floor = 0; floor < floors; ++floor) {
        const Floor f = RandomFloor(rng, boxes);
        FloorCase c;
        c.solid = f.Outlines(0);
        auto built = engine::NavMeshBuilder::Build(f.input, settings, fault);
        if (!built) return {};
        c.mesh = std::make_shared<engine::NavMeshData>("Floor", *built);
        c.area = std::make_shared<MeshArea>(*built);
        for (int k = 0; k < 50; ++k) {
            P2 ends[2];
            for (P2& e : ends) {
                for (;;) {
                    e = {pos(rng) - 2, pos(rng) + 2};
                    bool free = true;
                    // Clear of every obstacle by more than the mesh keeps, so both ends are on it.
                    for (const auto& b : c.solid) free = free && !b.Inside(e, 1.5);
                    if (free) break;
                }
            }
            c.trips.push_back({ends[0], ends[1], c.area->Shortest(ends[0], ends[1])});
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

inline Vector3 At(P2 p) { return Vector3(float(p.x), 0, float(p.z)); }

// Whether a computed path reaches the trip's end.
inline bool Reaches(const engine::NavMeshPath& path, const Trip& trip) {
    return path.status == engine::NavMeshPathStatus::PathComplete && !path.corners.empty() &&
           Dist({path.corners.back().x, path.corners.back().z}, trip.to) < 0.1;
}

// The path's length seen from above, and its nearest approach to the obstacles.
inline double FlatLength(const engine::NavMeshPath& path) {
    double length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        length += Dist({path.corners[i - 1].x, path.corners[i - 1].z}, {path.corners[i].x, path.corners[i].z});
    }
    return length;
}

inline double Closest(const engine::NavMeshPath& path, const std::vector<Block>& solid) {
    double closest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const P2 p{path.corners[i - 1].x, path.corners[i - 1].z}, q{path.corners[i].x, path.corners[i].z};
        for (const auto& b : solid) closest = std::min(closest, b.Distance(p, q));
    }
    return closest;
}

}  // namespace navref

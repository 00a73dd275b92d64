#pragma once

// Random floors with turned box obstacles, and the references paths over them are held against:
// the shortest way round the same obstacles, grown by a radius, found on their visibility graph,
// and the distance from a segment to an obstacle. Shared by the path tests and the benchmark.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <string>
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

inline Floor RandomFloor(std::mt19937& rng) {
    std::uniform_real_distribution<double> pos(4, 56), size(1.5, 7), turn(0, 180);
    Floor f;
    f.input.AddFloor(0, 0, float(kSide), float(kSide), 0);
    for (int i = 0; i < 10; ++i) {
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

inline double Reference(const std::vector<Block>& blocks, P2 from, P2 to, double lo, double hi) {
    std::vector<P2> nodes{from, to};
    for (const auto& b : blocks) {
        for (const P2& c : b.corners) {
            bool free = c.x >= lo && c.x <= hi && c.z >= lo && c.z <= hi;
            for (const auto& o : blocks) free = free && (&o == &b || !o.Inside(c, -1e-9));
            if (free) nodes.push_back(c);
        }
    }
    const std::size_t n = nodes.size();
    std::vector<double> best(n, std::numeric_limits<double>::infinity());
    using Item = std::pair<double, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[0] = 0;
    open.push({0, 0});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > best[i]) continue;
        if (i == 1) return d;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            bool clear = true;
            for (const auto& b : blocks) clear = clear && !b.Blocks(nodes[i], nodes[j]);
            if (!clear) continue;
            const double nd = d + Dist(nodes[i], nodes[j]);
            if (nd < best[j]) {
                best[j] = nd;
                open.push({nd, j});
            }
        }
    }
    return -1;
}

// A trip between two random points well clear of the obstacles, with the reference's length
// (negative when the reference finds no way).
struct Trip {
    P2 from, to;
    double reference = -1;
};

struct FloorCase {
    std::shared_ptr<engine::NavMeshData> mesh;
    std::vector<Block> solid;
    std::vector<Trip> trips;
};

// Six floors of fifty trips each, baked with the given settings; the reference keeps as far from
// the obstacles as the bake does. Empty (with the fault) when a bake fails.
inline std::vector<FloorCase> RandomFloorCases(const engine::NavMeshBuildSettings& settings, std::string* fault) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> pos(4, 56);
    const double radius = engine::NavMeshBuilder::Clearance(settings);
    std::vector<FloorCase> cases;
    for (int floor = 0; floor < 6; ++floor) {
        const Floor f = RandomFloor(rng);
        FloorCase c;
        c.solid = f.Outlines(0);
        const std::vector<Block> grown = f.Outlines(radius);
        auto built = engine::NavMeshBuilder::Build(f.input, settings, fault);
        if (!built) return {};
        c.mesh = std::make_shared<engine::NavMeshData>("Floor", *built);
        for (int k = 0; k < 50; ++k) {
            P2 ends[2];
            for (P2& e : ends) {
                for (;;) {
                    e = {pos(rng) - 2, pos(rng) + 2};
                    bool free = true;
                    // Clear of every obstacle by more than the mesh keeps, so both ends are on it.
                    for (const auto& b : c.solid) free = free && !b.Inside(e, -1.5);
                    if (free) break;
                }
            }
            c.trips.push_back({ends[0], ends[1], Reference(grown, ends[0], ends[1], radius, kSide - radius)});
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

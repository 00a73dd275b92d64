/*
 * Turns walkable triangles and obstacle volumes into a navigation mesh by running Recast's stages
 * in order. NavMeshBuildInput gathers world-space geometry, and Build checks it and the settings,
 * sizes a grid, then goes from height field through regions, outlines and polygons to height
 * detail. Limits on triangles, grid cells, outline vertices and height samples are tested just
 * before the stage whose cost they bound. A failed step ends the bake through an empty result with
 * its reason in `fault`. ErosionCells is shared by the settings check, Clearance and the bake, so
 * the three agree on how far ground keeps from obstacles.
 */
#include "platform/engine/nav/NavMeshBuilder.h"

#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace engine {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Up-facing winding for Recast: its normal is (b - a) x (c - a) and must point up.
bool FacesUp(const Vector3& a, const Vector3& b, const Vector3& c) {
    const float ux = b.x - a.x, uz = b.z - a.z, vx = c.x - a.x, vz = c.z - a.z;
    // This is the normal's y component. A vertical or collapsed triangle gives 0 and counts as
    // facing up, so its order stays. With a = (0, 0), b = (0, 1), c = (1, 0) as (x, z), it is 1 *
    // 1 - 0 * 0 = 1: up.
    return uz * vx - ux * vz >= 0.0f;
}

// Convex hull by monotone chain: the points are sorted by x then z, one chain is built left to
// right and the other back again. Points on a straight edge are dropped (cross product of 0), so
// collinear input leaves two points. Fewer than three distinct points come back as they are;
// callers must expect results too small to be a polygon.
std::vector<std::array<float, 2>> Hull(std::vector<std::array<float, 2>> pts) {
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    auto cross = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    // Both chains together push at most twice the number of points, the shared ends included, so
    // the buffer never grows during the walk.
    std::vector<std::array<float, 2>> h(pts.size() * 2);
    std::size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    // The way back starts at the second to last point, since the last one already ends the first
    // chain. `t` keeps the popping from eating into that first chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The second chain ends on the point the first one began with; the last entry is that repeat
    // and goes.
    h.resize(k - 1);
    return h;
}

// Recast objects come from its own allocator, so each must go back through its matching free
// function, not `delete`. The deleters here let Build return from any stage without a cleanup
// path.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Lets a caller record the reason and return in one statement; `fault` may be null, and then the
// reason is dropped.
std::optional<NavMeshData::Mesh> Fail(std::string* fault, const std::string& why) {
    if (fault) *fault = why;
    return std::nullopt;
}

// Stream formatting keeps messages short: 0.2 prints as "0.2", where std::to_string would give
// "0.200000".
std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The cells the walkable area is eroded by round obstacles: the agent's radius, plus what the
// outline's simplification may cut back in (its error) and what the grid may (an obstacle can
// cover up to half a cell that is still counted walkable). Called with settings in range.
int ErosionCells(const NavMeshBuildSettings& s) {
    // A radius of 0 means no erosion at all, so the margins for simplification and grid are left
    // out as well.
    if (!(s.agentRadius > 0.0f)) return 0;
    // With the defaults, 0.5 / 0.2 + 0.5 + 0.5 = 3.5, rounded up to 4 cells. The 1e-6 absorbs
    // float noise: a radius of 0.6 over 0.2 comes out slightly above 3, and the sum slightly above
    // 4 would otherwise round up to 5.
    const double reach = double(s.agentRadius) / s.cellSize + s.maxSimplificationError + 0.5;
    return static_cast<int>(std::ceil(reach - 1e-6));
}

// Each setting within what a map can use; the ranges also keep every count Recast derives from
// them (cells of height, climb and radius, region areas) inside its integer types.
std::optional<std::string> CheckSettings(const NavMeshBuildSettings& s) {
    // One allowed interval; `hi` is included, `lo` depends on `open`.
    struct Range {
        const char* name;
        float value, lo, hi;
        bool open;  // the low end excluded
    };
    const Range ranges[] = {
        {"cellSize", s.cellSize, 0.01f, 10.0f, false},
        {"cellHeight", s.cellHeight, 0.01f, 10.0f, false},
        {"agentHeight", s.agentHeight, 0.0f, 100.0f, true},
        {"agentRadius", s.agentRadius, 0.0f, 50.0f, false},
        {"agentClimb", s.agentClimb, 0.0f, 100.0f, true},
        {"agentSlope", s.agentSlope, 0.0f, 90.0f, true},
        {"maxEdgeLength", s.maxEdgeLength, 0.0f, 1000.0f, false},
        {"maxSimplificationError", s.maxSimplificationError, 0.0f, 100.0f, true},
        {"minRegionSize", s.minRegionSize, 0.0f, 1000.0f, false},
        {"mergeRegionSize", s.mergeRegionSize, 0.0f, 1000.0f, false},
        {"detailSampleDistance", s.detailSampleDistance, 1.0f, 1000.0f, false},
        {"detailSampleMaxError", s.detailSampleMaxError, 0.0f, 1000.0f, true},
    };
    for (const auto& r : ranges) {
        const bool low = r.open ? r.value > r.lo : r.value >= r.lo;
        // Written so that a value must prove itself inside. A cellSize of 0 is reported as
        // "setting cellSize is 0, outside [0.01, 10]".
        if (!std::isfinite(r.value) || !low || !(r.value <= r.hi)) {
            return std::string("setting ") + r.name + " is " + Num(r.value) + ", outside " + (r.open ? "(" : "[") +
                   Num(r.lo) + ", " + Num(r.hi) + "]";
        }
    }
    // In cells, as Recast counts them.
    struct Cells {
        // A size converted to grid cells, with the largest count accepted.
        const char* name;
        double cells;
        double most;
    };
    // Two settings can each be in range and still clash: an agentHeight of 30 over a cellHeight of
    // 0.1 is 300 cells, above 255. This table must come after the range loop, since it divides by
    // the cell sizes. The radius stops at 127 because Recast's erosion compares against twice the
    // radius held in a byte.
    const Cells cells[] = {
        {"agentHeight", std::ceil(double(s.agentHeight) / s.cellHeight), 255},
        {"agentClimb", std::floor(double(s.agentClimb) / s.cellHeight), 255},
        {"agentRadius", double(ErosionCells(s)), 127},
        {"maxEdgeLength", double(s.maxEdgeLength) / s.cellSize, 1 << 20},
    };
    for (const auto& c : cells) {
        if (!(c.cells <= c.most)) {
            return std::string("setting ") + c.name + " is " + Num(c.cells) + " cells, over the " + Num(c.most) +
                   " the grid can hold";
        }
    }
    return std::nullopt;
}

}  // namespace

// Each triangle brings its own three vertices, with none shared between neighbours, so `base` is
// the index of the first one added here. Nothing is checked at this point; non-finite coordinates
// are found by Build.
void NavMeshBuildInput::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3* v : {&a, &b, &c}) {
        vertices_.push_back(v->x);
        vertices_.push_back(v->y);
        vertices_.push_back(v->z);
    }
    if (FacesUp(a, b, c)) {
        triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
    } else {
        // Swapping the last two corners reverses the normal. Recast reads the slope from the
        // normal's upward part, so a triangle left facing down would be marked unwalkable however
        // flat it is.
        triangles_.insert(triangles_.end(), {base, base + 2, base + 1});
    }
}

// Two triangles that share the diagonal from (minX, maxZ) to (maxX, minZ). Bounds given in reverse
// on one axis flip the winding, which AddTriangle puts right.
void NavMeshBuildInput::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
    AddTriangle({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, minZ});
    AddTriangle({maxX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ});
}

// The box becomes an upright prism: the outline of its corners seen from above, between its lowest
// and highest corner. A tilted box therefore blocks more than its own volume; a cube of side 2
// tipped 45 degrees about z spans about -1.41 to 1.41 in height around its centre.
NavMeshBuildInput::Obstacle& NavMeshBuildInput::AddBoxObstacle(const Vector3& center, const Vector3& size,
                                                               const Quaternion& rotation) {
    Obstacle o;
    std::vector<std::array<float, 2>> corners;
    o.minY = INFINITY;
    o.maxY = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of `i` choose the sign on x, y and z. For i = 5 (binary 101) the
        // corner is +x, -y, +z.
        const Vector3 local((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z);
        const Vector3 r = rotation * local;
        const Vector3 w(center.x + r.x, center.y + r.y, center.z + r.z);
        corners.push_back({w.x, w.z});
        o.minY = std::min(o.minY, w.y);
        o.maxY = std::max(o.maxY, w.y);
    }
    // An upright box's top and bottom corners coincide from above, so eight points reduce to four.
    // The y stored here is a filler for the x, y, z layout: Build takes the heights from minY and
    // maxY, which is why widening those afterwards is enough.
    for (const auto& c : Hull(corners)) o.footprint.insert(o.footprint.end(), {c[0], o.minY, c[1]});
    obstacles_.push_back(std::move(o));
    return obstacles_.back();
}

// The footprint stays empty, and the `cylinder` flag is what sends Build to the round marking. A
// negative height puts maxY below minY, which Build refuses.
NavMeshBuildInput::Obstacle& NavMeshBuildInput::AddCylinderObstacle(const Vector3& bottomCenter, float radius,
                                                                    float height) {
    Obstacle o;
    o.cylinder = true;
    o.base = bottomCenter;
    o.radius = radius;
    o.minY = bottomCenter.y;
    o.maxY = bottomCenter.y + height;
    obstacles_.push_back(std::move(o));
    return obstacles_.back();
}

// The default settings give 4 cells of 0.2, so 0.8 units for an agent radius of 0.5. The settings
// are checked first because ErosionCells divides by the cell size.
float NavMeshBuilder::Clearance(const NavMeshBuildSettings& settings) {
    if (CheckSettings(settings)) return 0.0f;
    return static_cast<float>(ErosionCells(settings)) * settings.cellSize;
}

// Nothing of a failed bake is handed out: the mesh is assembled after the last Recast stage and
// returned once it passes NavMeshData::Validate. The order of the stages matters, since each
// consumes what the one before it produced.
std::optional<NavMeshData::Mesh> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s,
                                                       std::string* fault) {
    const auto& verts = input.vertices();
    const auto& tris = input.triangles();
    if (tris.empty()) return Fail(fault, "no walkable surface");
    for (float v : verts) {
        if (!std::isfinite(v)) return Fail(fault, "a surface vertex is not finite");
    }
    for (const auto& o : input.obstacles()) {
        // Obstacles may have been changed through the reference the Add methods return, so their
        // ranges are tested here and not when they are added.
        if (!std::isfinite(o.minY) || !std::isfinite(o.maxY) || !Finite(o.base) || !std::isfinite(o.radius) ||
            o.radius < 0.0f || o.maxY < o.minY) {
            return Fail(fault, "an obstacle is not finite");
        }
        for (float v : o.footprint) {
            if (!std::isfinite(v)) return Fail(fault, "an obstacle is not finite");
        }
    }
    // Must stay ahead of the grid setup, which divides by the cell sizes and casts the quotients
    // to int.
    if (auto bad = CheckSettings(s)) return Fail(fault, *bad);
    if (tris.size() / 3 > kMaxTriangles) {
        return Fail(fault, "the input holds " + std::to_string(tris.size() / 3) + " triangles, over the " +
                               std::to_string(kMaxTriangles) + " a bake may take");
    }

    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Both roundings favour the stricter reading. Headroom rounds up (2.0 / 0.2 gives 10 cells)
    // and climb rounds down (0.9 / 0.2 = 4.5 gives 4 cells, a step of 0.8).
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = ErosionCells(s);
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region sizes are given as the side of a square and Recast wants an area: 8 becomes 64 cells,
    // 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    cfg.maxVertsPerPoly = static_cast<int>(NavMeshData::kMaxVertsPerPoly);
    // Recast takes these two in world units: 6 cells of 0.2 are 1.2 units between samples, and 1
    // cell height is an error of 0.2.
    cfg.detailSampleDist = s.detailSampleDistance * s.cellSize;
    cfg.detailSampleMaxError = s.detailSampleMaxError * s.cellHeight;
    // The surfaces alone set the bounds. Obstacles do not enlarge the grid; whatever part of them
    // lies outside it has no effect.
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Room above the ground for the agents, so that obstacles standing on it are in the grid.
    cfg.bmax[1] += s.agentHeight;
    // The grid's size in double first: a tiny cell over a wide input overflows an int.
    const double across = std::ceil((double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs);
    const double deep = std::ceil((double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs);
    const double tall = std::ceil((double(cfg.bmax[1]) - cfg.bmin[1]) / cfg.ch);
    // The negated comparison also refuses a NaN size.
    if (!(across <= kMaxGridSide && deep <= kMaxGridSide)) {
        return Fail(fault, "the grid is over " + std::to_string(kMaxGridSide) + " cells a side (cell size " +
                               Num(s.cellSize) + " over the input's area)");
    }
    // Both sides can be within their limit and the product still too large. At 0.2 a cell, 400 x
    // 400 units make 2000 x 2000 = 4,000,000 cells and pass, while 500 x 500 make 6,250,000 and
    // are refused.
    if (!(across * deep <= double(kMaxGridCells))) {
        return Fail(fault, "the grid of " + Num(across) + " x " + Num(deep) + " cells is over the " +
                               std::to_string(kMaxGridCells) + " cells a bake may use (cell size " + Num(s.cellSize) + ")");
    }
    // Recast stores a span's height in 13 bits, and 8191 is the largest value they hold. The
    // agent's headroom added above counts toward it.
    if (!(tall <= kMaxGridHeight)) {
        return Fail(fault, "the grid is over " + std::to_string(kMaxGridHeight) + " cells high (cell height " +
                               Num(s.cellHeight) + " over the input's height)");
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Recast rounds to the nearest cell, so an input narrower than half a cell has a width of 0.
    // `height` here is the count along z, not the vertical one.
    if (cfg.width <= 0 || cfg.height <= 0) return Fail(fault, "the grid has no cells");

    // False turns off Recast's logging and timers; failures are known from the return values
    // below.
    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return Fail(fault, "cannot make the height field");
    }
    // Triangles start with area 0, unwalkable, and those within the slope are then marked. Steep
    // ones are still rasterised, so a wall or roof goes on blocking the space it fills.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb)) {
        return Fail(fault, "cannot rasterise the surfaces");
    }
    // These filters have to run before compaction, which carries over walkable spans alone. The
    // first opens low steps within the climb; the next two close ledges and places without
    // headroom, and so must come after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return Fail(fault, "cannot compact the height field");
    }
    // Obstacles first, then the erosion widens their holes by the agent's radius.
    for (const auto& o : input.obstacles()) {
        if (o.cylinder) {
            // The base height is taken from minY, not from `base.y`, so that a widened range takes
            // effect for cylinders too.
            const float base[3] = {o.base.x, o.minY, o.base.z};
            rcMarkCylinderArea(&ctx, base, o.radius, o.maxY - o.minY, RC_NULL_AREA, *chf);
        } else if (o.footprint.size() >= 9) {
            // Nine floats are three corners. A box seen edge-on flattens to two and carves
            // nothing. Marking closes the floors whose height lies between minY and maxY, so an
            // obstacle hovering above the ground leaves it open unless its range is widened.
            rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3), o.minY, o.maxY,
                                 RC_NULL_AREA, *chf);
        }
    }
    // Erosion works from every edge of the walkable area, so ground also shrinks back from its
    // outer border and from drops.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail(fault, "cannot erode");
    // The regions are grown from the distance field, so it must be built first. The 0 is the
    // border size: the mesh is one piece, with no neighbouring tiles to overlap.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return Fail(fault, "cannot build the regions");
    }
    std::unique_ptr<rcContourSet, ContoursDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return Fail(fault, "cannot build the contours");
    }
    // Making polygons costs about the square of the outlines' vertices (each border vertex removed
    // walks every polygon): long outlines (no simplification, short edges, many small regions) are
    // refused before it starts.
    {
        // The total can break its limit while no outline does: 20 outlines of 250 vertices hold
        // 5000, over 4096, though each is under 256.
        long long total = 0;
        int longest = 0;
        for (int i = 0; i < cset->nconts; ++i) {
            total += cset->conts[i].nverts;
            longest = std::max(longest, cset->conts[i].nverts);
        }
        if (longest > kMaxContourVerts || total > kMaxAllContourVerts) {
            return Fail(fault, "the outlines hold " + std::to_string(total) + " vertices, the longest " +
                                   std::to_string(longest) + ", over the " + std::to_string(kMaxContourVerts) +
                                   " an outline and " + std::to_string(kMaxAllContourVerts) +
                                   " all may have (maxSimplificationError " + Num(s.maxSimplificationError) +
                                   ", maxEdgeLength " + Num(s.maxEdgeLength) + ")");
        }
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail(fault, "cannot build the polygons");
    // The height detail samples every polygon's box at the sample distance and refines over the
    // samples: its work grows with their count, so that is capped before it starts.
    {
        // The step stays in cells here because the polygon vertices are cell coordinates, unlike
        // cfg.detailSampleDist, which is in world units.
        const double step = s.detailSampleDistance;
        double samples = 0;
        const int nvp = pmesh->nvp;
        for (int p = 0; p < pmesh->npolys; ++p) {
            // Each polygon takes nvp vertex numbers followed by nvp neighbour entries, hence the
            // stride of two. Unused vertex slots hold RC_MESH_NULL_IDX.
            const unsigned short* poly = &pmesh->polys[p * nvp * 2];
            int lo[2] = {65535, 65535}, hi[2] = {0, 0};
            for (int j = 0; j < nvp && poly[j] != RC_MESH_NULL_IDX; ++j) {
                const unsigned short* v = &pmesh->verts[poly[j] * 3];
                lo[0] = std::min<int>(lo[0], v[0]);
                hi[0] = std::max<int>(hi[0], v[0]);
                lo[1] = std::min<int>(lo[1], v[2]);
                hi[1] = std::max<int>(hi[1], v[2]);
            }
            if (hi[0] < lo[0] || hi[1] < lo[1]) continue;
            // A polygon whose box is 60 by 24 cells, sampled every 6, counts (10 + 1) * (4 + 1) =
            // 55. The box covers more than the polygon, so this leans high.
            samples += (std::floor((hi[0] - lo[0]) / step) + 1) * (std::floor((hi[1] - lo[1]) / step) + 1);
        }
        if (samples > double(kMaxDetailSamples)) {
            return Fail(fault, "the height detail would take " + Num(samples) + " samples, over the " +
                                   std::to_string(kMaxDetailSamples) + " a bake may use (detailSampleDistance " +
                                   Num(s.detailSampleDistance) + " cells)");
        }
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return Fail(fault, "cannot build the height detail");
    }
    // The stages above succeed on an empty result too, for instance when every surface is too
    // steep or the erosion used up all the ground, so emptiness needs its own test.
    if (pmesh->npolys <= 0) return Fail(fault, "nothing is walkable");

    NavMeshData::Mesh m;
    for (int i = 0; i < 3; ++i) {
        m.bmin[static_cast<std::size_t>(i)] = pmesh->bmin[i];
        m.bmax[static_cast<std::size_t>(i)] = pmesh->bmax[i];
    }
    m.cellSize = pmesh->cs;
    m.cellHeight = pmesh->ch;
    // Agent sizes are stored as set, in world units, not as the rounded cell counts. The stored
    // radius is thus smaller than the distance the ground was eroded by, which Clearance gives.
    m.walkableHeight = s.agentHeight;
    m.walkableRadius = s.agentRadius;
    m.walkableClimb = s.agentClimb;
    m.vertsPerPoly = static_cast<std::uint32_t>(pmesh->nvp);
    const auto npolys = static_cast<std::size_t>(pmesh->npolys);
    // The arrays are copied, since Recast's buffers are freed when this function returns.
    m.verts.assign(pmesh->verts, pmesh->verts + static_cast<std::size_t>(pmesh->nverts) * 3);
    m.polys.assign(pmesh->polys, pmesh->polys + npolys * m.vertsPerPoly * 2);
    m.areas.assign(pmesh->areas, pmesh->areas + npolys);
    // Every baked polygon is walkable ground: flag 1, which the default query filter passes.
    m.flags.assign(npolys, 1);
    m.detailMeshes.assign(dmesh->meshes, dmesh->meshes + static_cast<std::size_t>(dmesh->nmeshes) * 4);
    m.detailVerts.assign(dmesh->verts, dmesh->verts + static_cast<std::size_t>(dmesh->nverts) * 3);
    m.detailTris.assign(dmesh->tris, dmesh->tris + static_cast<std::size_t>(dmesh->ntris) * 4);
    // Rasterising stands the surface on top of the cell that holds the ground, one cell height
    // above a floor that lies on a cell boundary (the lowest surface always does); lowering the
    // mesh by that cell puts such a floor at its own height, and others within a cell of theirs.
    m.bmin[1] -= m.cellHeight;
    // Polygon vertices are cell counts from bmin and move along with it. Detail vertices hold
    // absolute heights, so each y has to be lowered separately; leaving out either would pull the
    // two surfaces apart.
    m.bmax[1] -= m.cellHeight;
    for (std::size_t i = 1; i < m.detailVerts.size(); i += 3) m.detailVerts[i] -= m.cellHeight;
    // The same check that Parse applies to files, so a mesh beyond the format's limits is refused
    // at bake time and not when it is loaded.
    if (auto bad = NavMeshData::Validate(m)) {
        if (fault) *fault = "baked mesh breaks the file's limits: " + *bad;
        return std::nullopt;
    }
    return m;
}

}  // namespace engine

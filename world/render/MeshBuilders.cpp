/*
 * Computes ground and road geometry on the CPU and hands the finished arrays to engine meshes.
 * Terrain comes either as fixed 64-unit blocks from a byte grid, as a square window that scrolls
 * with a position and rewrites only the strips it enters, or as a grid decoded from the colours of
 * a height map. Blocks and window share Cell for their triangles. Roads are flat ribbons along a
 * list of points. Triangles are wound to face up throughout.
 */
#include "world/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/ui/UIFields.h"
#include "platform/runtime/Numeric.h"
#include "world/terrain/WorldTerrain.h"

namespace world {

namespace {

// The two triangles of a cell with the diagonal alternating like a checkerboard.
void Cell(std::int32_t* out, bool odd, std::int32_t q00, std::int32_t q01, std::int32_t q10, std::int32_t q11) {
    // Here q01 is the neighbour in +z and q10 the one in +x. An odd cell is split along q00 to
    // q11, an even one along q01 to q10. Both forms have the same winding; swapping two indices in
    // one of them would turn that triangle to face down.
    if (odd) {
        const std::int32_t t[6] = {q00, q01, q11, q00, q11, q10};
        std::copy(t, t + 6, out);
    } else {
        const std::int32_t t[6] = {q00, q01, q10, q10, q01, q11};
        std::copy(t, t + 6, out);
    }
}

// Makes one half of a block key, which is x * 65536 + z: a block at (64.9, 128) gets 64 * 65536 +
// 128 = 4194432. Keys stay distinct only while the truncated z lies in 0 to 65535.
std::int32_t TruncKey(float v) {
    const std::int32_t i = platform::Numeric::TruncateToInt32(v);
    return i == INT32_MIN ? 0 : i;
}

}  // namespace

// Scene templates name it on their environment root.
ENGINE_REGISTER_COMPONENT(PlantGenerater);

void PlantGenerater::LoadFields(const nlohmann::json& fields) {
    engine::UIFields::Read(fields, "coverageDensityTex", coverageDensityTexName);
    engine::UIFields::Read(fields, "MaxCountInArea_Grass", MaxCountInArea_Grass);
    engine::UIFields::Read(fields, "MaxCountInArea_Tree", MaxCountInArea_Tree);
    engine::UIFields::Read(fields, "treeScale", treeScale);
}

// --- TerrainBlock ---

TerrainBlock::TerrainBlock(const engine::Vector3& tbPos, TerrainBlockLOD lod)
    : pos(tbPos), mesh(std::make_shared<engine::Mesh>()), tbLOD(lod) {
    // Wraps like the 32-bit sum it is; positions lie far inside the map.
    key = static_cast<std::int32_t>(static_cast<std::uint32_t>(TruncKey(pos.x)) * 65536u +
                                    static_cast<std::uint32_t>(TruncKey(pos.z)));
    // The vertex counts are 65 * 65 and 9 * 9. The triangle arrays are larger than CalcMesh fills;
    // entries it does not write stay 0 and form zero-area triangles on vertex 0. Another level of
    // detail leaves the arrays empty, which makes CalcMesh return at once.
    if (lod == TerrainBlockLOD::HighPolygon) {
        vertices.resize(4225);
        uvs.resize(4225);
        triangles.resize(49152);
    } else if (lod == TerrainBlockLOD::LowPolygon) {
        vertices.resize(81);
        uvs.resize(81);
        triangles.resize(768);
    }
}

// Reads the grid row by row, with z choosing the row and x the byte within it. When the grid is
// too short, the mesh keeps what it had.
void TerrainBlock::CalcMesh(std::span<const std::uint8_t> terrainData, bool /*normals*/) {
    if (vertices.empty()) return;
    if (terrainData.size() < static_cast<std::size_t>(kGridSide * kGridSide)) {
        engine::Debug::LogWarning("terrain block: height grid of " + std::to_string(terrainData.size()) +
                                  " bytes, 4225 needed");
        return;
    }
    const bool high = tbLOD == TerrainBlockLOD::HighPolygon;
    const int n = high ? 65 : 9;
    // The coarse block takes every eighth sample, 0 to 64, so both densities cover the same 64
    // units.
    const int step = high ? 1 : 8;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const int sample = terrainData[static_cast<std::size_t>(step * i * kGridSide + step * k)];
            // The division is in whole numbers, so heights are steps from 0 to 10: 128 gives 1280
            // / 255 = 5, and only 255 reaches 10.
            const float h = static_cast<float>(sample * 10 / 255);
            const auto v = static_cast<std::size_t>(i * n + k);
            const engine::Vector3 local(static_cast<float>(step * k), h, static_cast<float>(step * i));
            // Fine blocks hold vertices relative to their corner, coarse ones already include the
            // block's position. Whoever places the mesh must treat the two differently.
            vertices[v] = high ? local : pos + local;
            uvs[v] = engine::Vector2(static_cast<float>(step * k) / 64.0f, static_cast<float>(step * i) / 64.0f);
        }
    }
    const int cells = n - 1;
    for (int j = 0; j < cells; ++j) {
        for (int k = 0; k < cells; ++k) {
            const std::int32_t q00 = j * n + k;
            const std::int32_t q01 = q00 + n;
            // Rows are 6 * n entries apart although only 6 * (n - 1) are used, so six zeros close
            // each row. In a coarse block, cell j = 1, k = 2 starts at 1 * 54 + 12 = 66.
            Cell(&triangles[static_cast<std::size_t>(j * 6 * n + 6 * k)], ((j + k) & 1) != 0, q00, q01, q00 + 1,
                 q01 + 1);
        }
    }
    mesh->SetVertices(vertices);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
}

// --- TerrainFactory ---

TerrainFactory::TerrainFactory(std::int32_t stepCount_, const engine::Vector2& startPos, std::int32_t scale_,
                               std::int32_t sceneMaxStep_)
    : stepCount(stepCount_), sceneMaxStep(sceneMaxStep_), scale(scale_), mesh(std::make_shared<engine::Mesh>()) {
    // The lower bound of 4 also protects the triangle array. Cells are written at slot * 6 for all
    // stepCount squared slots: 4 steps need 96 entries and get 3 * 3 * 12 = 108, while 3 steps
    // would need 54 and get 48. A rejected factory stays invalid and its other methods leave the
    // buffers alone.
    if (stepCount < 4 || stepCount > 1024 || scale <= 0) {
        engine::Debug::LogWarning("terrain factory: step count " + std::to_string(stepCount) + " and scale " +
                                  std::to_string(scale) + " build no mesh");
        return;
    }
    valid_ = true;
    vertices.resize(static_cast<std::size_t>(stepCount) * static_cast<std::size_t>(stepCount));
    triangles.resize(static_cast<std::size_t>(stepCount - 1) * static_cast<std::size_t>(stepCount - 1) * 12);
    MoveToNewPos(startPos);
}

// Wraps grid coordinates around the buffer, so a grid point keeps its slot however the window
// moves, and any stepCount neighbouring columns or rows occupy different slots. The extra addition
// handles negatives: with 4 steps, -1 gives (-1 + 4) % 4 = 3.
std::int32_t TerrainFactory::Index(std::int64_t gx, std::int64_t gz) const {
    const std::int64_t s = stepCount;
    const std::int64_t x = ((gx % s) + s) % s;
    const std::int64_t z = ((gz % s) + s) % s;
    return static_cast<std::int32_t>(x + s * z);
}

// Takes grid steps, not world units as MoveToNewPos does. The 0 returned for an invalid factory or
// a non-finite point is also a real slot, so it cannot serve as an error mark.
std::int32_t TerrainFactory::GetIndexInBuffer(const engine::Vector2& p) const {
    if (!valid_ || !std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
    const double fx = std::clamp<double>(std::floor(p.x), -1e9, 1e9);
    const double fz = std::clamp<double>(std::floor(p.y), -1e9, 1e9);
    return Index(static_cast<std::int64_t>(fx), static_cast<std::int64_t>(fz));
}

void TerrainFactory::MoveToNewPos(const engine::Vector2& newPos) {
    if (!valid_) return;
    if (!std::isfinite(newPos.x) || !std::isfinite(newPos.y)) {
        engine::Debug::LogWarning("terrain factory: non-finite position ignored");
        return;
    }
    const int h = (stepCount - 1) / 2;
    // The highest corner that keeps the window inside the scene: with 256 scene steps and 65
    // window steps it is 192, and the last column is 192 + 64 = 256. A scene smaller than the
    // window pins the corner to 0.
    const double hi = std::max(0, sceneMaxStep - stepCount + 1);
    const auto cornerOf = [&](float v) {
        return static_cast<std::int32_t>(std::clamp(std::floor(static_cast<double>(v) / scale - h), 0.0, hi));
    };
    const std::int32_t cx = cornerOf(newPos.x), cz = cornerOf(newPos.y);
    const std::int32_t px = static_cast<std::int32_t>(pos.x), pz = static_cast<std::int32_t>(pos.y);
    const std::int32_t dx = cx - px, dz = cz - pz;
    if (dx == 0 && dz == 0) return;
    const engine::Vector2 corner(static_cast<float>(cx), static_cast<float>(cz));
    // The old and new windows share no column or no row, so nothing in the buffer can be kept.
    if (std::abs(dx) >= stepCount || std::abs(dz) >= stepCount) {
        InitBuffer(corner, stepCount, stepCount);
    } else {
        // Each strip is one wider than the move because the old seam cells were flattened and need
        // their triangles back. With 65 steps and a move from 10 to 13, columns 74 to 77 are
        // written: 74 was the seam, the others are new. Moving down works too, since the old seam
        // column shares its slot with the column just below the old corner.
        if (dx > 0) InitBuffer(engine::Vector2(static_cast<float>(px + stepCount - 1), corner.y), dx + 1, stepCount);
        if (dx < 0) InitBuffer(corner, -dx + 1, stepCount);
        if (dz > 0) InitBuffer(engine::Vector2(corner.x, static_cast<float>(pz + stepCount - 1)), stepCount, dz + 1);
        if (dz < 0) InitBuffer(corner, stepCount, -dz + 1);
    }
    pos = corner;
    // The ring's seam: the cells along the window's high edges would join its two ends.
    for (int i = 0; i < stepCount; ++i) {
        Degenerate(cx + i, cz + stepCount - 1);
        Degenerate(cx + stepCount - 1, cz + i);
    }
    MakeMesh();
}

// Points all six indices of the cell at its own vertex, so it has no area. This has to follow the
// InitBuffer calls, which write full cells on the new seam as well.
void TerrainFactory::Degenerate(std::int64_t gx, std::int64_t gz) {
    const std::int32_t b = Index(gx, gz);
    std::fill_n(&triangles[static_cast<std::size_t>(b) * 6], 6, b);
}

// The corner is in grid steps, the width runs along x and the height along z. Vertices are in
// world units, and the neighbour indices wrap, so a cell may refer to slots outside the strip that
// an earlier move filled.
void TerrainFactory::InitBuffer(const engine::Vector2& p, std::int32_t maxWidth, std::int32_t maxHeight, bool) {
    if (!valid_) return;
    const auto x0 = static_cast<std::int64_t>(p.x), z0 = static_cast<std::int64_t>(p.y);
    for (std::int64_t i = 0; i < maxHeight; ++i) {
        for (std::int64_t j = 0; j < maxWidth; ++j) {
            const std::int64_t gx = x0 + j, gz = z0 + i;
            const float wx = static_cast<float>(gx * scale), wz = static_cast<float>(gz * scale);
            vertices[static_cast<std::size_t>(Index(gx, gz))] =
                engine::Vector3(wx, WorldTerrain::GetHeight(engine::Vector3(wx, 0.0f, wz)), wz);
        }
    }
    for (std::int64_t i = 0; i < maxHeight; ++i) {
        for (std::int64_t j = 0; j < maxWidth; ++j) {
            const std::int64_t gx = x0 + j, gz = z0 + i;
            const std::int32_t b = Index(gx, gz);
            Cell(&triangles[static_cast<std::size_t>(b) * 6], (b & 1) != 0, b, Index(gx, gz + 1), Index(gx + 1, gz),
                 Index(gx + 1, gz + 1));
        }
    }
}

// Refills the same mesh object, so holders of the pointer see the new window. The whole buffers
// are sent, even after a narrow strip changed.
std::shared_ptr<engine::Mesh> TerrainFactory::MakeMesh() {
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    return mesh;
}

// --- RoadMeshGenerator ---

void RoadMeshGenerator::RoadGenerator(std::span<const engine::Vector3> points, float width) {
    if (points.size() < 2 || points.size() > 65536) {
        engine::Debug::LogWarning("road: " + std::to_string(points.size()) + " points, 2 to 65536 needed");
        return;
    }
    const auto dirOf = [](const engine::Vector3& v) {
        // Repeated points give a zero direction instead of a division by almost nothing. An inner
        // point then follows its other segment; if both directions vanish or cancel, the ribbon
        // narrows to a single point there.
        return v.magnitude() < 0.00001f ? engine::Vector3() : v.normalized();
    };
    const float half = width / 2.0f;
    const std::size_t count = points.size();
    std::vector<engine::Vector3> verts(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Vector3 d;
        if (i == 0) {
            d = dirOf(points[1] - points[0]);
        } else if (i == count - 1) {
            d = dirOf(points[i] - points[i - 1]);
        } else {
            // An inner point uses the normalised sum of both segment directions, so the two
            // segments share one cross edge without a gap. The offset is not lengthened at bends:
            // at a right angle a road of width 4 narrows to about 2.83.
            d = dirOf(dirOf(points[i + 1] - points[i]) + dirOf(points[i] - points[i - 1]));
        }
        // The direction turned a quarter in the ground plane: heading +x gives +z, so even
        // vertices lie on the left and odd ones on the right.
        const engine::Vector3 side(-d.z, 0.0f, d.x);
        engine::Vector3 a = points[i] + half * side, b = points[i] - half * side;
        a.y = 10.01f;
        b.y = 10.01f;
        verts[2 * i] = a;
        verts[2 * i + 1] = b;
    }
    std::vector<std::int32_t> tris;
    tris.reserve((count - 1) * 6);
    for (std::int32_t s = 0; s + 1 < static_cast<std::int32_t>(count); ++s) {
        // Segment 0 uses vertices 3, 1, 0 and 2, 3, 0, both facing up.
        tris.insert(tris.end(), {2 * s + 3, 2 * s + 1, 2 * s, 2 * s + 2, 2 * s + 3, 2 * s});
    }
    auto road = std::make_shared<engine::Mesh>();
    road->SetVertices(verts);
    road->SetTriangles(tris);
    auto filter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetMesh(road);
}

// --- RVTTerrainLibrary ---

std::shared_ptr<engine::Mesh> RVTTerrainLibrary::CreateMeshFromHeightMap(const engine::Texture2D* heightmap,
                                                                        int lodStep, float meshX, float meshZ,
                                                                        int meshWidth, int meshHeight) {
    // A step of 0 or less becomes an empty grid, which is refused below, instead of dividing by
    // zero. A remainder is dropped: width 100 with step 8 gives 12 cells covering 96 units.
    const int w = lodStep > 0 ? meshWidth / lodStep : 0;
    const int hgt = lodStep > 0 ? meshHeight / lodStep : 0;
    // The format check matters because the loop below reads four bytes a texel.
    if (w <= 0 || hgt <= 0 || w > 4096 || hgt > 4096 || !heightmap || heightmap->format() != engine::TextureFormat::RGBA32 ||
        heightmap->width() <= 0 || heightmap->height() <= 0) {
        engine::Debug::LogWarning("height-map mesh: grid " + std::to_string(w) + " x " + std::to_string(hgt) +
                                  " of step " + std::to_string(lodStep) + " builds no mesh");
        return nullptr;
    }
    const auto data = heightmap->GetRawTextureData();
    const int texW = heightmap->width(), texH = heightmap->height();
    std::vector<engine::Vector3> verts;
    verts.reserve(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(hgt + 1));
    for (int i = 0; i <= hgt; ++i) {
        for (int j = 0; j <= w; ++j) {
            // Spreads the vertices over the whole texture so that the first and last hit its edge
            // texels: 257 texels over 64 cells give texel 4 * j, ending at 256.
            const int px = std::clamp(static_cast<int>(platform::Numeric::RoundHalfEven(
                                          static_cast<double>(texW - 1) / w * j)), 0, texW - 1);
            const int pz = std::clamp(static_cast<int>(platform::Numeric::RoundHalfEven(
                                          static_cast<double>(texH - 1) / hgt * i)), 0, texH - 1);
            const std::size_t o = (static_cast<std::size_t>(pz) * static_cast<std::size_t>(texW) +
                                   static_cast<std::size_t>(px)) * 4;
            // Red, green and blue form one 24-bit number in tenths of a unit, offset by 10000.
            // Bytes 1, 134, 160 make 100000, which is height 0. Rounding leaves whole units, so
            // 100004 gives 0 too.
            const double code = data[o] * 65536.0 + data[o + 1] * 256.0 + data[o + 2];
            const double height = platform::Numeric::RoundHalfEven(code * 0.1);
            verts.emplace_back(meshX + static_cast<float>(j * lodStep), static_cast<float>(height - 10000.0),
                               meshZ + static_cast<float>(i * lodStep));
        }
    }
    std::vector<std::int32_t> tris;
    tris.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(hgt) * 6);
    for (int i = 0; i < hgt; ++i) {
        for (int j = 0; j < w; ++j) {
            // A row has w + 1 vertices, one more than its cells: with w = 2, the first cell of row
            // 1 starts at vertex 3 and its +z neighbour is 6. Every cell here is split along the
            // same diagonal.
            const std::int32_t q00 = i * (w + 1) + j, q01 = q00 + w + 1;
            tris.insert(tris.end(), {q00, q01, q00 + 1, q00 + 1, q01, q01 + 1});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(verts);
    mesh->SetUVs(std::vector<engine::Vector2>(verts.size()));
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> RVTTerrainLibrary::GenerateRoadMesh(std::span<const engine::Vector3>, float, float,
                                                                 float) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace world

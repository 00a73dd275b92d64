/*
 * Keeps the explored state of the map as one bit per cell and a separate byte per cell for what
 * the texture shows. Each public operation that draws first makes sure the buffers exist, changes
 * the bytes and then sends them all in one upload. The two can differ: painting by index list
 * changes only the bytes, and a full reset derives the bytes from the bits again.
 */
#include "world/render/FogOfWar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/resources/ResourceManager.h"
#include "platform/engine/Color.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/Numeric.h"

namespace world {

namespace {
constexpr int kCells = FogOfWar::kSide * FogOfWar::kSide;

// Clamps instead of wrapping: 300 gives 255, where a bare cast would give 44.
std::uint8_t Red(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}
}  // namespace

// 12.0 gives cell 1. Division toward zero puts -7 in cell 0 as well, and 2047.6 rounds to 2048 and
// gives cell 256, one past the grid, so callers must clamp or check the range themselves.
bool FogOfWar::CellOf(float v, std::int32_t& cell) {
    if (!std::isfinite(v)) return false;
    // Far outside the map every value clamps to an edge cell; keep the rounding in range.
    const double clamped = std::clamp(static_cast<double>(v), -1.0e6, 1.0e6);
    std::int32_t whole = 0;
    if (!platform::Numeric::TryRoundToInteger(clamped, whole)) return false;
    cell = whole / kCellSize;
    return true;
}

void FogOfWar::Start() { EnsureStarted(); }

void FogOfWar::EnsureStarted() {
    // The texture doubles as the started flag and is set before ResetFogTexture runs, which calls
    // back into here; setting it later would recurse without end.
    if (fogMaskTex) return;
    fogMaskTex = engine::Texture2D::Create(kSide, kSide, engine::TextureFormat::R8, false);
    fogMask.assign(kCells / 32, 0u);
    pixels_.assign(kCells, 0);
    ResetFogTexture();

    auto square = std::make_shared<engine::Mesh>("FogOfWar");
    const std::vector<engine::Vector3> v{{0, 10.5f, 0}, {2048, 10.5f, 0}, {0, 10.5f, 2048}, {2048, 10.5f, 2048}};
    const std::vector<engine::Vector2> uv{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Both triangles wind so that their normals point up.
    const std::vector<std::int32_t> tris{0, 2, 1, 2, 3, 1};
    square->SetVertices(v);
    square->SetUVs(uv);
    square->SetTriangles(tris);
    square->RecalculateNormals();
    square->RecalculateBounds();
    mf = gameObject()->GetComponent<engine::MeshFilter>();
    if (mf) mf->SetSharedMesh(square);
    mr = gameObject()->GetComponent<engine::MeshRenderer>();
    if (mr) {
        try {
            mat = app::ResourceManager::Instance().LoadAsset<engine::Material>(kMaterial);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("fog material: ") + e.what());
        }
        mr->SetSharedMaterial(mat);
        if (mat) mat->SetTexture("_MainTex", fogMaskTex);
        mr->SetShadowCastingMode(engine::ShadowCastingMode::Off);
        mr->SetReceiveShadows(false);
    }
}

// The texture stays set, so EnsureStarted does not rebuild the mask afterwards; the drawing calls
// see it empty and return.
void FogOfWar::OnDestroy() {
    fogMask.clear();
    fogMask.shrink_to_fit();
}

void FogOfWar::Upload() {
    fogMaskTex->LoadRawTextureData(pixels_);
    fogMaskTex->Apply();
}

void FogOfWar::ResetFogTexture() {
    EnsureStarted();
    if (fogMask.empty()) return;
    for (std::size_t w = 0; w < fogMask.size(); ++w) {
        const std::uint32_t bits = fogMask[w];
        std::uint8_t* out = &pixels_[w * 32];
        // Subtracting the bit from zero spreads it over the byte: 1 becomes 255 and 0 stays 0.
        // Partial values painted earlier are lost.
        for (int b = 0; b < 32; ++b) out[b] = static_cast<std::uint8_t>(0u - ((bits >> b) & 1u));
    }
    Upload();
}

void FogOfWar::ModifyTexture(const engine::Vector3& pos, std::int32_t value) {
    EnsureStarted();
    if (fogMask.empty()) return;
    std::int32_t cx = 0, cz = 0;
    if (!CellOf(pos.x, cx) || !CellOf(pos.z, cz)) {
        engine::Debug::LogWarning("fog of war: a non-finite point explores nothing");
        return;
    }
    const std::uint8_t red = Red(value);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
            // At the border, neighbours clamp onto the same cell and are simply written again. A
            // point outside the map therefore explores the nearest edge cells.
            const int x = std::clamp(cx + dx, 0, kSide - 1);
            const int z = std::clamp(cz + dz, 0, kSide - 1);
            const int i = x + kSide * z;
            // Cell (33, 2) has index 33 + 256 * 2 = 545, which is bit 1 of word 17.
            fogMask[static_cast<std::size_t>(i) / 32] |= 1u << (i % 32);
            pixels_[static_cast<std::size_t>(i)] = red;
        }
    }
    Upload();
}

void FogOfWar::ModifyTexture(std::span<const std::int32_t> indexList, std::int32_t value) {
    EnsureStarted();
    if (fogMask.empty()) return;
    const std::uint8_t red = Red(value);
    for (const std::int32_t i : indexList) {
        if (i < 0 || i >= kCells) continue;
        pixels_[static_cast<std::size_t>(i)] = red;
    }
    Upload();
}

// Being const, it cannot start the component: before the start, as after OnDestroy, the empty mask
// answers false. Cells outside the grid also give false here instead of clamping to the edge.
bool FogOfWar::CheckNoInFog(const engine::Vector3& pos) const {
    std::int32_t cx = 0, cz = 0;
    if (fogMask.empty() || !CellOf(pos.x, cx) || !CellOf(pos.z, cz)) return false;
    if (cx < 0 || cx >= kSide || cz < 0 || cz >= kSide) return false;
    return Explored(cx + kSide * cz);
}

}  // namespace world

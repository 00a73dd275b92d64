#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace world {

// The fog of war over the 2048-unit world map: an explored mask of 256 × 256 cells of 8 units,
// shown as a one-channel texture on a square just above the ground. Main thread only.
class FogOfWar : public engine::Component {
public:
    static constexpr int kSide = 256;
    static constexpr int kCellSize = 8;
    static constexpr const char* kMaterial = "FogOfWarMat";

    // Redraws the whole texture from the mask (one upload).
    void ResetFogTexture();
    // Explores the 3 × 3 cells around a point and paints them `value` / 255 (one upload). A
    // non-finite point explores nothing (log).
    void ModifyTexture(const engine::Vector3& pos, std::int32_t value);
    // Paints the listed cells without exploring them (one upload); indexes outside 0–65535 are skipped.
    void ModifyTexture(std::span<const std::int32_t> indexList, std::int32_t value);
    // True when the cell of `pos` is explored.
    bool CheckNoInFog(const engine::Vector3& pos) const;

    // The cell of one coordinate (nearest whole number, ties to even, divided by 8 toward zero);
    // false for a non-finite value.
    static bool CellOf(float v, std::int32_t& cell);

    std::shared_ptr<engine::Texture2D> fogMaskTex;
    std::vector<std::uint32_t> fogMask;
    std::shared_ptr<engine::MeshFilter> mf;
    std::shared_ptr<engine::MeshRenderer> mr;
    std::shared_ptr<engine::Material> mat;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool Explored(int index) const { return (fogMask[static_cast<std::size_t>(index) / 32] >> (index % 32)) & 1u; }
    void EnsureStarted();
    // The texture's red bytes: every operation writes here, then hands them over in one upload.
    std::vector<std::uint8_t> pixels_;
    void Upload();
};

}  // namespace world

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color32.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Vector3.h"

namespace engine {

// A height-map asset: resolutionX × resolutionZ height samples over a ground of size.x × size.z
// world units, heights from 0 to size.y. Samples lie on a regular grid from the terrain's corner,
// (size.x / (resolutionX − 1)) apart along x; a 512-unit tile of 513 samples a side has one sample
// per world unit. Immutable once made; shared by terrains and their colliders.
//
// The asset file (kind "heightmap"), little-endian:
//   0   "HMAP"
//   4   uint16 version, 1         6   uint16, 0
//   8   uint32 resolutionX       12   uint32 resolutionZ      (each 2 to kMaxResolution)
//   16  float32 size.x, size.y, size.z  (finite; x and z above 0, y at least 0)
//   28  resolutionX × resolutionZ uint16 samples, row after row along z, x fastest;
//       a sample s stands for the height s / 65535 × size.y
// and nothing after them.
class TerrainData : public EngineObject {
public:
    static constexpr int kMaxResolution = 4097;
    static constexpr std::size_t kHeaderSize = 28;

    // A height map from samples (row after row along z); none, with a log line, for a resolution or
    // size outside the limits above or a sample count that does not match.
    static std::shared_ptr<TerrainData> Create(std::string name, int resolutionX, int resolutionZ, const Vector3& size,
                                               std::vector<std::uint16_t> samples);
    // Reads the asset file; none when it is not one, with the reason in `error` when given.
    static std::shared_ptr<TerrainData> Read(std::string name, std::string_view bytes, std::string* error = nullptr);
    // The asset file of this height map; Read gives it back unchanged.
    std::string Encode() const;

    int resolutionX() const { return resolutionX_; }
    int resolutionZ() const { return resolutionZ_; }
    Vector3 size() const { return size_; }
    // World units between neighbouring samples along x and z.
    float spacingX() const { return size_.x / static_cast<float>(resolutionX_ - 1); }
    float spacingZ() const { return size_.z / static_cast<float>(resolutionZ_ - 1); }
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }

    // The height in world units of the sample at (x, z); indices outside the grid are clamped to it.
    float GetHeight(int x, int z) const {
        x = x < 0 ? 0 : (x >= resolutionX_ ? resolutionX_ - 1 : x);
        z = z < 0 ? 0 : (z >= resolutionZ_ ? resolutionZ_ - 1 : z);
        return heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolutionX_) + static_cast<std::size_t>(x)];
    }
    // The sample at (x, z) (clamped) as an opaque pixel whose red, green and blue bytes hold the
    // 24-bit code round((height + 10000) × 10), red the highest byte: the code read back as
    // r × 65536 + g × 256 + b, times 0.1, less 10000, is the height to a tenth of a unit.
    // Codes beyond 24 bits are clamped.
    Color32 GetPixel32(int x, int z) const;

    // Heights in world units, row after row along z (the collider's view of them).
    const std::vector<float>& heights() const { return heights_; }
    std::uint16_t sample(int x, int z) const;

private:
    struct Key {};

public:
    TerrainData(Key, std::string name);

private:
    int resolutionX_ = 0;
    int resolutionZ_ = 0;
    Vector3 size_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    std::vector<std::uint16_t> samples_;
    std::vector<float> heights_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace engine {

class Camera;
class Material;
class Mesh;

enum class ShadowCastingMode : std::int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Immediate draws, recorded in the current frame of the render log with copies of their matrices
// and properties. Main thread only.
class Graphics {
public:
    // The most instances one instanced draw takes.
    static constexpr int kMaxInstances = 1023;

    // Draws `count` instances of a sub-mesh, one per matrix of `matrices`. The count is cut to
    // the matrices given and to kMaxInstances (one log line); instances whose matrix is not finite
    // are left out (one log line per draw). No mesh or material, a sub-mesh the mesh lacks or a
    // count below 1 draws nothing (a log line except for the count). With a camera the draw is
    // recorded for that camera only.
    static void DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                  const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                  int count, const MaterialPropertyBlock* properties = nullptr,
                                  ShadowCastingMode castShadows = ShadowCastingMode::On, bool receiveShadows = true,
                                  int layer = 0, const Camera* camera = nullptr);

    // The instances to draw (0: nothing, with a log line) and their finite matrices copied into `out`.
    static std::size_t InstanceCount(const char* what, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                     const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                     int count);
    static bool CopyFiniteInstances(const char* what, std::span<const Matrix4x4> matrices, std::size_t n,
                                    std::vector<Matrix4x4>& out);
    // The checked instance list of a draw: the finite matrices among the first `count` (cut as
    // above), in order. False when nothing is to be drawn.
    static bool CheckInstancedDraw(const char* what, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                   const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                   int count, std::vector<Matrix4x4>& out);
};

}  // namespace engine

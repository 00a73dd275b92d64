/*
 * Records draws for a camera to run later. A single draw is passed on as an instanced draw of one
 * matrix, so both take the same checks and copies.
 */
#include "platform/engine/render/CommandBuffer.h"

#include "platform/engine/Debug.h"
#include "platform/engine/render/Graphics.h"

namespace engine {
namespace {

// Logs for each refused command, not once per buffer. With 4096 commands stored, the next is
// refused.
bool Full(const std::vector<CommandBuffer::Command>& commands, const std::string& name) {
    if (commands.size() < CommandBuffer::kMaxCommands) return false;
    Debug::LogWarning("CommandBuffer " + name + " is full; command refused");
    return true;
}

}  // namespace

void CommandBuffer::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                             const std::shared_ptr<Material>& material, int subMesh, int shaderPass) {
    DrawMeshInstanced(mesh, subMesh, material, shaderPass, std::span<const Matrix4x4>(&matrix, 1), 1, nullptr);
}

void CommandBuffer::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                      const std::shared_ptr<Material>& material, int shaderPass,
                                      std::span<const Matrix4x4> matrices, int count,
                                      const MaterialPropertyBlock* properties) {
    if (Full(commands_, name_)) return;
    // Built aside and appended last, so a draw that fails the check leaves the list as it was.
    Command c;
    if (!Graphics::CheckInstancedDraw("CommandBuffer.DrawMesh", mesh, subMesh, material, matrices, count, c.matrices)) return;
    c.mesh = mesh;
    c.subMesh = subMesh;
    c.material = material;
    c.shaderPass = shaderPass;
    if (properties) {
        // Copied by value, since the caller's pointer need not outlive this call.
        c.properties = *properties;
        c.hasProperties = true;
    }
    commands_.push_back(std::move(c));
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material;
class Mesh;

// When a camera runs the commands of an attached buffer.
enum class CameraEvent : std::int32_t { BeforeForwardOpaque = 3, AfterForwardOpaque = 4, AfterEverything = 20 };

// A list of draw commands that a camera runs every time it renders while the buffer is attached.
// Adding a command copies its matrices and properties. At most kMaxCommands commands; further ones
// are refused with one log line. Main thread only.
class CommandBuffer {
public:
    static constexpr std::size_t kMaxCommands = 4096;

    struct Command {
        std::shared_ptr<Mesh> mesh;
        int subMesh = 0;
        std::shared_ptr<Material> material;
        int shaderPass = -1;
        std::vector<Matrix4x4> matrices;
        MaterialPropertyBlock properties;
        bool hasProperties = false;
    };

    CommandBuffer() = default;
    explicit CommandBuffer(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix, const std::shared_ptr<Material>& material,
                  int subMesh = 0, int shaderPass = -1);
    // Draws `count` instances with the first `count` matrices (checked as Graphics::DrawMeshInstanced does).
    void DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh, const std::shared_ptr<Material>& material,
                           int shaderPass, std::span<const Matrix4x4> matrices, int count,
                           const MaterialPropertyBlock* properties = nullptr);
    void Clear() { commands_.clear(); }

    const std::vector<Command>& commands() const { return commands_; }

private:
    std::string name_;
    std::vector<Command> commands_;
};

}  // namespace engine

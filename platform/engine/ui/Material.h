#pragma once

#include <memory>
#include <string>

#include "platform/engine/EngineObject.h"
#include "platform/engine/ui/Shader.h"

namespace engine {

// A material: the shader that draws an element. Material assets (kind "material") are JSON
//   { "shader": "UI/Gray" }
class Material : public EngineObject {
public:
    // A new material drawn with the shader (which may be none); named after it.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    // The asset loader of kind "material"; none (with a log line) for a descriptor it cannot read.
    static std::shared_ptr<Material> FromDescriptor(const std::string& name, const std::string& bytes);

private:
    std::shared_ptr<Shader> shader_;
};

}  // namespace engine

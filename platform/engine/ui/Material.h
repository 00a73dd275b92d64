#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Color.h"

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

    std::int32_t renderQueue() const { return renderQueue_; }
    void SetRenderQueue(std::int32_t q) { renderQueue_ = q; }
    // Shader properties by name; an unset property reads as 0 (floats) or clear (colours).
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
    Color GetColor(const std::string& name) const;

    // The asset loader of kind "material"; none (with a log line) for a descriptor it cannot read.
    static std::shared_ptr<Material> FromDescriptor(const std::string& name, const std::string& bytes);

private:
    std::shared_ptr<Shader> shader_;
    std::int32_t renderQueue_ = 2000;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine

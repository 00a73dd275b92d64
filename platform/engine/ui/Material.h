#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/Color.h"

#include "platform/engine/EngineObject.h"
#include "platform/engine/render/ShaderProperties.h"
#include "platform/engine/ui/Shader.h"

namespace engine {

// A material: the shader that draws an element or a mesh, and its named properties (floats,
// colours, vectors, textures and arrays, see ShaderProperties). A copy is a new material with the
// same shader and properties. Material assets (kind "material") are JSON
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
    void SetFloat(const std::string& name, float v) { properties_.SetFloat(name, v); }
    float GetFloat(const std::string& name) const { return properties_.GetFloat(name); }
    void SetColor(const std::string& name, const Color& c) { properties_.SetColor(name, c); }
    Color GetColor(const std::string& name) const { return properties_.GetColor(name); }
    void SetVector(const std::string& name, const Vector4& v) { properties_.SetVector(name, v); }
    Vector4 GetVector(const std::string& name) const { return properties_.GetVector(name); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { properties_.SetTexture(name, std::move(t)); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const { return properties_.GetTexture(name); }
    void SetFloatArray(const std::string& name, std::span<const float> v) { properties_.SetFloatArray(name, v); }
    const std::vector<float>& GetFloatArray(const std::string& name) const { return properties_.GetFloatArray(name); }
    void SetVectorArray(const std::string& name, std::span<const Vector4> v) { properties_.SetVectorArray(name, v); }
    const std::vector<Vector4>& GetVectorArray(const std::string& name) const { return properties_.GetVectorArray(name); }
    bool HasProperty(const std::string& name) const { return properties_.Has(name); }
    // "_Color" and "_MainTex", the names the engine's shaders use for them.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    const ShaderProperties& properties() const { return properties_; }

    // The asset loader of kind "material"; none (with a log line) for a descriptor it cannot read.
    static std::shared_ptr<Material> FromDescriptor(const std::string& name, const std::string& bytes);

private:
    std::shared_ptr<Shader> shader_;
    std::int32_t renderQueue_ = 2000;
    ShaderProperties properties_;
};

}  // namespace engine

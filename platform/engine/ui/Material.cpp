/*
 * Builds materials from a shader or from a JSON descriptor, logging and returning null for one it
 * cannot read.
 */
#include "platform/engine/ui/Material.h"

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"

namespace engine {

// The base is initialised before shader_, so the name is read before the pointer is moved away.
Material::Material(std::shared_ptr<Shader> shader)
    : EngineObject(shader ? shader->GetName() : std::string()), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::FromDescriptor(const std::string& name, const std::string& bytes) {
    // With exceptions off, malformed JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("material " + name + " is not a material descriptor");
        return nullptr;
    }
    std::string shaderName;
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) {
            Debug::LogError("material " + name + ": shader is not a text");
            return nullptr;
        }
        shaderName = it->get<std::string>();
    }
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    // Replaces the shader's name, which the constructor gave it.
    m->SetName(name);
    return m;
}

}  // namespace engine

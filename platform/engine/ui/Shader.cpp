#include "platform/engine/ui/Shader.h"

#include <unordered_map>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    // Shaders are part of the application, like built-in resources: never reset.
    static auto* shaders = new std::unordered_map<std::string, std::shared_ptr<Shader>>();
    auto& slot = (*shaders)[name];
    if (!slot) slot = std::make_shared<Shader>(name);
    return slot;
}

}  // namespace engine

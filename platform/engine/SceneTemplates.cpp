#include "platform/engine/SceneTemplates.h"

#include "nlohmann/json.hpp"

namespace engine {

std::shared_ptr<const nlohmann::json> SceneTemplates::Find(const std::string& name) {
    (void)name;
    return nullptr;
}

}  // namespace engine

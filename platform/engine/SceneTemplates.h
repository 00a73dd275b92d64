#pragma once

#include <memory>
#include <string>

#include "nlohmann/json_fwd.hpp"

namespace engine {

// Where scene templates are found by name: the built-in resources first, then the asset pack
// "asset_base" (entries of kind "scene"). A name is only looked up in the indexes.
class SceneTemplates {
public:
    static std::shared_ptr<const nlohmann::json> Find(const std::string& name);
};

}  // namespace engine

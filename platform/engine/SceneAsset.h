#pragma once

#include <memory>
#include <string>

#include "nlohmann/json.hpp"
#include "platform/engine/EngineObject.h"

namespace engine {

// A scene template as an asset: the parsed node trees of its top-level objects.
class SceneAsset : public EngineObject {
public:
    SceneAsset(std::string name, std::shared_ptr<const nlohmann::json> data)
        : EngineObject(std::move(name)), data_(std::move(data)) {}

    const std::shared_ptr<const nlohmann::json>& data() const { return data_; }

private:
    std::shared_ptr<const nlohmann::json> data_;
};

}  // namespace engine

#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace app {

// Marks a text element with the localisation key of its text. Authoring data: nothing applies it
// at run time.
class LocalKeySetting : public engine::Component {
public:
    LocalKeySetting() { ExcludeFromFramePasses(); }
    LocalKeySetting(const LocalKeySetting&) = default;

    std::string localKey;

    void LoadFields(const nlohmann::json& fields) override;
};

}  // namespace app

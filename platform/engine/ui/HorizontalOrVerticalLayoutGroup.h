#pragma once

#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// A row or column layout: spacing between children and whether it sizes and stretches them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // LayoutGroup's fields and "spacing", "childControlWidth", "childControlHeight",
    // "childForceExpandWidth", "childForceExpandHeight".
    void LoadFields(const nlohmann::json& fields) override;
};

}  // namespace engine

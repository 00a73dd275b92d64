#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// Resizes its object to what the object's content asks for: the preferred size of the layout group
// on the object, or else of its text. Runs every frame (LateUpdate), with the layout group's pass,
// and through the LayoutRebuilder.
class ContentSizeFitter : public Component {
public:
    enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    // "horizontalFit", "verticalFit" (0..2).
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void LateUpdate() override;

private:
    // Whether the object has a layout group, looked at again only when its components changed.
    bool HasGroup(const GameObject& go);
    std::vector<const Component*> seen_;
    bool hasGroup_ = false;
};

}  // namespace engine

#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/RectTransform.h"

namespace world {

// Puts the three scripts below into the component registry, so scenes and templates can name them.
// The world map's installation calls it; calling it again changes nothing.
void RegisterSceneScripts();

// Closes the world map's trigger screen from one of its buttons.
class CastleTrigger : public engine::Component {
public:
    static constexpr const char* kTriggerScreen = "UI/Panel/InTheWorld/TriggerUI";
    void DoGoOn();
};

// Keeps its object across scene changes.
class CheckStop : public engine::Component {
protected:
    void Start() override;
};

// Stretches a line of a screen by the z component of its own scale.
class FlyLine : public engine::Component {
public:
    std::shared_ptr<engine::RectTransform> rectTransform;
    // Offsets of the lower-left and upper-right corners from the anchors.
    static engine::Vector2 OffsetMin(const engine::RectTransform& rt);
    static engine::Vector2 OffsetMax(const engine::RectTransform& rt);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace world

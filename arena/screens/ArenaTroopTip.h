#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace world {
class PlayerTroopData;
}

namespace arena::screens {

// One troop's edge-of-screen marker: pinned where the troop's widget projects, clamped inside the
// screen's edge, tinted in the troop's arena colour and showing its power; scale 0 while the widget
// is on screen, at power 0 and in the arena's corner beyond x 230, z 20. Main thread only.
class ArenaTroopTip : public app::UIComponent {
public:
    void OnStart() override;
    // The data is the troop (an object reference); anything else is ignored.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    void ShowFor(const world::PlayerTroopData& troop);

    std::shared_ptr<engine::Text> mMonsterDis;
    std::shared_ptr<engine::Image> mMonsterIcon;
    bool Inited = false;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace arena::screens

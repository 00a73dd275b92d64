#pragma once

#include <cstdint>

#include "app/ui/UIComponent.h"
#include "core/BoxedValue.h"

namespace world {

// What the world objects ask of the world-space widget above a troop or monster ("UIMapWidgets").
// The widget screen derives from this class; until it is built the calls do nothing.
class MapWidget : public app::UIComponent {
public:
    void OnStart() override {}
    void OnShow(const core::BoxedValue& data) override { (void)data; }
    void OnHide() override {}

    // Binds the widget to the world object of that id and fills it.
    virtual void ShowForObject(std::int64_t id) { (void)id; }
    // Redraws name, level, flag, colours and NPC mark from the bound object.
    virtual void ShowData() {}
    // Shows the power bar (when `show`), a damage number when the power fell, and animates it.
    virtual void PropertyChange(std::int64_t power, std::int32_t soldierCount, bool show) {
        (void)power;
        (void)soldierCount;
        (void)show;
    }
    virtual void HideHP() {}
};

}  // namespace world

#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace features::cityservices {

// An equipment-part tab of the forge pop-up: the icon of its part's position, a mark while its
// part is the selected one; a touch publishes Forge_Equip_Part_Sel_Change (31016) with the part and
// leaves the mark to the pop-up's redraw. Main thread only.
class ForgeEquipPartBtn : public app::UIComponent {
public:
    ForgeEquipPartBtn() = default;
    ForgeEquipPartBtn(const ForgeEquipPartBtn&) = default;

    void OnStart() override;
    // Data: the part number; a value that is no int32 leaves the tab as it is.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mButton();

    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Image> mSelect;
    std::int32_t equipPart = 0;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::cityservices

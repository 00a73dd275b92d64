/*
 * Draws one part tab from its number and turns a touch into an event with that number. OnShow
 * stores the number in equipPart, which the touch later publishes; the selection itself lives in
 * UIBlacksmithShop::Shared() and is only read here, so a mark changes when the tab is shown again.
 */
#include "features/cityservices/ui/ForgeEquipPartBtn.h"

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/runtime/Numeric.h"
#include "ui/UIFind.h"

namespace features::cityservices {

void ForgeEquipPartBtn::OnStart() {
    mButton = ui::UIFind::Get<engine::Button>(transform(), "mButton");
    mSelect = ui::UIFind::Get<engine::Image>(transform(), "mSelect");
}

void ForgeEquipPartBtn::OnShow(const core::BoxedValue& data) {
    if (!data.IsInteger()) return;
    const std::int64_t part = data.GetInteger();
    // Checked before the cast and before any change, so a rejected value keeps the earlier part,
    // icon and listener.
    if (!platform::Numeric::InRange<std::int32_t>(part)) return;
    equipPart = static_cast<std::int32_t>(part);
    CityUiParts::SetActive(mSelect ? mSelect->gameObject() : nullptr, equipPart == UIBlacksmithShop::Shared().curSelEquipPart);
    // The tab owns the button and the button its listener; a strong pointer here would close that
    // circle and keep the tab alive.
    std::weak_ptr<ForgeEquipPartBtn> weak = std::static_pointer_cast<ForgeEquipPartBtn>(shared_from_this());
    CityUiParts::Rebind(mButton, [weak] {
        if (auto s = weak.lock()) s->OnButtonClick_mButton();
    }, GetLifeToken());
    // Position icons for parts sit 20 above the part number: part 1 asks for position 21.
    const std::string icon = ItemInstance::Instance().GetEquipPositionIcon(equipPart + 20);
    if (auto img = ui::UIFind::Get<engine::Image>(transform(), "Img1/Img")) img->SetSprite(icon);
    if (auto img = ui::UIFind::Get<engine::Image>(transform(), "mSelect/Img")) img->SetSprite(icon);
}

void ForgeEquipPartBtn::OnHide() { CityUiParts::Unbind(mButton); }

void ForgeEquipPartBtn::OnButtonClick_mButton() {
    core::EventManager::Instance().Publish(core::Forge_Equip_Part_Sel_Change, equipPart);
}

}  // namespace features::cityservices

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// One soldier type of the detail list: picture, name, level, count (and injured count), power and
// the upgrade notice; the selection mark follows Troop_Soldier_Select_Change; a tap selects it.
class SoldierItem : public app::UIComponent {
public:
    SoldierItem() = default;
    SoldierItem(const SoldierItem&) = default;

    void OnStart() override;
    // The list binds a cell with ShowInfo; other data shows nothing.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void ShowInfo(const heroes::TroopInstance::SoldierPtr& soldier);
    void TroopSoldierSelectChange();
    void OnButtonClick_mSoldierButton();

    heroes::TroopInstance::SoldierPtr curSoldierInfo;
    std::shared_ptr<engine::Image> mSoldierImg, mSelected, mUnSelected;
    std::shared_ptr<engine::Text> mName, mSoldierLevel, mSolldierNum, mReadyUpgrade, mPowerNumber;
    std::shared_ptr<engine::Button> mSoldierButton;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops

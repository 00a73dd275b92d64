#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// The dialog that upgrades several soldiers of one kind: its show data is a SoldierRecord; the
// count runs from 1 to the store's upgrade count of the kind and is sent in SoldierLevelUpReq
// (1320) for the own troop. Without the own troop on the map nothing is sent. No screen opens it.
class UITroopsSoldierUpgrade : public app::UIComponent {
public:
    static constexpr const char* kName = "UITroopsSoldierUpgrade";

    UITroopsSoldierUpgrade() = default;
    UITroopsSoldierUpgrade(const UITroopsSoldierUpgrade&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mUpgradeBtn();
    void OnButtonClick_mCancelBtn() { Close(); }
    void OnButtonClick_mCloseBtn() { Close(); }
    void OnButtonClick_mMaxBtn() { SetCount(MaxCount); }
    void OnButtonClick_mPlusBtn() { SetCount(NowCount + 1 < MaxCount ? NowCount + 1 : MaxCount); }
    void OnButtonClick_mReduceBtn() { SetCount(NowCount - 1 > 1 ? NowCount - 1 : 1); }
    void OnButtonClick_mMinBtn() { SetCount(1); }
    void OnButtonClick_mItem() {}

    heroes::TroopInstance::SoldierPtr Info;
    std::int32_t MaxCount = 0;
    std::int32_t NowCount = 0;
    std::shared_ptr<engine::Text> mUpgradeText, mInputText, mSoldierName, mSoldierLevel;
    std::shared_ptr<engine::Button> mUpgradeBtn, mCancelBtn, mMaxBtn, mPlusBtn, mReduceBtn, mMinBtn, mItem, mCloseBtn;
    std::shared_ptr<engine::Image> mSoldierClassIcon, mGradeIcon, mIcon, mBG;
    std::shared_ptr<app::UIComponent> mItemStar;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void SetCount(std::int32_t n);
    static void Close();
};

}  // namespace features::troops

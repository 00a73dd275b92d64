#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::cityservices {

class ForgeEquipPartBtn;

// The forge order pop-up: the player picks one of six equipment parts and a level (10 a step
// between 1 and 100, starting at the player's cap on every opening); confirming writes both into
// the selected order record, animates its cell, publishes SetForgingData (31051) and closes. A
// level above the cap is refused, its tip naming the player level needed. Works on the forge
// screen's class-wide state. Main thread only; OnHide (also run by the destroy) drops the touch
// handlers and every subscriber of 31016.
class UIBlacksmithShopPop : public app::UIComponent {
public:
    static constexpr const char* kName = "UIBlacksmithShopPop";

    UIBlacksmithShopPop() = default;
    UIBlacksmithShopPop(const UIBlacksmithShopPop&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowData();
    void OnButtonClick_mMaxBtn();
    void OnButtonClick_mPlusBtn();
    void OnButtonClick_mReduceBtn();
    void OnButtonClick_mMinBtn();
    void OnButtonClick_mCheckBtn();
    void OnButtonClick_mCloseBtn();

    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<engine::Text> mRightTitle, mRightTitle2;
    std::array<std::shared_ptr<ForgeEquipPartBtn>, 6> tabs;
    std::shared_ptr<engine::Text> mInputText, mInputPlaceholder;
    std::shared_ptr<engine::Button> mMaxBtn, mPlusBtn, mReduceBtn, mMinBtn, mCheckBtn;
    std::shared_ptr<engine::Text> mMaxText, mMinText, mLimitTip, mAddOrdersText;
    std::vector<std::shared_ptr<ForgeEquipPartBtn>> equipPartBtns;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void FindTabs();
    bool shown_ = false;
};

}  // namespace features::cityservices

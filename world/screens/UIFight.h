#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace world {

// The attack confirmation ("UIFight"): attack sends one attack request and closes, close closes,
// the "none" button does nothing. The texts and which buttons show come from the layout.
class UIFight : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mCloseBtn();
    void OnButtonClick_mAttackBtn();
    void OnButtonClick_mNoneBtn() {}

    std::shared_ptr<engine::Text> mWarringTipText1, mWarringTipName, mWarringTipText2, mVS, mLeftNum, mRightNum;
    std::shared_ptr<engine::Button> mNoneBtn, mCloseBtn, mAttackBtn;

    static constexpr const char* kName = "UIFight";

protected:
    void OnDestroy() override { OnHide(); }

private:
    int closeListener_ = -1, attackListener_ = -1, noneListener_ = -1;
};

}  // namespace world

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::troops {

class HeroOrderScrollView;

// The dialog in which the main hero, or the vice heroes in their order, are picked into the
// store's working fields (MainHeroOrder, ListViceHeroOrder), reset from the current heroes on
// every show. Confirm, cancel and close only close it: nothing is sent. Main thread only.
class UITroopsHeroOrder : public app::UIComponent {
public:
    static constexpr const char* kName = "UITroopsHeroOrder";

    UITroopsHeroOrder() = default;
    UITroopsHeroOrder(const UITroopsHeroOrder&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mConfimBtn() { Close(); }
    void OnButtonClick_mCancelBtn() { Close(); }
    void OnButtonClick_mCloseBtn() { Close(); }

    std::shared_ptr<engine::Text> mConfimText, mCancelText, mTitle;
    std::shared_ptr<engine::Button> mConfimBtn, mCancelBtn, mCloseBtn;
    std::shared_ptr<HeroOrderScrollView> mHeroOrderScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    static void Close();
};

}  // namespace features::troops

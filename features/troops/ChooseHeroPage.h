#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::troops {

class ChooseHeroScrollView;

// The hero chooser of the troop screen: a title, two inert buttons and the hero grid. It edits the
// store's pending choice and never closes itself. Main thread only.
class ChooseHeroPage : public app::UIComponent {
public:
    ChooseHeroPage() = default;
    ChooseHeroPage(const ChooseHeroPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mSortBtn() {}
    void OnButtonClick_mScreenBtn() {}

    std::shared_ptr<engine::Text> mSelectPartnerTitle, mSortText;
    std::shared_ptr<engine::Button> mSortBtn, mScreenBtn;
    std::shared_ptr<ChooseHeroScrollView> mChooseHeroScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops

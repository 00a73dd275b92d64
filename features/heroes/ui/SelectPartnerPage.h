#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroMainPage.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace features::heroes::ui {

class SelectPartnerScrollView;

// The hero picker that slides in over the hero screen: every owned hero as a card in a grid of
// three columns; a tap chooses the hero (HeroList_Choose). It sends nothing. Main thread only.
class SelectPartnerPage : public HeroMainPage {
public:
    SelectPartnerPage() = default;
    SelectPartnerPage(const SelectPartnerPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    // Shows (scale 1) or hides (scale 0) the close button.
    void ShowBtn(bool show);
    void OnButtonClick_mBtn();
    void OnButtonClick_mSortBtn() {}
    void OnButtonClick_mScreenBtn() {}

    std::shared_ptr<engine::Text> mSortText, mSelectPartnerTitle;
    std::shared_ptr<engine::Button> mSortBtn, mScreenBtn, mBtn;
    std::shared_ptr<SelectPartnerScrollView> mSelectPartnerScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::heroes::ui

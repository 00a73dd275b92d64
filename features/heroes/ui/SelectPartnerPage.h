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

// The grid of the picker: 3 columns and 4 visible rows of recycled cards.
class SelectPartnerScrollView : public ::ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 3;
    static constexpr std::int32_t kRows = 4;

    SelectPartnerScrollView() = default;
    SelectPartnerScrollView(const SelectPartnerScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override;
};

// One card: the hero's card image, quality frame, level, experience bar and the selection mark.
class SelectPartnerItemNode : public app::UIComponent {
public:
    SelectPartnerItemNode() = default;
    SelectPartnerItemNode(const SelectPartnerItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void HeroList_Choose();
    void OnButtonClick_mItem();

    std::shared_ptr<engine::Image> mSelectImg, mHeroCardImg, mQualityBG, mIcon;
    std::shared_ptr<engine::Text> mLevel, mTitle, mText;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Slider> bar;
    std::int32_t Index = -1;
    TroopInstance::HeroPtr heroInfo;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::heroes::ui

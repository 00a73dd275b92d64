#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"
#include "features/heroes/UIHeroInfo.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::heroes::ui {

// The pop-up of what a hero gained: its card and one row per changed value (level, power,
// soldiers, the four main properties), each before and after, brought in one after another. It
// shows the two snapshots it was given (a list of two UIHeroInfo) and nothing later. Data that is
// not such a list shows no row. Main thread only; the close button closes it.
class UIHeroLevelUp : public app::UIComponent {
public:
    static constexpr const char* kName = "UIHeroLevelUp";

    // The rows in their order on screen and in the animation.
    enum Row { kLevel, kPower, kSoldiers, kAttack, kHorsemanship, kArchery, kWisdom, kRowCount };
    struct RowParts {
        std::shared_ptr<engine::GameObject> row;
        std::shared_ptr<engine::Text> title;
        std::shared_ptr<engine::Text> before;
        std::shared_ptr<engine::Text> after;
    };

    UIHeroLevelUp() = default;
    UIHeroLevelUp(const UIHeroLevelUp&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mCloseBtn();

    std::array<RowParts, kRowCount> rows;
    std::shared_ptr<engine::Text> mName;
    std::shared_ptr<engine::Text> mHeroLevelText;
    std::shared_ptr<engine::Image> mHeroCardImg;
    std::shared_ptr<engine::Image> mQualityBG;
    std::shared_ptr<engine::GameObject> mRecruitHeroItem;
    std::shared_ptr<engine::GameObject> mGrid1;
    std::shared_ptr<engine::GameObject> mGrid2;
    std::shared_ptr<engine::GameObject> mLongLine;
    std::shared_ptr<engine::GameObject> mShortLine;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<UIHeroInfo> HeroInfoBefore;
    std::shared_ptr<UIHeroInfo> HeroInfoAfter;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void ShowValues();
};

}  // namespace features::heroes::ui

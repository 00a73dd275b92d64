#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace features::troops {

// The soldier tab of the troop screen: the main troop's power figures and capacity and one card
// per soldier kind (infantry 1, cavalry 2, archer 3, caster 4) with the best soldier's picture,
// the kind's name and count and an upgrade mark; a card opens "UITroopsDetail" on its kind. An
// extra troop shows no figures and four empty cards. Main thread only.
class SoldierTroopPage : public app::UIComponent {
public:
    static constexpr const char* kDetailScreen = "UITroopsDetail";
    static constexpr int kKinds = 4;

    SoldierTroopPage() = default;
    SoldierTroopPage(const SoldierTroopPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();

    void OnButtonClick_mInfantry() { OpenDetail(1); }
    void OnButtonClick_mCavalry() { OpenDetail(2); }
    void OnButtonClick_mArcher() { OpenDetail(3); }
    void OnButtonClick_mCaster() { OpenDetail(4); }
    void OnButtonClick_mUpBtn() {}
    void OnButtonClick_mHeroDetailDetailBtn() {}

    // Kind cards in kind order (index 0 is kind 1).
    std::array<std::shared_ptr<engine::Button>, kKinds> kindCards;
    std::array<std::shared_ptr<engine::Text>, kKinds> kindNames;
    std::shared_ptr<engine::Button> mUpBtn, mHeroDetailDetailBtn;
    std::shared_ptr<engine::Text> mUpText, mDetailText, mHeroPowerTitle, mHeroPowerNum, mInfantryTitle, mInfantryNum,
        mCavalryTitle, mCavalryNum, mArcherTitle, mArcherNum, mMageTitle, mMageNum, mExp, mSliderTitle, mAttackText;
    std::shared_ptr<engine::Slider> mSlider;

protected:
    void OnDestroy() override { OnHide(); }

private:
    static void OpenDetail(std::int32_t kind);
};

}  // namespace features::troops

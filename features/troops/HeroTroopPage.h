#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopHeroTab.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace features::troops {

// The hero tab of the troop screen: the shown troop's chief (place 3) and up to four vice heroes
// (places 1, 2, 4, 5), its power figures and capacity. Tapping an open place or the formation
// button slides the hero chooser in over a saved copy of the pending choice (the store's
// ShowMainHero and ShowListSubHero); while it is in, the formation button confirms (1313 for a
// slot without a troop, 1315 for a troop, 1316 for an extra troop left without a chief) and the
// cancel button puts the saved choice back. The page never edits hero records: the store's
// TroopRefresh after the server's notices redraws it.
//
// Main thread only; the places and cards live as long as the page.
class HeroTroopPage : public TroopHeroTab {
public:
    static constexpr std::int32_t kPlaces = 5;
    static constexpr const char* kNoChiefTip = "tips_troop_no_chief";

    HeroTroopPage() = default;
    HeroTroopPage(const HeroTroopPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Clear() override { Info.reset(); }
    void ShowHeroList() override;
    void GetBtnUp(bool heroList) override { HeroList = heroList; }
    void ShowDetails(const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& message) override;

    void ShowHero(std::int32_t place);
    void Troop_HeroList_ShowOrHide();
    void OnButtonClick_mUpBtn();
    void OnButtonClick_mBtn();
    void OnButtonClick_mHeroBtnPrefab() {}
    void OnButtonClick_mHeroDetailDetailBtn() {}
    void OnPlace(std::int32_t place);

    // The entry order k of a place for n pending vice heroes (the chief first).
    static std::int32_t EntryOrder(std::size_t viceCount, std::int32_t place);

    tsl::ordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> DicHeroBtn;
    tsl::ordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> DicHero;
    std::shared_ptr<msg::troop::TroopDetailInfoNtf> Info;
    heroes::TroopInstance::HeroPtr Backups_MainHero;
    std::vector<heroes::TroopInstance::HeroPtr> Backups_SubHero;
    bool backupsSaved = false;
    bool HeroList = false;

    std::shared_ptr<engine::Text> mDetailText1, mHeroPowerTitle1, mHeroPower1Num1, mInfantryTitle1, mInfantryNum1,
        mCavalryTitle1, mCavalryNum1, mArcherTitle1, mArcherNum1, mMageTitle1, mMageNum1, mExp, mSliderTitle, mUpText,
        mAttackText;
    std::shared_ptr<engine::Button> mHeroDetailDetailBtn, mUpBtn, mBtn, mHeroBtnPrefabBtn;
    std::shared_ptr<engine::Slider> mSlider;
    std::shared_ptr<engine::GameObject> mHeroBtnList, mHeroBtnPrefab, mHeroList, mHeroPrefab;

protected:
    void OnDestroy() override { OnHide(); }

private:
    // The show with the troop's details (none: details of no troop).
    void Show(const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& message);
    void MakeCard(std::int32_t place);
    void SaveSelection();
    void Slide(bool show);
    heroes::TroopInstance::HeroPtr HeroOf(std::int32_t place) const;
    bool subscribed_ = false;
};

}  // namespace features::troops

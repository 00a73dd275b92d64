/*
 * Shows one hero of the store as a card and lets a tap choose that hero. OnShow turns the given
 * position into a hero, fills the card and subscribes to HeroList_Choose; OnHide undoes the
 * binding and the subscription. The choice itself lives in the store's HeroAllChoose, which this
 * card shares with the list nodes of the hero screen, so a choice made in either place marks both.
 */
#include "features/heroes/ui/SelectPartnerItemNode.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {
using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using Action = core::MyEventAction<>;
}  // namespace

void SelectPartnerItemNode::OnStart() {
    auto root = transform();
    mSelectImg = UIFind::Get<engine::Image>(root, "mSelectImg");
    mLevel = UIFind::Get<engine::Text>(root, "mLevel");
    mHeroCardImg = UIFind::Get<engine::Image>(root, "mItem/mHeroCardImg");
    mQualityBG = UIFind::Get<engine::Image>(root, "mItem/mQualityBG");
    mItem = UIFind::Get<engine::Button>(root, "mItem");
    bar = UIFind::Get<engine::Slider>(root, "Slider");
    mTitle = UIFind::Get<engine::Text>(root, "Slider/mTitle");
    mText = UIFind::Get<engine::Text>(root, "Slider/mText");
    mIcon = UIFind::Get<engine::Image>(root, "mIcon");
    // OnShow later writes only mLevel; the slider's two labels keep the text set here.
    for (const auto& t : {mLevel, mTitle, mText}) {
        if (t) t->SetText(HeroUiParts::Local(""));
    }
}

void SelectPartnerItemNode::OnShow(const core::BoxedValue& data) {
    HeroUiParts::Bind(*this, mItem, &SelectPartnerItemNode::OnButtonClick_mItem);
    transform()->SetLocalScale(Vector3(1, 1, 1));
    auto& store = TroopInstance::Instance();
    const std::int64_t index = data.IsInteger() ? data.ToLong() : -1;
    Index = index >= 0 && index <= INT32_MAX ? static_cast<std::int32_t>(index) : -1;
    // Position in the map's order, not a cfgid. An Index of -1, or one at or past the map's size,
    // gives null.
    heroInfo = (Index >= 0 && static_cast<std::size_t>(Index) < store.DicHeroAll.size())
                   ? (store.DicHeroAll.begin() + Index)->second
                   : nullptr;
    if (!heroInfo) {
        engine::Debug::LogWarning("partner card without a hero at " + std::to_string(Index));
        // Leaving here keeps a card without a hero out of HeroList_Choose. Its button is already
        // bound, but the click handler returns on a null hero.
        return;
    }
    if (mHeroCardImg) mHeroCardImg->SetSprite(store.GetHeroCard(*heroInfo));
    const auto* row = store.GetHeroData(*heroInfo);
    // A hero without a table row is drawn with quality 0.
    const std::int32_t quality = row ? row->quality() : 0;
    if (mQualityBG) mQualityBG->SetSprite(features::ItemInstance::GetItemBG(quality, 2));
    auto& items = features::ItemInstance::Instance();
    items.AddSweepLight(mHeroCardImg, quality, false, true);
    items.AddSweepLight(mQualityBG, quality, true, true);
    if (mLevel) mLevel->SetText("Lv" + platform::TextForm::Format(heroInfo->level()));
    core::EventManager::Instance().Subscribe(
        core::HeroList_Choose, Action::Bind<&SelectPartnerItemNode::HeroList_Choose>(
                                   std::static_pointer_cast<SelectPartnerItemNode>(shared_from_this())));
    // The choice may predate the subscription, so the mark is set once by hand.
    HeroList_Choose();
    if (bar) {
        // The bar compares the hero's experience with what the present level needs; both go in as
        // doubles, which keeps integer division out of the ratio.
        bar->SetValue(HeroDetailPage::Fill(static_cast<double>(heroInfo->exp()),
                                           static_cast<double>(store.HeroUpgradeNeedExp(heroInfo->level()))));
    }
}

// Only the selection mark changes, faded in or out over 0.2 seconds.
void SelectPartnerItemNode::HeroList_Choose() {
    if (!heroInfo || !mSelectImg) return;
    const bool chosen = TroopInstance::Instance().HeroAllChoose == heroInfo->cfgid();
    TweenEngine::Fade(mSelectImg, chosen ? 1.0f : 0.0f, 0.2f);
}

void SelectPartnerItemNode::OnButtonClick_mItem() {
    if (!heroInfo) return;
    auto& store = TroopInstance::Instance();
    // A second tap on the chosen hero publishes nothing, so no tweens restart.
    if (store.HeroAllChoose == heroInfo->cfgid()) return;
    // Written before the publish, since the handlers compare their hero with this value.
    store.HeroAllChoose = heroInfo->cfgid();
    core::EventManager::Instance().Publish(core::HeroList_Choose);
}

// The action must name the same method and object as the one in OnShow for the two to pair up.
void SelectPartnerItemNode::OnHide() {
    HeroUiParts::Clear(mItem);
    core::EventManager::Instance().Unsubscribe(
        core::HeroList_Choose, Action::Bind<&SelectPartnerItemNode::HeroList_Choose>(
                                   std::static_pointer_cast<SelectPartnerItemNode>(shared_from_this())));
}

}  // namespace features::heroes::ui

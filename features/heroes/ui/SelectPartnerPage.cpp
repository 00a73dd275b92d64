/*
 * Runs the frame around the card grid: it sets the fixed labels, binds the buttons while the page
 * is shown and passes the show on to the scroll view. Choosing a hero happens in the cards, and
 * sliding the page away is left to the hero screen.
 */
#include "features/heroes/ui/SelectPartnerPage.h"
#include "features/heroes/ui/SelectPartnerScrollView.h"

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

void SelectPartnerPage::OnStart() {
    auto root = transform();
    mSortText = UIFind::Get<engine::Text>(root, "mSortBtn/mSortText");
    mSortBtn = UIFind::Get<engine::Button>(root, "mSortBtn");
    mScreenBtn = UIFind::Get<engine::Button>(root, "mScreenBtn");
    mSelectPartnerScrollView = UIFind::Get<SelectPartnerScrollView>(root, "mSelectPartnerScrollView");
    mSelectPartnerTitle = UIFind::Get<engine::Text>(root, "mSelectPartnerTitle");
    mBtn = UIFind::Get<engine::Button>(root, "mBtn");
    if (mSelectPartnerTitle) mSelectPartnerTitle->SetText(HeroUiParts::Local("ui_hero_txt_list"));
    if (mSortText) mSortText->SetText(HeroUiParts::Local("ui_hero_txt_sort_01"));
}

// Buttons are bound on each show because OnHide clears them. The scroll view is shown by hand and
// ignores its data, so NoData is enough.
void SelectPartnerPage::OnShow(const core::BoxedValue&) {
    HeroUiParts::Bind(*this, mBtn, &SelectPartnerPage::OnButtonClick_mBtn);
    HeroUiParts::Bind(*this, mSortBtn, &SelectPartnerPage::OnButtonClick_mSortBtn);
    HeroUiParts::Bind(*this, mScreenBtn, &SelectPartnerPage::OnButtonClick_mScreenBtn);
    if (mSelectPartnerScrollView) mSelectPartnerScrollView->OnShow(NoData());
}

// Scaling to 0 hides the button while its object stays active.
void SelectPartnerPage::ShowBtn(bool show) {
    if (mBtn) mBtn->transform()->SetLocalScale(show ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
}

void SelectPartnerPage::OnButtonClick_mBtn() {
    // The hero screen is held weakly. If it is gone, or is not a UIHeroMain, the tap does nothing.
    if (auto main = std::dynamic_pointer_cast<UIHeroMain>(_UIHeroMain.lock())) main->ShowSelectPartnerPage(false);
}

void SelectPartnerPage::OnHide() {
    // Undoes the three bindings of OnShow; a button bound there must be listed here too.
    for (const auto& b : {mBtn, mSortBtn, mScreenBtn}) HeroUiParts::Clear(b);
}

}  // namespace features::heroes::ui

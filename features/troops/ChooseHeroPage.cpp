/*
 * Sets up the frame around the hero chooser: a title, a sort and a filter button, and the scroll
 * view with the cards. OnStart finds the parts and sets the fixed texts, OnShow binds the buttons
 * and then starts the scroll view, and OnHide releases the buttons.
 */
#include "features/troops/ChooseHeroPage.h"

#include "app/tables/TableManager.h"
#include "features/troops/ChooseHeroScrollView.h"
#include "features/troops/TroopClicks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::troops {

void ChooseHeroPage::OnStart() {
    auto root = transform();
    mSelectPartnerTitle = ::ui::UIFind::Get<engine::Text>(root, "mSelectPartnerTitle");
    mSortBtn = ::ui::UIFind::Get<engine::Button>(root, "mSortBtn");
    mSortText = ::ui::UIFind::Get<engine::Text>(root, "mSortBtn/mSortText");
    mScreenBtn = ::ui::UIFind::Get<engine::Button>(root, "mScreenBtn");
    mChooseHeroScrollView = ::ui::UIFind::Get<ChooseHeroScrollView>(root, "mChooseHeroScrollView");
    auto& tables = app::TableManager::Instance();
    if (mSelectPartnerTitle) mSelectPartnerTitle->SetText(tables.GetLocalString("ui_hero_txt_list"));
    if (mSortText) mSortText->SetText(tables.GetLocalString("ui_hero_txt_sort_01"));
}

void ChooseHeroPage::OnShow(const core::BoxedValue&) {
    BindClick(*this, mSortBtn, &ChooseHeroPage::OnButtonClick_mSortBtn);
    BindClick(*this, mScreenBtn, &ChooseHeroPage::OnButtonClick_mScreenBtn);
    // The page passes the show on itself and ignores its own data, so the scroll view starts
    // without any.
    if (mChooseHeroScrollView) mChooseHeroScrollView->OnShow(NoData());
}

// Drops only the listeners of the two buttons; the scroll view is not told from here.
void ChooseHeroPage::OnHide() {
    for (const auto& b : {mSortBtn, mScreenBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

}  // namespace features::troops

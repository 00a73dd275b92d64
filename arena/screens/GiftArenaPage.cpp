/*
 * Finds the reward page's nodes once in OnStart, then on a show binds its button, writes the texts
 * and hands over to the scroll view, which fills the reward list itself. OnHide undoes the
 * binding.
 */
#include "arena/screens/GiftArenaPage.h"
#include "arena/battle/ArenaNames.h"

#include "app/tables/TableManager.h"
#include "arena/screens/ArenaGiftScrollView.h"
#include "arena/screens/ArenaScreenParts.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace arena::screens {

namespace names = arena::names;

void GiftArenaPage::OnStart() {
    using ui::UIFind;
    auto root = transform();
    mArenaGiftScrollView = UIFind::Get<ArenaGiftScrollView>(root, "mArenaGiftScrollView");
    mHeroName = UIFind::Get<engine::Text>(root, "FinalReward/Title/mHeroName");
    mText1 = UIFind::Get<engine::Text>(root, "FinalReward/BottomText/mText1");
    mText2 = UIFind::Get<engine::Text>(root, "FinalReward/BottomText/mText2");
    mGiftUnfold = UIFind::Get<engine::Button>(root, "mGiftUnfold");
    mReddot2 = UIFind::Node(root, "mGiftUnfold/mReddot2");
}

void GiftArenaPage::OnShow(const core::BoxedValue&) {
    BindButton(*this, mGiftUnfold, &GiftArenaPage::OnButtonClick_mGiftUnfold);
    if (mHeroName) mHeroName->SetText(app::TableManager::Instance().GetLocalString(std::string(names::kLobbyFinalReward)));
    // This text is a fixed constant with its own size markup, while the title above comes from the
    // language table.
    if (mText1) mText1->SetText(kFinalRewardText);
    // The list is refreshed by calling its OnShow directly, so it must still be alive; a missing
    // or destroyed list leaves the rest of the page working.
    if (mArenaGiftScrollView && mArenaGiftScrollView->IsAlive()) mArenaGiftScrollView->OnShow(NoData());
}

void GiftArenaPage::OnHide() { Unbind(mGiftUnfold); }

}  // namespace arena::screens

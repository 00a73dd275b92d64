/*
 * Fills one cell with a hero and keeps its pick mark in step with the pending order in the store.
 * A tap changes MainHeroOrder or ListViceHeroOrder and publishes HeroOrderChoose, and the bound
 * cells redraw their marks from the store through ShowHeroOrder. Cells hold no pick state of their
 * own, so dropping one vice hero renumbers the others. OnStart must find the widgets before
 * ShowInfo uses them, and OnHide undoes the click and event binding.
 */
#include "features/troops/HeroOrderNode.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {
using ::ui::UIFind;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;
}  // namespace

void HeroOrderNode::OnStart() {
    auto root = transform();
    mItemBtn = UIFind::Get<engine::Button>(root, "mItemBtn");
    mImg = UIFind::Get<engine::Image>(root, "mItemBtn/HeroItem/Mask/mImg");
    mQualityBG = UIFind::Get<engine::Image>(root, "mItemBtn/HeroItem/BG/mQualityBG");
    mCountRoot = UIFind::Object(UIFind::Node(root, "mItemBtn/HeroItem/mCountRoot"));
    mItemCount = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mCountRoot/mItemCount");
    mItemText1 = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mItemText1");
    mItemText2 = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mItemText2");
    mLock = UIFind::Object(UIFind::Node(root, "mItemBtn/HeroItem/mLock"));
    mSoldierClassIcon = UIFind::Get<engine::Image>(root, "mItemBtn/ClassRoot/mSoldierClassIcon");
    mSoldierClassText = UIFind::Get<engine::Text>(root, "mItemBtn/ClassRoot/mSoldierClassText");
    mSelect = UIFind::Object(UIFind::Node(root, "mItemBtn/mSelect"));
    mLevel = UIFind::Get<engine::Text>(root, "mItemBtn/Normal/mLevel");
}

void HeroOrderNode::ShowInfo(const TroopInstance::HeroPtr& hero) {
    if (mItemBtn) {
        // A cell can be bound more than once. A leftover listener would run the handler twice per
        // tap, adding a vice hero and dropping it again.
        mItemBtn->onClick.RemoveAllListeners();
        // The node owns the button and the button owns the listener, so a strong pointer here
        // would form a cycle.
        std::weak_ptr<HeroOrderNode> weak = std::static_pointer_cast<HeroOrderNode>(shared_from_this());
        mItemBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItemBtn();
        }, GetLifeToken());
    }
    Info = hero;
    // With a null hero the cell keeps its old pictures, but taps and mark updates return early on
    // the null Info.
    if (!Info) return;
    auto& store = TroopInstance::Instance();
    store.SetHeroItemData(UIFind::Object(UIFind::Node(transform(), "mItemBtn/HeroItem")), *Info);
    if (mSoldierClassIcon) mSoldierClassIcon->SetSprite(store.GetHeroClassIcon(*Info));
    if (mSoldierClassText) mSoldierClassText->SetText(store.GetHeroClassName(*Info));
    const auto* row = store.GetHeroData(*Info);
    if (mQualityBG) mQualityBG->SetSprite(features::ItemInstance::GetItemBG(row ? row->quality() : 0, 5));
    core::EventManager::Instance().Subscribe(
        core::HeroOrderChoose, Action::Bind<&HeroOrderNode::ShowHeroOrder>(std::static_pointer_cast<HeroOrderNode>(shared_from_this())));
    // The event reports later changes only, so picks made before this bind are drawn here.
    ShowHeroOrder();
}

void HeroOrderNode::ShowHeroOrder() {
    if (!Info || !mSelect) return;
    const auto& store = TroopInstance::Instance();
    const std::int64_t id = Info->cfgid();
    std::int64_t number = 0;
    if (store.UIHeroOrderIsMain) {
        if (store.MainHeroOrder == id) number = 1;
    } else {
        const auto& picks = store.ListViceHeroOrder;
        auto found = std::find(picks.begin(), picks.end(), id);
        // The mark shows the 1-based position: with picks 12, 7, 30, hero 7 gets number 2. Zero
        // means not picked and hides the mark.
        if (found != picks.end()) number = (found - picks.begin()) + 1;
    }
    mSelect->SetActive(number != 0);
    if (number == 0) return;
    if (auto label = UIFind::Get<engine::Text>(mSelect->transform(), "BG2/mCountRoot/mItemCount")) {
        label->SetText(platform::TextForm::Format(number));
    }
}

void HeroOrderNode::OnButtonClick_mItemBtn() {
    if (!Info) return;
    auto& store = TroopInstance::Instance();
    const std::int64_t id = Info->cfgid();
    if (store.UIHeroOrderIsMain) {
        // Tapping the picked main hero again changes nothing and publishes nothing, so main mode
        // can swap the pick but not clear it.
        if (store.MainHeroOrder == id) return;
        store.MainHeroOrder = id;
    } else {
        auto& picks = store.ListViceHeroOrder;
        auto found = std::find(picks.begin(), picks.end(), id);
        // The lookup comes before the limit test, so a full list still lets a hero be dropped.
        // With 2 places and picks 12, 7, a tap on 30 is refused, while a tap on 12 leaves 7 as
        // number 1.
        if (found != picks.end()) {
            picks.erase(found);
        } else if (static_cast<std::int64_t>(picks.size()) >= store.GetViceHeroCount()) {
            return;
        } else {
            picks.push_back(id);
        }
    }
    // Holds the node alive until Publish returns, even if a handler drops the cell.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::HeroOrderChoose);
}

void HeroOrderNode::OnHide() {
    if (mItemBtn) mItemBtn->onClick.RemoveAllListeners();
    // The method and node must match those subscribed in ShowInfo. The shared_from_this call needs
    // a living owner, so this cannot run from a destructor.
    core::EventManager::Instance().Unsubscribe(
        core::HeroOrderChoose, Action::Bind<&HeroOrderNode::ShowHeroOrder>(std::static_pointer_cast<HeroOrderNode>(shared_from_this())));
}

}  // namespace features::troops

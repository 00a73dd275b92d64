/*
 * Binds one reused list node to a hero, picked by position in the store's DicHeroAll, and keeps
 * its look in step with the shared choice. OnStart finds the child widgets, OnShow fills them and
 * subscribes to the choice and red-dot events, and OnHide takes those subscriptions back. A touch
 * writes HeroAllChoose in the store and publishes HeroList_Choose, so the node that loses the
 * choice and the one that gains it restyle through the same handler. The event carries no data and
 * handlers read the store, so the store must be written before the publish.
 */
#include "features/heroes/ui/NewHeroListNode.h"

#include <algorithm>
#include <cmath>

#include "app/state/RedPointInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroEquipDots.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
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

void NewHeroListNode::OnStart() {
    auto root = transform();
    mItemCount = UIFind::Get<engine::Text>(root, "mItemTypeBtn/Img1/mCountRoot/mItemCount");
    mCountRoot = UIFind::Object(UIFind::Node(root, "mItemTypeBtn/Img1/mCountRoot"));
    mShade03 = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/mShade03");
    mImg = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/mImg");
    mBG = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/Mask/mBG");
    mChoose = UIFind::Get<engine::Image>(root, "mItemTypeBtn/mChoose");
    mItemTypeBtn = UIFind::Get<engine::Button>(root, "mItemTypeBtn");
    group = UIFind::Get<engine::CanvasGroup>(gameObject());
}

void NewHeroListNode::OnShow(const core::BoxedValue& data) {
    HeroUiParts::Bind(*this, mItemTypeBtn, &NewHeroListNode::OnButtonClick_mItemTypeBtn);
    auto& store = TroopInstance::Instance();
    const std::int64_t index = data.IsInteger() ? data.ToLong() : -1;
    // Data that is no integer, is negative or exceeds INT32_MAX becomes -1, which fails the range
    // test below instead of wrapping in the cast.
    Index = index >= 0 && index <= INT32_MAX ? static_cast<std::int32_t>(index) : -1;
    // The index is a position in the map's order, not a cfgid: with heroes 101, 105 and 109, index
    // 1 gives 105 and index 3 gives null.
    heroInfo = (Index >= 0 && static_cast<std::size_t>(Index) < store.DicHeroAll.size())
                   ? (store.DicHeroAll.begin() + Index)->second
                   : nullptr;
    // A reused node may still show the last hero's badge. Hidden here, it stays hidden for a hero
    // who is neither chief nor vice.
    HeroUiParts::SetActive(mCountRoot, false);
    if (!heroInfo) {
        engine::Debug::LogWarning("hero list node without a hero at " + std::to_string(Index));
        return;
    }
    const std::int32_t cfgId = heroInfo->cfgid();
    auto badge = [this](std::int64_t n) {
        HeroUiParts::SetActive(mCountRoot, true);
        if (mItemCount) mItemCount->SetText(platform::TextForm::Format(n));
    };
    if (store.MainHero && store.MainHero->cfgid() == cfgId) {
        badge(1);
    } else {
        // The chief holds place 1, so counting starts there and is raised before the compare: with
        // vice heroes 30 and 40, hero 40 gets badge 3.
        std::int64_t counter = 1;
        for (std::int64_t vice : store.ListViceHero) {
            ++counter;
            if (vice == cfgId) {
                badge(counter);
                break;
            }
        }
    }
    if (mImg) mImg->SetSprite(store.GetHeroIcon(*heroInfo));
    const auto* row = store.GetHeroData(*heroInfo);
    const std::int32_t quality = row ? row->quality() : 0;
    if (mBG) mBG->SetSprite(features::ItemInstance::GetItemBG(quality, 1));
    features::ItemInstance::Instance().AddSweepLight(mImg, quality, false, true);
    auto self = std::static_pointer_cast<NewHeroListNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::HeroList_Choose, Action::Bind<&NewHeroListNode::HeroList_Choose>(self));
    // Run by hand once, because a choice published before the subscription has not reached this
    // node.
    HeroList_Choose();
    bus.Subscribe(core::RefreshRedPoint, Action::Bind<&NewHeroListNode::CheckRedPoint>(self));
    bus.Subscribe(core::RefreshRedPoint_Equip, Action::Bind<&NewHeroListNode::CheckRedPoint>(self));
    CheckRedPoint();
}

// Restyles the node from the store's current choice with 0.2-second tweens; the shade alone
// switches at once. It runs on chosen and unchosen nodes alike.
void NewHeroListNode::HeroList_Choose() {
    if (!heroInfo) return;
    const bool chosen = TroopInstance::Instance().HeroAllChoose == heroInfo->cfgid();
    if (mItemTypeBtn) TweenEngine::Scale(mItemTypeBtn->transform(), chosen ? 1.2f : 0.85f, 0.2f);
    if (group) TweenEngine::Fade(group, chosen ? 1.0f : 0.5f, 0.2f);
    if (mBG) TweenEngine::Fade(mBG, chosen ? 1.0f : 0.5f, 0.2f);
    if (mChoose) TweenEngine::Fade(mChoose, chosen ? 1.0f : 0.0f, 0.2f);
    CheckRedPoint();
    if (mShade03) mShade03->gameObject()->SetActive(!chosen);
}

void NewHeroListNode::CheckRedPoint() {
    if (!heroInfo || !mItemTypeBtn) return;
    auto& store = TroopInstance::Instance();
    const std::int32_t cfgId = heroInfo->cfgid();
    // The store may have put a new object in place of the hero's old one, so the pointer is
    // renewed by cfgid before the dot is worked out. A hero no longer in the store keeps the last
    // known data.
    if (auto found = store.DicHeroAll.find(cfgId); found != store.DicHeroAll.end() && found->second) heroInfo = found->second;
    app::RedPointInstance::Instance().AddRedPoint(mItemTypeBtn->gameObject(), RedDot(*heroInfo), 0);
}

bool NewHeroListNode::RedDot(const msg::structs::HeroInfo& hero) {
    const auto& store = TroopInstance::Instance();
    const std::int32_t cfgId = hero.cfgid();
    const bool isNew = std::find(store.ListNewHero.begin(), store.ListNewHero.end(), cfgId) != store.ListNewHero.end();
    return isNew || store.IsHeroCanStarUp(hero) || HeroEquipDots::Better(hero);
}

void NewHeroListNode::OnButtonClick_mItemTypeBtn() {
    auto& store = TroopInstance::Instance();
    // While UIHeroMainBanBtn is set, touches are dropped and the choice stays as it is.
    if (store.UIHeroMainBanBtn || !heroInfo) return;
    const std::int32_t cfgId = heroInfo->cfgid();
    if (store.HeroAllChoose == cfgId) return;
    store.HeroAllChoose = cfgId;
    // Handlers of the event may release this node; the extra reference keeps it alive for the
    // lines after the publish.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::HeroList_Choose);
    auto found = std::find(store.ListNewHero.begin(), store.ListNewHero.end(), cfgId);
    if (found != store.ListNewHero.end()) {
        store.ListNewHero.erase(found);
        // During the publish the hero was still in ListNewHero, so the dot is worked out again now
        // that the entry is gone.
        CheckRedPoint();
    }
}

// Rebuilds the same event and method pairs that OnShow subscribed. An event added there needs its
// counterpart here.
void NewHeroListNode::OnHide() {
    HeroUiParts::Clear(mItemTypeBtn);
    auto self = std::static_pointer_cast<NewHeroListNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(core::HeroList_Choose, Action::Bind<&NewHeroListNode::HeroList_Choose>(self));
    bus.Unsubscribe(core::RefreshRedPoint, Action::Bind<&NewHeroListNode::CheckRedPoint>(self));
    bus.Unsubscribe(core::RefreshRedPoint_Equip, Action::Bind<&NewHeroListNode::CheckRedPoint>(self));
}

}  // namespace features::heroes::ui

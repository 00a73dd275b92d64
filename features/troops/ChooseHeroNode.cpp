/*
 * Draws one hero card and turns taps into edits of the pending choice kept in TroopInstance.
 * OnShow resolves an index into SortHeroAll to a hero, fills the card and subscribes it to
 * Troop_HeroList_Choose. A tap changes ShowMainHero or ShowListSubHero and publishes that event,
 * upon which the subscribed cards work out their badges again. The cards hold no choice of their
 * own, so a change made through one shows on the others.
 */
#include "features/troops/ChooseHeroNode.h"

#include <algorithm>

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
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

// Null matches nothing, not even another null, so an unset chief is never taken for a card without
// a hero.
bool Same(const TroopInstance::HeroPtr& a, const TroopInstance::HeroPtr& b) { return a && b && a->cfgid() == b->cfgid(); }

// Returns the zero-based place, or -1 if absent, hence the signed type. Callers test for >= 0
// before using it as an offset.
std::ptrdiff_t PlaceIn(const std::vector<TroopInstance::HeroPtr>& list, const TroopInstance::HeroPtr& hero) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Same(list[i], hero)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

}  // namespace

void ChooseHeroNode::OnStart() {
    auto root = transform();
    mItem = UIFind::Get<engine::Button>(root, "mItem");
    mQualityBG = UIFind::Get<engine::Image>(root, "mItem/mQualityBG");
    mHeroCardImg = UIFind::Get<engine::Image>(root, "mItem/mQualityBG/mHeroCardImg");
    mLevel = UIFind::Get<engine::Text>(root, "mItem/mLevel");
    bar = UIFind::Get<engine::Slider>(root, "mItem/Slider");
    mIcon = UIFind::Get<engine::Image>(root, "mItem/Slider/mIcon");
    mTitle = UIFind::Get<engine::Text>(root, "mItem/Slider/mTitle");
    mText = UIFind::Get<engine::Text>(root, "mItem/Slider/mText");
    mInTroop = UIFind::Object(UIFind::Node(root, "mItem/mInTroop"));
    mTroopText = UIFind::Get<engine::Text>(root, "mItem/mInTroop/mTroopText");
    mCountRoot = UIFind::Object(UIFind::Node(root, "mItem/mCountRoot"));
    mIndex = UIFind::Get<engine::Text>(root, "mItem/mCountRoot/mIndex");
    mSelectImg = UIFind::Get<engine::Image>(root, "mItem/mSelectImg");
    auto& tables = app::TableManager::Instance();
    for (const auto& t : {mLevel, mTitle, mText}) {
        if (t) t->SetText(tables.GetLocalString(""));
    }
}

void ChooseHeroNode::OnShow(const core::BoxedValue& data) {
    if (mItem) {
        mItem->onClick.RemoveAllListeners();
        std::weak_ptr<ChooseHeroNode> weak = std::static_pointer_cast<ChooseHeroNode>(shared_from_this());
        // A strong pointer here would let the card's own button keep the card alive.
        mItem->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItem();
        }, GetLifeToken());
    }
    transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    const std::int64_t p = data.IsInteger() ? data.ToLong() : -1;
    // The range is tested before narrowing. 4294967296 would otherwise be cut to 0 and show the
    // first hero; here it becomes -1, like data that is not an integer.
    Index = p >= 0 && p <= INT32_MAX ? static_cast<std::int32_t>(p) : -1;
    auto& store = TroopInstance::Instance();
    if (Index < 0 || static_cast<std::size_t>(Index) >= store.SortHeroAll.size()) {
        // Without a hero the card ignores taps, and it returns before subscribing.
        heroInfo.reset();
        return;
    }
    heroInfo = (store.SortHeroAll.begin() + Index)->second;
    if (!heroInfo) return;
    if (mHeroCardImg) mHeroCardImg->SetSprite(store.GetHeroImage(*heroInfo));
    const auto* row = store.GetHeroData(*heroInfo);
    // A hero without a table row is drawn with quality 0.
    const std::int32_t q = row ? row->quality() : 0;
    if (mQualityBG) mQualityBG->SetSprite(features::ItemInstance::GetItemBG(q, 2));
    auto& items = features::ItemInstance::Instance();
    items.AddSweepLight(mHeroCardImg, q, false, true);
    items.AddSweepLight(mQualityBG, q, true, true);
    if (mLevel) mLevel->SetText("Lv" + platform::TextForm::Format(heroInfo->level()));
    core::EventManager::Instance().Subscribe(
        core::Troop_HeroList_Choose, Action::Bind<&ChooseHeroNode::Troop_HeroList_Choose>(
                                         std::static_pointer_cast<ChooseHeroNode>(shared_from_this())));
    // Subscribing only covers later changes, so the handler is called once by hand to draw the
    // badge for the choice as it stands.
    Troop_HeroList_Choose();
    if (bar) {
        // Held as doubles so that the division keeps its fraction: 50 of 200 fills a quarter of
        // the bar. 250 of 200 gives 1.25, which the clamp below cuts to 1.
        const double need = store.HeroUpgradeNeedExp(heroInfo->level());
        const double exp = heroInfo->exp();
        // A level that needs nothing is full once any experience is held.
        const double v = need > 0 ? exp / need : (exp > 0 ? 1.0 : 0.0);
        bar->SetValue(static_cast<float>(std::clamp(v, 0.0, 1.0)));
    }
}

// Clears the marks first and then sets at most one, so a hero just dropped from the choice loses
// its badge.
void ChooseHeroNode::Troop_HeroList_Choose() {
    if (mInTroop) mInTroop->SetActive(false);
    if (mCountRoot) mCountRoot->SetActive(false);
    if (mSelectImg) mSelectImg->SetColor(engine::Color(1, 1, 1, 0));
    if (!heroInfo) return;
    auto& store = TroopInstance::Instance();
    auto badge = [this](std::int64_t n) {
        if (mCountRoot) mCountRoot->SetActive(true);
        if (mIndex) mIndex->SetText(platform::TextForm::Format(n));
    };
    // The pending choice is tested before troopid, so a picked hero shows its place. A hero of the
    // troop being edited who is not picked shows neither badge and can be tapped.
    if (Same(store.ShowMainHero, heroInfo)) {
        badge(1);
    } else if (const auto place = PlaceIn(store.ShowListSubHero, heroInfo); place >= 0) {
        // The chief has number 1, so place 0 among the others is shown as 2.
        badge(place + 2);
    } else if (heroInfo->troopid() != 0 && heroInfo->troopid() != store.ShowTroopID) {
        if (mInTroop) mInTroop->SetActive(true);
        const std::string troop = platform::TextForm::Format(store.GetTroopByHero(*heroInfo));
        if (mTroopText) mTroopText->SetText(app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_troop_txt_troop_num"), {std::string_view(troop)}));
    }
}

void ChooseHeroNode::OnButtonClick_mItem() {
    // The badge set by Troop_HeroList_Choose doubles as the lock: while mInTroop is active, the
    // hero belongs to another troop and the tap is dropped.
    if (!heroInfo || (mInTroop && mInTroop->activeSelf())) return;
    auto& store = TroopInstance::Instance();
    auto& vice = store.ShowListSubHero;
    if (Same(store.ShowMainHero, heroInfo)) {
        // Dropping the chief moves the first of the others up. From chief A with B and C, the
        // result is chief B with C, and the badges shift by one.
        store.ShowMainHero.reset();
        if (!vice.empty()) {
            store.ShowMainHero = vice.front();
            vice.erase(vice.begin());
        }
    } else if (const auto place = PlaceIn(vice, heroInfo); place >= 0) {
        vice.erase(vice.begin() + place);
    } else if (!store.ShowMainHero) {
        store.ShowMainHero = heroInfo;
    } else if (static_cast<std::int64_t>(vice.size()) < store.GetUnlockSubHeroCount()) {
        // Reached only with a chief set and a free place. With 2 places unlocked and 2 taken, the
        // tap adds nothing, though the event is still published.
        vice.push_back(heroInfo);
    }
    // Holds the card until the method returns, in case a subscriber releases it during the
    // publish.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::Troop_HeroList_Choose);
}

void ChooseHeroNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
    // Must name the same event, method and object as the Subscribe call in OnShow. It also runs
    // for a card that returned before subscribing.
    core::EventManager::Instance().Unsubscribe(
        core::Troop_HeroList_Choose,
        Action::Bind<&ChooseHeroNode::Troop_HeroList_Choose>(std::static_pointer_cast<ChooseHeroNode>(shared_from_this())));
}

}  // namespace features::troops

/*
 * Draws one slot of the troop list and switches the shown troop when it is tapped. OnShow turns
 * the list position into Index, binds the button and subscribes ShowData to TroopIndex_Choose and
 * TroopRefresh, so the slot redraws on either event. The slot's state isn't stored here: ShowData
 * and the tap handler both derive it from Index and TroopInstance. A tap on an open slot updates
 * the store, requests the troop's details if there is a troop, and publishes TroopIndex_Choose.
 * OnHide takes back the listener and both subscriptions.
 */
#include "features/troops/TroopListNode.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;

void Show(const std::shared_ptr<engine::Image>& img, bool on) {
    if (img) img->gameObject()->SetActive(on);
}

// The slot's troop id; 0 when the slot holds no troop.
std::int64_t TroopOf(std::int32_t slot) {
    const auto& store = TroopInstance::Instance();
    if (slot == 1) return store.MainTroopID;
    // Extra troops start at slot 2, which is entry 0 of ListSubTroopID. With two entries, slots 2
    // and 3 give a troop and slot 4 gives 0.
    if (slot < 2 || static_cast<std::size_t>(slot - 2) >= store.ListSubTroopID.size()) return 0;
    return store.ListSubTroopID[static_cast<std::size_t>(slot - 2)];
}

// Walks all heroes and returns the first one that is chief of this troop, or null when there is
// none. Callers rule out id 0 beforehand, as it stands for an empty slot and not for a troop.
TroopInstance::HeroPtr ChiefOf(std::int64_t troopId) {
    for (const auto& [cfgId, hero] : TroopInstance::Instance().DicHeroAll) {
        if (hero && hero->troopid() == troopId && hero->ischief()) return hero;
    }
    return nullptr;
}

}  // namespace

void TroopListNode::OnStart() {
    auto root = transform();
    mItemTypeBtn = UIFind::Get<engine::Button>(root, "mItemTypeBtn");
    mChoose = UIFind::Get<engine::Image>(root, "mItemTypeBtn/mChoose");
    mBlack = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/mBlack");
    mAdd = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/mAdd");
    mImg = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/mImg");
    mBG = UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/HeroItem/Mask/mBG");
    mCountRoot = UIFind::Object(UIFind::Node(root, "mItemTypeBtn/Img1/mCountRoot"));
    mItemCount = UIFind::Get<engine::Text>(root, "mItemTypeBtn/Img1/mCountRoot/mItemCount");
}

void TroopListNode::OnShow(const core::BoxedValue& data) {
    const std::int64_t position = data.IsInteger() ? data.ToLong() : 0;
    // The position fits 16 bits in any list the screen makes; anything else reads as slot 1.
    Index = position >= 0 && position < INT16_MAX ? static_cast<std::int32_t>(position) + 1 : 1;
    if (mItemTypeBtn) {
        // A node can be shown again for another position, so the old listener is dropped first;
        // otherwise a tap would run the handler twice.
        mItemTypeBtn->onClick.RemoveAllListeners();
        std::weak_ptr<TroopListNode> weak = std::static_pointer_cast<TroopListNode>(shared_from_this());
        mItemTypeBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItemTypeBtn();
        }, GetLifeToken());
    }
    auto self = std::static_pointer_cast<TroopListNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::TroopIndex_Choose, Action::Bind<&TroopListNode::ShowData>(self));
    bus.Subscribe(core::TroopRefresh, Action::Bind<&TroopListNode::ShowData>(self));
    ShowData();
}

void TroopListNode::ShowData() {
    // Starts from a blank slot, because the node may still carry the images of its last state. The
    // branches below then just turn on what they need.
    for (const auto& img : {mChoose, mBlack, mAdd, mImg}) Show(img, false);
    auto& store = TroopInstance::Instance();
    if (Index == store.ShowTroopIndex()) Show(mChoose, true);
    // Shows the chief's icon and tells whether one was found; without a chief the icon stays
    // hidden and the caller decides what to show.
    auto chief = [this, &store](std::int64_t troop) {
        auto hero = troop != 0 ? ChiefOf(troop) : nullptr;
        if (!hero) return false;
        Show(mImg, true);
        if (mImg) mImg->SetSprite(store.GetHeroIcon(*hero));
        return true;
    };
    // The main slot is handled before the unlock check, so it never gets the plus sign or the dark
    // cover, even without a chief.
    if (Index == 1) {
        chief(store.MainTroopID);
        return;
    }
    if (Index <= store.GetUnlockTroopCount()) {
        // The plus sign is turned off again only if a chief is found, so an unlocked slot whose
        // troop has no chief still shows it.
        Show(mAdd, true);
        if (chief(TroopOf(Index))) Show(mAdd, false);
        return;
    }
    Show(mAdd, true);
    Show(mBlack, true);
}

void TroopListNode::OnButtonClick_mItemTypeBtn() {
    auto& store = TroopInstance::Instance();
    // A locked slot never changes the shown troop. If 3 slots are unlocked, a tap on slot 4 shows
    // the tip with the needed level and returns.
    if (Index > store.GetUnlockTroopCount()) {
        const std::int32_t level = store.GetViceTroopNeed(Index);
        if (level == 0) return;  // no level opens it
        const std::string need = platform::TextForm::Format(level);
        app::GameInstance::Instance().ShowTipNoLocal(
            app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString(kLockedTip), {std::string_view(need)}));
        return;
    }
    // The slot already shown does nothing, which saves a repeated request and redraw.
    if (Index == store.ShowTroopIndex()) return;
    // The index is set before ShowTroopID is read for the request and before the event goes out,
    // since the subscribers' ShowData compares its Index with the store's.
    store.SetShowTroopIndex(Index);
    if (store.ShowTroopID != 0) {
        auto req = std::make_shared<msg::troop::TroopDetailInfoReq>();
        req->set_troopid(store.ShowTroopID);
        app::MessageSender::Send(msg::MsgCode::Msg_Troop_TroopDetailInfoReq, req);
    }
    // Keeps this node alive until Publish returns, even if a subscriber rebuilds the list and lets
    // go of it.
    auto keep = shared_from_this();
    core::EventManager::Instance().Publish(core::TroopIndex_Choose);
}

void TroopListNode::OnHide() {
    if (mItemTypeBtn) mItemTypeBtn->onClick.RemoveAllListeners();
    auto self = std::static_pointer_cast<TroopListNode>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The same method and object as in OnShow are bound here, one removal for each of the two
    // subscriptions.
    bus.Unsubscribe(core::TroopIndex_Choose, Action::Bind<&TroopListNode::ShowData>(self));
    bus.Unsubscribe(core::TroopRefresh, Action::Bind<&TroopListNode::ShowData>(self));
}

}  // namespace features::troops

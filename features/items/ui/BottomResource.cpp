/*
 * Shows the player's coins, diamonds, energy, speed and soldiers in a bar of labels. OnStart finds
 * the labels and goes straight on to OnShow, which subscribes ShowResource to three change events
 * and draws once. Each event redraws the whole bar from the current stores, so no values are kept
 * here. OnHide takes the subscriptions off again.
 */
#include "features/items/ui/BottomResource.h"

#include <string>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/StaminaDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextForm.h"
#include "protocol/player.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using ui::UIFind;
using Action = core::MyEventAction<>;

constexpr std::int32_t kEnergy = 0;
// OnShow and OnHide both walk this list, so an event added here is subscribed and unsubscribed
// alike.
constexpr std::int32_t kEvents[] = {core::CurrencyChange, core::RecoverInfoChange, core::HUD_MainInfoChange};

void Set(const std::shared_ptr<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

// Whole thousands, cut and not rounded: 999 stays "999", while 1999 becomes "1k".
std::string BottomResource::CoinText(std::int64_t coin) {
    return coin >= 1000 ? std::to_string(coin / 1000) + "k" : std::to_string(coin);
}

void BottomResource::OnStart() {
    auto root = transform();
    coin_ = UIFind::Get<engine::Text>(root, "mCoin/mCoinText");
    diamond_ = UIFind::Get<engine::Text>(root, "mDiamond/mDiamondText");
    physical_ = UIFind::Get<engine::Text>(root, "mPhysical/mPhysicalText");
    speed_ = UIFind::Get<engine::Text>(root, "mSpeed/mSpeedText");
    wounded_ = UIFind::Get<engine::Text>(root, "mWoundedSoldier/mWoundedSoldierText");
    soldier_ = UIFind::Get<engine::Text>(root, "mSoldier/mSoldierText");
    add_ = UIFind::Get<engine::Button>(root, "mPhysical/mBtnPhysicalAdd");
    // Placeholders set before the first drawing; the speed keeps its text until the player has a
    // troop.
    Set(speed_, "0.0/s");
    Set(wounded_, "0");
    Set(soldier_, "0/0");
    OnShow(NoData());
}

void BottomResource::OnShow(const core::BoxedValue&) {
    if (add_) {
        add_->onClick.RemoveAllListeners();
        add_->onClick.AddListener([] { OpenStaminaDialog(); }, GetLifeToken());
    }
    auto me = std::static_pointer_cast<BottomResource>(shared_from_this());
    for (std::int32_t id : kEvents) core::EventManager::Instance().Subscribe(id, Action::Bind<&BottomResource::ShowResource>(me));
    ShowResource();
}

void BottomResource::OnHide() {
    if (add_) add_->onClick.RemoveAllListeners();
    auto me = std::static_pointer_cast<BottomResource>(shared_from_this());
    // The action is bound anew, so it has to name the same method and object as in OnShow.
    for (std::int32_t id : kEvents) core::EventManager::Instance().Unsubscribe(id, Action::Bind<&BottomResource::ShowResource>(me));
}

void BottomResource::ShowResource() {
    const auto& items = ItemInstance::Instance();
    Set(coin_, CoinText(items.GetCoin()));
    Set(diamond_, std::to_string(items.GetDiamond()));
    const auto energy = items.DicRecoverInfo.find(kEnergy);
    // Without a recovery record the label is a plain "0", with no maximum.
    if (energy == items.DicRecoverInfo.end() || !energy->second) {
        Set(physical_, "0");
    } else {
        Set(physical_, std::to_string(energy->second->nowvalue()) + "/" + std::to_string(energy->second->maxvalue()));
    }
    if (const auto& troop = app::GameInstance::Instance().OwnPlayerTroopData()) {
        Set(speed_, platform::TextForm::Format(troop->moveSpeed) + "/s");
    }
    const auto& heroes = heroes::TroopInstance::Instance();
    Set(wounded_, std::to_string(heroes.SoldierInjuresCount));
    const auto [now, max] = heroes.GetSoldierCount();
    Set(soldier_, std::to_string(now) + "/" + std::to_string(max));
}

}  // namespace features::itemsui

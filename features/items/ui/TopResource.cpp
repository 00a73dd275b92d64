/*
 * Shows a chosen set of resource counters and keeps them current from the event bus. OnShow parses
 * a mode number into five visibility flags, then subscribes the refresh method of each visible
 * group and runs it once. Energy also gets a repeating one-second timer, because its countdown
 * moves on without any event. OnHide reads the same flags to undo the subscriptions and the timer,
 * so they must still hold what OnShow set.
 */
#include "features/items/ui/TopResource.h"

#include <limits>
#include <string>

#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/StaminaDialog.h"
#include "features/items/ui/StarRows.h"
#include "features/items/ui/UIAddPhysical.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/player.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using ui::UIFind;
using Action = core::MyEventAction<>;

constexpr std::int32_t kEnergy = 0;  // msg::enums::RecoverType of energy

// Subtracts and clamps to the int64 range, since signed overflow is undefined. With b positive the
// true result can only fall below the minimum, with b negative only rise above the maximum: the
// minimum minus 1 stays the minimum.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

void Set(const std::shared_ptr<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void TopResource::OnStart() {
    auto root = transform();
    coin_ = UIFind::Object(UIFind::Node(root, "mCoin"));
    diamond_ = UIFind::Object(UIFind::Node(root, "mDiamond"));
    physical_ = UIFind::Object(UIFind::Node(root, "mPhysical"));
    recruit_ = UIFind::Object(UIFind::Node(root, "mRecruit"));
    influence_ = UIFind::Object(UIFind::Node(root, "mInfluence"));
    coinText_ = UIFind::Get<engine::Text>(root, "mCoin/mCoinText");
    diamondText_ = UIFind::Get<engine::Text>(root, "mDiamond/mDiamondText");
    physicalText_ = UIFind::Get<engine::Text>(root, "mPhysical/mPhysicalText");
    timeText_ = UIFind::Get<engine::Text>(root, "mPhysical/mTime");
    recruitText_ = UIFind::Get<engine::Text>(root, "mRecruit/mRecruitText");
    influenceText_ = UIFind::Get<engine::Text>(root, "mInfluence/mInfluenceText");
    coinAdd_ = UIFind::Get<engine::Button>(root, "mCoin/mAddBtn_ac97a3ab27e54602b416d903684642bb");
    diamondAdd_ = UIFind::Get<engine::Button>(root, "mDiamond/mAddBtn_cfb834ec840b4818bf4b8da4680a0b53");
    physicalAdd_ = UIFind::Get<engine::Button>(root, "mPhysical/mAddBtn_cd628b8fc0ba44e9afe0e4cd897d4a6d");
    recruitAdd_ = UIFind::Get<engine::Button>(root, "mRecruit/mAddBtn_0359e8ab7ba948c48436c3499084582d");
    const std::string empty = app::TableManager::Instance().GetLocalString("");
    for (const auto& label : {coinText_, diamondText_, physicalText_, timeText_, recruitText_}) Set(label, empty);
    // Here -1 means that no timer runs; ids from 0 up are taken as live by the tests in OnShow and
    // OnHide.
    refreshUITimerId = -1;
}

void TopResource::OnShow(const core::BoxedValue& data) {
    for (const auto& button : {coinAdd_, diamondAdd_, recruitAdd_}) {
        if (!button) continue;
        // Cleared before adding, so that repeated shows do not stack listeners. These three
        // buttons get an empty action; only the energy button opens a dialog.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {}, GetLifeToken());
    }
    if (physicalAdd_) {
        physicalAdd_->onClick.RemoveAllListeners();
        physicalAdd_->onClick.AddListener([] { OpenStaminaDialog(); }, GetLifeToken());
    }

    // Mode 0 shows coin and diamond, 1 adds energy to them, 2 is energy alone, 3 diamond and
    // recruit, 4 diamond alone, 5 influence alone; any other number hides all five. Text that is
    // no int32 throws here, after the buttons are bound but before any group changes.
    const std::int32_t mode = ParseStarCount(data.ToString());
    IsShow_Coin = mode == 0 || mode == 1;
    IsShow_Diamond = mode == 0 || mode == 1 || mode == 3 || mode == 4;
    IsShow_Energy = mode == 1 || mode == 2;
    IsShow_Recruit = mode == 3;
    IsShow_Influence = mode == 5;
    if (coin_) coin_->SetActive(IsShow_Coin);
    if (diamond_) diamond_->SetActive(IsShow_Diamond);
    if (physical_) physical_->SetActive(IsShow_Energy);
    if (recruit_) recruit_->SetActive(IsShow_Recruit);
    if (influence_) influence_->SetActive(IsShow_Influence);

    auto me = std::static_pointer_cast<TopResource>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // Coin and diamond share one event and one refresh, so either flag is enough. The refresh
    // writes both labels, even when one group is hidden, as in mode 3.
    if (IsShow_Coin || IsShow_Diamond) {
        bus.Subscribe(core::CurrencyChange, Action::Bind<&TopResource::ShowResource>(me));
        ShowResource();
    }
    if (IsShow_Energy) {
        bus.Subscribe(core::RecoverInfoChange, Action::Bind<&TopResource::ShowEnergy>(me));
        ShowEnergy();
        auto& timers = app::TimeInstance::Instance();
        // A second show without a hide in between would otherwise leave the old timer running
        // beside the new one, with its id lost.
        if (refreshUITimerId >= 0) timers.RemoveCallback(refreshUITimerId);
        // The timer's callback holds the panel weakly, so a running timer does not keep the panel
        // alive.
        const std::weak_ptr<TopResource> weak = me;
        refreshUITimerId = timers.AddTimerCallback(1.0f, [weak] {
            if (auto s = weak.lock()) s->ShowEnergy();
        }, true, GetLifeToken());
    }
    if (IsShow_Recruit) {
        bus.Subscribe(core::Bag_Item_Change, Action::Bind<&TopResource::ShowRecruit>(me));
        ShowRecruit();
    }
    if (IsShow_Influence) {
        bus.Subscribe(core::PlayerInfluenceChange, Action::Bind<&TopResource::ShowInfluence>(me));
        ShowInfluence();
    }
}

void TopResource::OnHide() {
    for (const auto& button : {coinAdd_, diamondAdd_, physicalAdd_, recruitAdd_}) {
        if (button) button->onClick.RemoveAllListeners();
    }
    auto& bus = core::EventManager::Instance();
    auto me = std::static_pointer_cast<TopResource>(shared_from_this());
    if (IsShow_Coin || IsShow_Diamond) bus.Unsubscribe(core::CurrencyChange, Action::Bind<&TopResource::ShowResource>(me));
    if (IsShow_Energy) {
        bus.Unsubscribe(core::RecoverInfoChange, Action::Bind<&TopResource::ShowEnergy>(me));
        if (refreshUITimerId >= 0) app::TimeInstance::Instance().RemoveCallback(refreshUITimerId);
        // Reset so that a repeated hide does not remove the same id again.
        refreshUITimerId = -1;
    }
    if (IsShow_Recruit) bus.Unsubscribe(core::Bag_Item_Change, Action::Bind<&TopResource::ShowRecruit>(me));
    if (IsShow_Influence) bus.Unsubscribe(core::PlayerInfluenceChange, Action::Bind<&TopResource::ShowInfluence>(me));
}

void TopResource::ShowResource() {
    const auto& items = ItemInstance::Instance();
    Set(coinText_, std::to_string(items.GetCoin()));
    Set(diamondText_, std::to_string(items.GetDiamond()));
}

std::int64_t TopResource::EnergyCountdownSeconds(std::int64_t nowMs, std::int64_t lastRecoverMs, std::int64_t intervalMs) {
    // The dialog's rule with no cap of its own: the next interval boundary from the last recovery.
    return UIAddPhysical::EnergyTimes(nowMs, lastRecoverMs, intervalMs, std::numeric_limits<std::int64_t>::max()).next;
}

void TopResource::ShowEnergy() {
    const auto& recover = ItemInstance::Instance().DicRecoverInfo;
    const auto found = recover.find(kEnergy);
    // Without a recovery record for energy, both labels keep their last text.
    if (found == recover.end() || !found->second) return;
    const auto& info = *found->second;
    Set(physicalText_, std::to_string(info.nowvalue()) + "/" + std::to_string(info.maxvalue()));
    // At or above the maximum there is no next point to wait for, so the countdown is blanked:
    // 120/100 shows no time, just like 100/100.
    if (info.nowvalue() >= info.maxvalue()) {
        Set(timeText_, std::string());
        return;
    }
    const std::int64_t now = app::TimeInstance::DateTimeToLong(app::TimeInstance::GetTimeNow());
    // Counted as the stamina dialog counts its next point, so the two never disagree.
    const std::int64_t seconds =
        UIAddPhysical::EnergyTimes(now, info.lastrecovertime(), info.interval(), SaturatingSub(info.maxvalue(), info.nowvalue())).next;
    // Clamped before narrowing, because a plain cast would drop the high bits: 4294967301 seconds
    // would turn into 5, while here it becomes 2147483647.
    const std::int32_t shown = seconds > std::numeric_limits<std::int32_t>::max()   ? std::numeric_limits<std::int32_t>::max()
                               : seconds < std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::min()
                                                                                    : static_cast<std::int32_t>(seconds);
    Set(timeText_, app::TimeInstance::SecondToCountDown(shown));
}

// The count comes from the item store, which is why OnShow ties this refresh to bag changes and
// not to the currency event.
void TopResource::ShowRecruit() { Set(recruitText_, std::to_string(ItemInstance::Instance().GetRecruit())); }

void TopResource::ShowInfluence() { Set(influenceText_, std::to_string(features::KingdomInstance::Instance().PlayerInfluence)); }

}  // namespace features::itemsui

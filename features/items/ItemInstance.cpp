/*
 * Keeps the player's bag, currency amounts and recovery states as the server reports them, and
 * answers questions about counts, names, experience and forging power. Construction registers a
 * handler for each server message handled here; the handlers update the maps first and publish bus
 * events afterwards, so subscribers read the new state. Stored entries point into the received
 * messages instead of being copied. InstallHooks ties the store to the frame update, the UI kit
 * and the hero store, which in turn tells it what heroes wear.
 */
#include "features/items/ItemInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/ForgeRules.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/HUDRewardTips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/public_enums.pb.h"
#include "ui/UIKitHooks.h"

namespace features {
namespace {

using msg::structs::ItemInfo;
using Code = msg::MsgCode;
using Handler = core::MyEventAction<std::shared_ptr<google::protobuf::Message>>;

// Phase units per second: the way from 3 down to -3 takes 6 / 1.75, about 3.4 seconds.
constexpr float kSweepSpeed = 1.75f;
constexpr float kSweepBottom = -3.0f;
constexpr float kSweepTop = 3.0f;

// A gain: the new amount minus the old, held at the int64 bounds for amounts far out of range.
std::int64_t Gain(std::int64_t now, std::int64_t before) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(now, before, &out)) return out;
    // A difference can overflow only when the operands have opposite signs, so comparing them
    // tells which bound was passed. With now at the int64 maximum and before at -1, the result is
    // the maximum.
    return now < before ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

void Lower(float& phase, float by) {
    phase -= by;
    // The overshoot is dropped, not carried over: a phase that falls to -3.02 restarts at exactly
    // 3.
    if (phase < kSweepBottom) phase = kSweepTop;
}

// The units of one experience item taken one at a time until `need` is met (or all are taken),
// worked out in closed form so that a huge owned count costs nothing; `need` is lowered by them.
std::int32_t TakeUnits(std::int32_t owned, std::int32_t exp, float& need) {
    // Taking everything is the default; the branches below lower it only when fewer units are
    // enough.
    std::int32_t units = owned;
    if (exp > 0) {
        // The smallest k with need - k * exp <= 0, at least 1; NaN and needs beyond reach take all.
        const double k = std::ceil(static_cast<double>(need) / exp);
        // With need 250, exp 100 and 5 owned, k is 3, so 3 units are taken and need ends at -50.
        // With 2 owned, k is out of reach, both are taken and need ends at 50. A need of 0 still
        // takes one unit. A NaN makes the comparison false and so keeps the full count.
        if (k <= static_cast<double>(owned)) units = k < 1.0 ? 1 : static_cast<std::int32_t>(k);
    } else if (need - static_cast<float>(exp) <= 0.0f) {
        units = 1;  // units that give nothing end only a need that the first one leaves met
    }
    // The product is formed in double because units times exp can exceed the int32 range. A result
    // of zero or less tells the caller that the need is met.
    need = platform::Numeric::ToSingle(static_cast<double>(need) - static_cast<double>(units) * exp);
    return units;
}

// Builds a handle to one item that shares ownership of the whole message. The message is therefore
// freed only after the last handle to any of its items is gone.
ItemInstance::ItemPtr Alias(const std::shared_ptr<google::protobuf::Message>& owner, ItemInfo* item) {
    return ItemInstance::ItemPtr(owner, item);
}

}  // namespace

// The defaults work without a hero store: no heroes, nobody wearing anything, and a level limit of
// 0. The equipHero default searches whatever the heroes hook returns, so replacing heroes alone is
// enough to make it work. It calls Instance() when invoked, not while the hooks are being built,
// which matters because the store itself may still be under construction then.
ItemInstance::Hooks::Hooks()
    : heroes([] { return std::vector<HeroPtr>(); }),
      equipHero([](const ItemInfo& item) {
          for (const HeroPtr& hero : ItemInstance::Instance().hooks().heroes()) {
              if (!hero) continue;
              for (const ItemInfo& worn : hero->equips()) {
                  if (worn.uid() == item.uid()) return hero->cfgid();
              }
          }
          // Zero stands for "worn by nobody"; OnItemChangeNtf tests for exactly this value.
          return std::int32_t{0};
      }),
      heroEquipLevelLimit([] { return std::int32_t{0}; }) {}

ItemInstance& ItemInstance::Instance() {
    return platform::DroppedOnReset<ItemInstance>::Instance(
        "features.ItemInstance", [] { return std::unique_ptr<ItemInstance>(new ItemInstance()); });
}

ItemInstance::ItemInstance() { Init(); }

// Every handler is bound to this object, so each registration in Init needs its counterpart here
// with the same code and method. One left behind would be called on a destroyed store.
ItemInstance::~ItemInstance() {
    auto& bus = core::EventManager::Instance();
    bus.Unsubscribe(Code::Msg_Player_RecoverInfoNtf, Handler::Bind<&ItemInstance::OnRecoverInfoNtf>(this));
    bus.Unsubscribe(Code::Msg_Item_PlayerBagNtf, Handler::Bind<&ItemInstance::OnPlayerBagNtf>(this));
    bus.Unsubscribe(Code::Msg_Item_ItemChangeNtf, Handler::Bind<&ItemInstance::OnItemChangeNtf>(this));
    bus.Unsubscribe(Code::Msg_Item_CurrencyChangeNtf, Handler::Bind<&ItemInstance::OnCurrencyChangeNtf>(this));
    bus.Unsubscribe(Code::Msg_Item_ItemRemoveNtf, Handler::Bind<&ItemInstance::OnItemRemoveNtf>(this));
    bus.Unsubscribe(Code::Msg_Item_UseItemAck, Handler::Bind<&ItemInstance::OnUseItemAck>(this));
}

void ItemInstance::Init() {
    // The light starts 0.3 above the background phase, and both fall by the same step, so the
    // background wraps first and the light follows about 0.17 seconds later.
    sweeplight = 3.3f;
    sweeplight_bg = 3.0f;
    auto& net = app::NetworkManager::Instance();
    net.RegisterReceivePBCallBack(Code::Msg_Player_RecoverInfoNtf, Handler::Bind<&ItemInstance::OnRecoverInfoNtf>(this));
    net.RegisterReceivePBCallBack(Code::Msg_Item_PlayerBagNtf, Handler::Bind<&ItemInstance::OnPlayerBagNtf>(this));
    net.RegisterReceivePBCallBack(Code::Msg_Item_ItemChangeNtf, Handler::Bind<&ItemInstance::OnItemChangeNtf>(this));
    net.RegisterReceivePBCallBack(Code::Msg_Item_CurrencyChangeNtf,
                                  Handler::Bind<&ItemInstance::OnCurrencyChangeNtf>(this));
    net.RegisterReceivePBCallBack(Code::Msg_Item_ItemRemoveNtf, Handler::Bind<&ItemInstance::OnItemRemoveNtf>(this));
    net.RegisterReceivePBCallBack(Code::Msg_Item_UseItemAck, Handler::Bind<&ItemInstance::OnUseItemAck>(this));
}

void ItemInstance::InstallHooks() {
    Instance();  // handlers in place before the first message
    // The hooks call Instance() on each use instead of capturing a reference, so they reach the
    // store that exists at that moment.
    app::GameBoot::Hooks().itemStoreUpdate = [] { Instance().Update(); };
    app::GameInstance::Instance().hooks().itemName = [](std::int32_t id) { return Instance().GetItemName(id); };
    auto& kit = ui::UIKitHooks::Current();
    kit.itemName = [](std::int32_t id) { return Instance().GetItemName(id); };
    kit.playerDiamonds = [] { return Instance().GetDiamond(); };
    kit.sweepLightPhases = [] { return std::pair<float, float>(Instance().sweeplight, Instance().sweeplight_bg); };

    auto& own = Instance().hooks();
    own.heroes = [] {
        std::vector<HeroPtr> out;
        for (const auto& [cfgId, hero] : heroes::TroopInstance::Instance().DicHeroAll) out.push_back(hero);
        return out;
    };
    // Replaces the default search through all heroes with the hero store's own lookup by uid,
    // keeping 0 as the answer for an unworn item.
    own.equipHero = [](const ItemInfo& item) {
        const msg::structs::HeroInfo* wearer = heroes::TroopInstance::Instance().WearerOf(item.uid());
        return wearer ? wearer->cfgid() : 0;
    };
    own.heroEquipLevelLimit = [] { return heroes::TroopInstance::Instance().HeroEquipLevelLimit(); };
    auto& troop = heroes::TroopInstance::Instance().hooks();
    troop.itemCount = [](std::int64_t cfgId) { return std::int64_t{Instance().GetItemCount(cfgId)}; };
    troop.bagItems = [](const std::function<bool(const ItemInfo&)>& visit) {
        // A copy of the handles: a visitor that changes the bag walks what was there.
        std::vector<ItemPtr> bag;
        bag.reserve(Instance().PlayerItems.size());
        for (const auto& [uid, item] : Instance().PlayerItems) bag.push_back(item);
        for (const ItemPtr& item : bag) {
            // A visitor ends the walk by returning false; empty handles are passed over without
            // asking it.
            if (item && !visit(*item)) return;
        }
    };
}

// --- handlers ---

void ItemInstance::OnRecoverInfoNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::player::RecoverInfoNtf>(message);
    if (!ntf) return;
    std::unordered_set<std::int32_t> told;  // one line per unknown type and notice
    for (auto& info : *ntf->mutable_recovers()) {
        if (!msg::enums::RecoverType_IsValid(info.recovertype())) {
            // insert reports true only for a type not seen before in this notice, which keeps a
            // repeated unknown type from filling the log.
            if (told.insert(info.recovertype()).second) {
                engine::Debug::LogWarning("RecoverInfoNtf: unknown recover type " + std::to_string(info.recovertype()));
            }
            continue;
        }
        // Entries are merged by type: a type that the notice does not mention keeps its earlier
        // state.
        DicRecoverInfo[info.recovertype()] = RecoverPtr(message, &info);
    }
    core::EventManager::Instance().Publish(core::RecoverInfoChange);
}

void ItemInstance::OnPlayerBagNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::item::PlayerBagNtf>(message);
    if (!ntf) return;
    // Both maps are built aside and moved in at the end. A notice refused for a repeated uid thus
    // leaves the old bag and the old amounts untouched, and no event is sent.
    tsl::ordered_map<std::int64_t, ItemPtr> items;
    items.reserve(static_cast<std::size_t>(ntf->items_size()));
    for (auto& item : *ntf->mutable_items()) {
        if (!items.emplace(item.uid(), Alias(message, &item)).second) {
            engine::Debug::LogWarning("PlayerBagNtf refused: uid " + std::to_string(item.uid()) + " stands twice");
            return;
        }
    }
    // protobuf keeps no wire order for maps: the amounts are stored by ascending id.
    std::vector<std::pair<std::int32_t, std::int64_t>> amounts(ntf->currencies().begin(), ntf->currencies().end());
    std::sort(amounts.begin(), amounts.end());
    tsl::ordered_map<std::int32_t, std::int64_t> currencies(amounts.begin(), amounts.end());
    PlayerItems = std::move(items);
    PlayerCurrencies = std::move(currencies);
    core::EventManager::Instance().Publish(core::CurrencyChange);
}

void ItemInstance::OnItemChangeNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::item::ItemChangeNtf>(message);
    if (!ntf) return;
    auto tip = std::make_shared<HUDRewardTips>();
    tip->resFormType = GetResFormType::MapReward;
    for (auto& entry : *ntf->mutable_items()) {
        ItemPtr item = Alias(message, &entry);
        const ExcelToProtobuf::Item* row = app::ItemRows::Find(entry.cfgid());  // none: stored, but no tip row

        // The entry carries the new total, not the difference. For a uid not held yet the whole
        // count is a gain; with 3 held and 5 reported the gain is 2.
        std::int64_t gained = entry.count();
        if (auto held = PlayerItems.find(entry.uid()); held != PlayerItems.end()) {
            // The old count must be read before the handle is replaced on the next line. An empty
            // stored handle counts as 0.
            gained = Gain(entry.count(), held->second ? held->second->count() : 0);
            // The ordered map gives write access to a value through value(); the item keeps its
            // place in the bag order.
            held.value() = item;
        } else {
            PlayerItems.emplace(entry.uid(), item);
        }

        bool worn = false;
        std::int32_t nameQuality = row ? row->color() : 0;
        if (entry.has_equipinfo()) {
            // For equipment the piece's own quality colours the name, while the tip row's Quality
            // field still takes the colour of the item row.
            nameQuality = entry.equipinfo().quality();
            worn = hooks_.equipHero(entry) != 0;
            // A change to a piece that a hero is wearing is not announced as a gain.
            if (worn) gained = 0;
        }
        // Lowered and unchanged counts give a gain below 1 and so no tip row, though they have
        // been stored above.
        if (row != nullptr && gained >= 1) {
            auto r = std::make_shared<CommonRewardData>();
            r->Icon = row->icon();
            r->Quality = row->color();
            r->Name = ColouredName(GetItemName(entry.cfgid()), nameQuality);
            r->Count = gained;
            tip->rewards.push_back(std::move(r));
        }
        // Offers as new equipment only what nobody wears and the heroes' level limit allows. The
        // limit is inclusive: at 10, a level 10 piece is listed and a level 11 piece is not.
        if (entry.has_equipinfo() && !worn && entry.equipinfo().level() <= hooks_.heroEquipLevelLimit()) {
            ListNewEquip.push_back(item);
        }
    }

    // A subscriber may bring about the end of this store while an event is being delivered. The
    // weak handle expires together with life_, and the method then stops without touching members
    // or sending the remaining events.
    const std::weak_ptr<int> alive = life_;
    auto& bus = core::EventManager::Instance();
    if (!tip->rewards.empty()) {
        bus.Publish<std::shared_ptr<HUDRewardTips>>(core::HUDRewardTips, tip);
        if (alive.expired()) return;
    }
    for (std::int32_t id : {core::Bag_Item_Change, core::RefreshRedPoint, core::RefreshRedPoint_Equip}) {
        bus.Publish(id);
        if (alive.expired()) return;
    }
}

void ItemInstance::OnCurrencyChangeNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::item::CurrencyChangeNtf>(message);
    if (!ntf) return;
    auto tip = std::make_shared<HUDRewardTips>();
    tip->resFormType = GetResFormType::MapReward;
    // protobuf keeps no wire order for maps: the rows go by ascending currency id.
    std::vector<std::pair<std::int32_t, std::int64_t>> amounts(ntf->currencies().begin(), ntf->currencies().end());
    std::sort(amounts.begin(), amounts.end());
    for (const auto& [id, amount] : amounts) {
        const ExcelToProtobuf::Item* row = app::ItemRows::Find(id);  // none: stored, but no tip row
        std::int64_t gained = amount;
        if (auto held = PlayerCurrencies.find(id); held != PlayerCurrencies.end()) {
            // As with items, the message holds the new total, so the gain is worked out before the
            // stored amount is overwritten.
            gained = Gain(amount, held->second);
            held.value() = amount;
        } else {
            PlayerCurrencies.emplace(id, amount);
        }
        if (row != nullptr && gained >= 1) {
            auto r = std::make_shared<CommonRewardData>();
            r->Icon = row->icon();
            r->Quality = row->color();
            r->Name = ColouredName(app::TableManager::Instance().GetLocalString(row->name()), row->color());
            r->Count = gained;
            tip->rewards.push_back(std::move(r));
        }
    }

    const std::weak_ptr<int> alive = life_;
    auto& bus = core::EventManager::Instance();
    if (!tip->rewards.empty()) {
        bus.Publish<std::shared_ptr<HUDRewardTips>>(core::HUDRewardTips, tip);
        if (alive.expired()) return;
    }
    // Sent for losses too, and when no row was worth a tip, since the stored amounts may have
    // changed either way.
    bus.Publish(core::CurrencyChange);
}

void ItemInstance::OnItemRemoveNtf(const MessagePtr& message) {
    auto ntf = std::dynamic_pointer_cast<msg::item::ItemRemoveNtf>(message);
    if (!ntf) return;
    // Only uids that are really held are collected, each once. Unknown or repeated uids therefore
    // cannot distort the size, and the subtraction in the reserve below cannot go under zero.
    std::unordered_set<std::int64_t> gone;
    for (std::int64_t uid : ntf->itemuids()) {
        if (PlayerItems.count(uid) != 0) gone.insert(uid);
    }
    if (gone.size() == 1) {
        // Erasing from the ordered map shifts the entries behind it, which is fine for a single
        // uid and avoids building a new map.
        PlayerItems.erase(*gone.begin());
    } else if (!gone.empty()) {
        // One pass keeps the order of the rest without moving the tail once per uid.
        tsl::ordered_map<std::int64_t, ItemPtr> kept;
        kept.reserve(PlayerItems.size() - gone.size());
        for (const auto& [uid, item] : PlayerItems) {
            if (gone.count(uid) == 0) kept.emplace(uid, item);
        }
        PlayerItems = std::move(kept);
    }
    core::EventManager::Instance().Publish(core::Bag_Item_Change);
}

void ItemInstance::OnUseItemAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::item::UseItemAck>(message);
    if (!ack) return;
    // Only a refusal is shown. The bag is not changed here; new counts arrive through the change
    // and remove notices.
    if (ack->code() != 0) app::GameInstance::Instance().ShowTipError(ack->code());
}

// --- queries ---

void ItemInstance::Update() {
    // Scaling by the frame time keeps the sweep speed the same at any frame rate; at 60 frames per
    // second a step is about 0.029.
    const float step = kSweepSpeed * engine::Time::deltaTime();
    Lower(sweeplight, step);
    Lower(sweeplight_bg, step);
}

std::int64_t ItemInstance::GetCoin() const {
    auto found = PlayerCurrencies.find(kCoin);
    return found == PlayerCurrencies.end() ? 0 : found->second;
}

std::int64_t ItemInstance::GetDiamond() const {
    auto found = PlayerCurrencies.find(kDiamond);
    return found == PlayerCurrencies.end() ? 0 : found->second;
}

// Returns the count of the first matching stack in bag order, whereas GetItemCount adds up all
// stacks of an id.
std::int64_t ItemInstance::GetRecruit() const {
    for (const auto& [uid, item] : PlayerItems) {
        if (item && item->cfgid() == kRecruitItem) return item->count();
    }
    return 0;
}

std::int32_t ItemInstance::GetItemCount(std::int64_t cfgId) const {
    std::uint64_t sum = 0;  // wraps instead of overflowing
    for (const auto& [uid, item] : PlayerItems) {
        if (item && item->cfgid() == cfgId) sum += static_cast<std::uint64_t>(item->count());
    }
    // Keeps the low 32 bits of the sum: 4294967297 comes out as 1, and 2147483648 as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

// The bag is searched before the heroes' worn pieces, and null means neither has the uid. For a
// worn piece the handle shares ownership of the hero, which holds the item's memory.
std::shared_ptr<const ItemInfo> ItemInstance::GetItemByID(std::int64_t uid) const {
    if (auto found = PlayerItems.find(uid); found != PlayerItems.end()) return found->second;
    for (const HeroPtr& hero : hooks_.heroes()) {
        if (!hero) continue;
        for (const ItemInfo& worn : hero->equips()) {
            if (worn.uid() == uid) return std::shared_ptr<const ItemInfo>(hero, &worn);
        }
    }
    return nullptr;
}

std::string ItemInstance::GetItemName(std::int32_t cfg_id) const {
    const ExcelToProtobuf::Item* row = app::ItemRows::Find(cfg_id);
    // An id without a table row is shown as its number, so callers still get a visible text.
    if (row == nullptr) return std::to_string(cfg_id);
    const std::string name = app::TableManager::Instance().GetLocalString(row->name());
    const auto argument = app::ItemRows::NameArgument(*row, app::GameInstance::Instance().hooks().heroName);
    // Only rows that yield an argument are formatted; the other names are returned as they stand,
    // so braces in them are not interpreted.
    return argument ? app::CompositeFormat::Format(name, {*argument}) : name;
}

std::string ItemInstance::GetItemDes(std::int32_t cfg_id) const {
    const ExcelToProtobuf::Item* row = app::ItemRows::Find(cfg_id);
    if (row == nullptr) return std::string();
    const std::string desc = app::TableManager::Instance().GetLocalString(row->desc());
    // In hero soul rows the function value is the hero's id, whose name fills the placeholder of
    // the description.
    if (row->function() != app::ItemRows::kHeroSoul) return desc;
    const std::string hero = app::GameInstance::Instance().hooks().heroName(app::ItemRows::FunctionValue(*row));
    return app::CompositeFormat::Format(desc, {hero});
}

// The function value is read without checking the row's function, so it means experience only for
// experience books. GetExpItemForHeroUpgrade passes no other ids.
std::int32_t ItemInstance::GetItemExp(std::int32_t cfg_id) const {
    const ExcelToProtobuf::Item* row = app::ItemRows::Find(cfg_id);
    return row == nullptr ? 0 : app::ItemRows::FunctionValue(*row);
}

tsl::ordered_map<std::int32_t, std::int32_t> ItemInstance::GetExpItemForHeroUpgrade(float need_exp) const {
    tsl::ordered_map<std::int32_t, std::int32_t> chosen;  // table order
    std::vector<std::pair<std::int32_t, std::int32_t>> owned;
    for (std::int32_t id : app::ItemRows::WithFunction(app::ItemRows::kHeroExpBook)) {
        const std::int32_t count = GetItemCount(id);
        if (count >= 1) {
            // Placeholders of 0 fix the order of the result to table order before the books are
            // used up in another order.
            chosen.emplace(id, 0);
            owned.emplace_back(id, count);
        }
    }
    // Higher ids are spent first. Say id 2 gives 100 with 2 owned, id 1 gives 20 with 10 owned,
    // and 250 is needed: both of id 2 leave 50, then 3 of id 1 bring it to -10.
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [id, count] : owned) {
        chosen[id] = TakeUnits(count, GetItemExp(id), need_exp);
        // Tested after a book was taken, so even a need of 0 uses one unit of the first book.
        // Books not reached keep their 0 and are removed below.
        if (need_exp <= 0.0f) break;
    }
    for (auto it = chosen.begin(); it != chosen.end();) {
        it = it->second == 0 ? chosen.erase(it) : std::next(it);
    }
    // When the owned books do not suffice, all of them are returned; the result does not say that
    // the need was missed.
    return chosen;
}

std::optional<std::array<float, 4>> ItemInstance::GetPower(std::int32_t forge_id, std::int32_t level,
                                                           std::int32_t position) const {
    const auto range = app::ForgeRules::Preview(forge_id, level, position);
    if (!range) return std::nullopt;
    // Callers rely on this order: low power, high power, low attachers, high attachers.
    return std::array<float, 4>{static_cast<float>(range->lowPower), static_cast<float>(range->highPower),
                                static_cast<float>(range->lowAttachers), static_cast<float>(range->highAttachers)};
}

// Sends the request without checking the owned count or lowering it; a refusal comes back through
// OnUseItemAck.
void ItemInstance::UseItem(std::int32_t cfg_id, std::int32_t count) {
    auto req = std::make_shared<msg::item::UseItemReq>();
    req->mutable_useitem()->set_itemcfgid(cfg_id);
    req->mutable_useitem()->set_count(count);
    app::MessageSender::Send(Code::Msg_Item_UseItemReq, req);
}

std::string ItemInstance::ColouredName(const std::string& name, std::int32_t quality) const {
    return app::ColorInstance::Instance().NameAddColor(name, quality, true);
}

}  // namespace features

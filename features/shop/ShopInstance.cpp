/*
 * Keeps the shop's state, builds the list for the chosen tab, works out selling prices and passes
 * sale answers on as events. RefreshNowTypeShopItem reads the IsBuy flag and the tab, takes
 * entries from the shop stock or the player's bag, and replaces DicItemNowShow with the sorted
 * result. The list is a snapshot, so it has to be refreshed after the stock, bag, tab or mode
 * changes. Prices rest on table constants, which must be loaded before the store is first used.
 */
#include "features/shop/ShopInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <unordered_set>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Shop.pb.h"
#include "tables/system/Const.pb.h"

namespace features::shop {
namespace {

using app::TableRows;
using msg::structs::ItemInfo;

// The store lives in a shared slot so that its handler, bound weakly, holds it for the length of a
// call: a reset during the handler drops the slot, not the running store.
std::shared_ptr<ShopInstance>& Slot() {
    static std::shared_ptr<ShopInstance> slot;
    return slot;
}

// A missing row counts as 0, which makes every price multiplied by it 0 as well.
float ConstValue(std::int32_t id) {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Const>(id);
    return row ? row->float_value() : 0.0f;
}

// Prices come from table floats: NaN is 0, values beyond int32 stop at its bounds.
std::int32_t SaturatingInt32(float v) {
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because a float cannot hold 2147483647 exactly. Converting a value outside
    // the int32 range is undefined, so both ends are caught before the cast, which drops the
    // fraction: 12.9 becomes 12.
    if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

const ExcelToProtobuf::Item* ItemRow(std::int32_t cfgId) { return app::ItemRows::Find(cfgId); }

}  // namespace

// Created on first use. After a reset the next call builds a new store, which has no answer
// handler until Init runs on it, so do not keep the returned reference across a reset.
ShopInstance& ShopInstance::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_shared<ShopInstance>();
        platform::StateRegistry::Register("features.ShopInstance", [] { Slot().reset(); });
    }
    return *slot;
}

void ShopInstance::InstallHooks() {
    // The hook looks the store up when it runs, so it initialises the current one and not the one
    // that existed at installation.
    app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::ShopInstance, [] { Instance().Init(); });
}

// The discount is read once per store, whereas GetEquipSellPrice reads its constants on each call.
ShopInstance::ShopInstance() : SellDiscount(ConstValue(kSellDiscountConst)) {}

void ShopInstance::Init() {
    // The bus keeps one copy of an equal subscriber (same store, same member), so repeated calls add none.
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        msg::MsgCode::Msg_City_SellItemAck, core::MyEventAction<MessagePtr>::Bind<&ShopInstance::OnSellItemAck>(shared_from_this()));
}

void ShopInstance::OnSellItemAck(const MessagePtr& message) {
    // The cast only checks the type; subscribers receive the original base pointer and have to
    // cast it themselves.
    if (!std::dynamic_pointer_cast<msg::city::SellItemAck>(message)) return;
    auto& bus = core::EventManager::Instance();
    bus.Publish<MessagePtr>(core::SellItemAck, message);
    bus.Publish<MessagePtr>(core::SellItemAck1, message);
}

void ShopInstance::ShowSellItemTips(const msg::city::SellItemAck& ack) const {
    const std::string name = ItemInstance::Instance().GetItemName(ack.itemcfgid());
    std::int32_t quality = ack.itemequipquality();
    // A negative quality means the answer carries none, so the item's table colour is used, or 0
    // without a row. A quality of 0 is a real value and is kept.
    if (quality < 0) {
        const auto* row = ItemRow(ack.itemcfgid());
        quality = row ? row->color() : 0;
    }
    const std::string coloured = app::ColorInstance::Instance().NameAddColor(name, quality, true);
    const std::string text = app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString(kSellTipKey),
                                                          {"1", coloured, std::to_string(ack.addcoin())});
    app::GameInstance::Instance().ShowTipNoLocal(text);
}

// Searches by the entry's Index, not by the map key, and returns null when nothing matches.
ShopInstance::EntryPtr ShopInstance::GetNowChooseItem() const {
    for (const auto& [key, entry] : DicShopItem) {
        if (entry && entry->Index == ShopBuyChooseIndex) return entry;
    }
    return nullptr;
}

// With a limit of 5 and 3 bought, 2 remain. A missing row counts as a limit of 0, and a difference
// that overflows becomes the int64 minimum.
std::int64_t ShopInstance::LessBuyCount(std::int32_t shopId, std::int64_t bought) {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Shop>(shopId);
    const std::int64_t num = row ? row->num() : 0;
    std::int64_t out = 0;
    if (__builtin_sub_overflow(num, bought, &out)) out = std::numeric_limits<std::int64_t>::min();
    return out;
}

std::int32_t ShopInstance::GetEquipSellPrice(const msg::structs::EquipInfo& equip) {
    // Keeps the low 32 bits of the power as a signed number, so 4294967301 becomes 5; it wraps
    // here, while the final price saturates.
    const auto p = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(equip.power())));
    const float byPower = ConstValue(kEquipPowerConst) * static_cast<float>(p);
    return SaturatingInt32(ConstValue(kEquipPriceConst) * byPower);
}

std::int32_t ShopInstance::GetItemSellPrice(std::int32_t itemCfgId) const {
    const auto* row = ItemRow(itemCfgId);
    // The fraction is cut off, not rounded: a price of 15 at a discount of 0.5 gives 7.
    return row ? SaturatingInt32(static_cast<float>(row->price()) * SellDiscount) : 0;
}

// Returns positions, not keys, with the greatest key first. The stable sort keeps equal keys in
// input order: if keys 1 and 2 are equal and above key 0, the result is 1, 2, 0.
std::vector<std::uint32_t> ShopInstance::SortedOrder(const std::vector<SortKey>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] > keys[b]; });
    return order;
}

void ShopInstance::RefreshNowTypeShopItem() {
    // Cleared up front, so the early return without an item table leaves an empty list and not the
    // previous tab's.
    DicItemNowShow.clear();
    std::vector<std::pair<std::int64_t, EntryPtr>> candidates;
    std::vector<SortKey> keys;
    const bool equipment = ShopShowItemTab == kEquipmentType;

    if (IsBuy) {
        candidates.reserve(DicShopItem.size());
        keys.reserve(DicShopItem.size());
        for (const auto& [key, entry] : DicShopItem) {
            if (!entry) continue;
            const auto* shop = TableRows::Find<ExcelToProtobuf::Table_Shop>(entry->ShopID);
            const auto* item = shop ? ItemRow(shop->item()) : nullptr;
            if (item == nullptr) continue;  // logged by the lookup; the rest of the stock still shows
            if (item->type() != ShopShowItemTab) continue;
            // Leads the sort key, so entries with nothing left sink below those still in stock,
            // whatever their quality.
            const std::int64_t inStock = LessBuyCount(entry->ShopID, entry->BuyCount) != 0 ? 1 : 0;
            std::int64_t second = 0;
            if (equipment) {
                second = entry->ItemInfo ? entry->ItemInfo->equipinfo().quality() : 0;
            } else {
                const auto* shown = entry->ItemInfo ? ItemRow(entry->ItemInfo->cfgid()) : nullptr;
                // Outside equipment an entry needs its own item row to be listed; equipment
                // without item data stays, with quality 0.
                if (shown == nullptr) continue;
                second = shown->color();
            }
            // Candidates and keys are matched by position, so both are pushed together, after the
            // last check that can skip an entry.
            candidates.emplace_back(key, entry);
            keys.push_back({inStock, second, 0, 0});
        }
    } else {
        const auto& bag = ItemInstance::Instance().PlayerItems;
        // One view of the item table for the whole bag; a missing row is logged by the strict lookup.
        const auto items = TableRows::TryGet<ExcelToProtobuf::Table_Item>();
        if (!items) return;
        auto rowOf = [&items](std::int32_t cfgId) {
            const auto* row = items.Find(cfgId);
            return row != nullptr ? row : ItemRow(cfgId);
        };
        // Whether each piece has a wearer, from one walk over the heroes rather than one per piece.
        const std::unordered_set<std::int64_t> worn =
            equipment ? equipment::HeroEquipInstance::Instance().WornUids() : std::unordered_set<std::int64_t>();
        candidates.reserve(bag.size());
        keys.reserve(bag.size());
        for (const auto& [uid, item] : bag) {
            if (!item) continue;
            const auto* row = rowOf(item->cfgid());
            if (row == nullptr || row->type() != ShopShowItemTab || !row->sell()) continue;
            auto entry = std::make_shared<ShopItemData>();
            entry->UID = item->uid();
            entry->CfgID = item->cfgid();
            entry->Count = item->count();
            entry->ItemInfo = item;
            if (equipment) {
                const auto& e = item->equipinfo();
                // Worn pieces come first, then higher quality, level and position: a worn piece of
                // quality 2 stands before an unworn one of quality 5.
                keys.push_back({worn.count(item->uid()) != 0 ? 1 : 0, e.quality(), e.level(), e.position()});
            } else {
                keys.push_back({row->color(), 0, 0, 0});
            }
            candidates.emplace_back(item->uid(), std::move(entry));
        }
    }

    tsl::ordered_map<std::int64_t, EntryPtr> shown;
    shown.reserve(candidates.size());
    // The ordered map iterates in insertion order, so inserting by rank fixes the display order.
    // Each position occurs once, which makes moving the entry out possible; for a repeated key the
    // higher-ranked entry stays.
    for (std::uint32_t i : SortedOrder(keys)) shown.emplace(candidates[i].first, std::move(candidates[i].second));
    DicItemNowShow = std::move(shown);
}

}  // namespace features::shop

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

namespace google::protobuf {
class Message;
}
namespace msg::structs {
class EquipInfo;
class ItemInfo;
}  // namespace msg::structs
namespace msg::city {
class SellItemAck;
}

namespace features::shop {

// One entry of the market: a stock entry (buy mode) or a bag item (sell mode).
struct ShopItemData {
    std::int64_t UID = 0;
    std::int32_t CfgID = 0;
    std::int32_t ShopID = 0;  // Shop row id; 0 for a bag item
    std::int32_t Index = 0;   // stock index, sent as ShopBuyReq.buyIndex; 0 for a bag item
    std::int64_t Count = 0;   // count of a bag item; 0 for a stock entry
    std::int64_t BuyCount = 0;
    // The offered item as received, or the bag's own record (shared, not copied).
    std::shared_ptr<const msg::structs::ItemInfo> ItemInfo;
};

// The state of the city market: the stock of the visited city by Shop row id, the entries on show
// for the current mode and item-type tab in display order, and the entry chosen in each mode. It
// re-publishes every SellItemAck (1741) as SellItemAck (31069) then SellItemAck1 (31070).
//
// Main thread only. Made on first use, dropped whole by StateRegistry::ResetAll; a handler running
// when it is dropped finishes on the old store. The market screen fills DicShopItem and the mode
// and tab; both maps iterate in display order.
class ShopInstance : public std::enable_shared_from_this<ShopInstance> {
public:
    using EntryPtr = std::shared_ptr<ShopItemData>;
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    static constexpr std::int32_t kEquipmentType = 2;
    static constexpr std::int32_t kEquipPriceConst = 18;
    static constexpr std::int32_t kEquipPowerConst = 59;
    static constexpr std::int32_t kSellDiscountConst = 82;
    static constexpr const char* kSellTipKey = "tips_market_sell_success";

    static ShopInstance& Instance();
    // Puts Init into the global state's store initialisation. Called once at start-up.
    static void InstallHooks();

    ShopInstance();
    ShopInstance(const ShopInstance&) = delete;
    ShopInstance& operator=(const ShopInstance&) = delete;

    tsl::ordered_map<std::int64_t, EntryPtr> DicShopItem;
    tsl::ordered_map<std::int64_t, EntryPtr> DicItemNowShow;
    std::int32_t ShopShowItemTab = 0;
    bool IsBuy = false;
    std::int32_t ShopBuyChooseIndex = 0;
    std::int64_t ShopSelfItemUid = 0;
    std::int32_t Number = 0;
    float SellDiscount = 0.0f;

    // Subscribes the SellItemAck handler; a second call adds none.
    void Init();
    // The floating tip of one sale.
    void ShowSellItemTips(const msg::city::SellItemAck& ack) const;
    // The first stock entry whose Index is ShopBuyChooseIndex; null when there is none.
    EntryPtr GetNowChooseItem() const;
    // Rebuilds DicItemNowShow for IsBuy and ShopShowItemTab. An entry whose Shop or Item row is
    // missing is skipped (logged).
    void RefreshNowTypeShopItem();
    // Num of the Shop row minus the units bought (64-bit); 0 or less is sold out. A missing row
    // counts as Num 0.
    static std::int64_t LessBuyCount(std::int32_t shopId, std::int64_t bought);
    // Const 18 × (Const 59 × the power's low 32 bits), in single precision, to int32 saturating.
    static std::int32_t GetEquipSellPrice(const msg::structs::EquipInfo& equip);
    // The sell price of an item that is not equipment: Price × SellDiscount, to int32 saturating.
    std::int32_t GetItemSellPrice(std::int32_t itemCfgId) const;

    // Sort keys of one candidate, compared descending in order; exposed for the benchmark.
    using SortKey = std::array<std::int64_t, 4>;
    // Stable order of `keys`, all keys descending: the indices into `keys`.
    static std::vector<std::uint32_t> SortedOrder(const std::vector<SortKey>& keys);

private:
    void OnSellItemAck(const MessagePtr& message);
};

}  // namespace features::shop

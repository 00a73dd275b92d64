#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "protocol/player.pb.h"
#include "protocol/public_structs.pb.h"

namespace google::protobuf {
class Message;
}
namespace engine {
class GameObject;
class Image;
}  // namespace engine
namespace ExcelToProtobuf {
class Item;
}
namespace platform {
class Object;
}

namespace features {

// The store of what the player owns: the bag's stacks by uid, the currency amounts, the energy
// recovery state and the queue of newly gained equipment, kept in step with the game server's item
// messages (1201-1204, 1206, 3007). Each change is announced on the bus (Bag_Item_Change,
// CurrencyChange, RefreshRedPoint, RefreshRedPoint_Equip, RecoverInfoChange) and each gain as a
// HUDRewardTips batch. It also owns the two sweep-light phases that item cells draw.
//
// The store keeps the received message objects themselves (shared with the message they came in):
// readers compare stacks by identity and never change them. The maps walk in arrival order, and a
// removal keeps the order of the rest; protobuf keeps no order of a message's map entries, so the
// currencies of one message are taken by ascending id. Main thread only. A reset (StateRegistry) drops the store, also from inside a
// subscriber of one of its events: the handler then stops without touching it.
class ItemInstance {
public:
    using ItemPtr = std::shared_ptr<msg::structs::ItemInfo>;
    using HeroPtr = std::shared_ptr<const msg::structs::HeroInfo>;  // the hero store's own records
    using RecoverPtr = std::shared_ptr<msg::player::RecoverInfo>;

    static constexpr std::int32_t kDiamond = 1;
    static constexpr std::int32_t kCoin = 5;
    static constexpr std::int32_t kRecruitItem = 1043001;

    // What the store reads of the hero and equipment stores. The defaults: no heroes, the wearer
    // found among `heroes`, no equipment level allowed (so nothing is queued as new equipment).
    // Hero names come from app::GameInstance's heroName hook.
    struct Hooks {
        // The player's heroes in the hero store's order, each with the pieces it wears.
        std::function<std::vector<HeroPtr>()> heroes;
        // The config id of the first hero that wears the piece (same uid); 0 when none does.
        std::function<std::int32_t(const msg::structs::ItemInfo& item)> equipHero;
        // The highest equipment level the player may use.
        std::function<std::int32_t()> heroEquipLevelLimit;
        // The engine's copy of a sprite's pixels into a new texture; none by default.
        std::function<std::shared_ptr<platform::Object>(const std::shared_ptr<engine::Image>& img)> spriteTexture;
        Hooks();
    };

    static ItemInstance& Instance();

    ItemInstance(const ItemInstance&) = delete;
    ItemInstance& operator=(const ItemInstance&) = delete;
    ~ItemInstance();

    tsl::ordered_map<std::int64_t, ItemPtr> PlayerItems;
    tsl::ordered_map<std::int32_t, std::int64_t> PlayerCurrencies;
    tsl::ordered_map<std::int32_t, RecoverPtr> DicRecoverInfo;  // by msg::enums::RecoverType
    // Oldest first; the new-equipment pop-up takes the front entry and removes it.
    std::deque<ItemPtr> ListNewEquip;
    float sweeplight = 3.3f;     // icons
    float sweeplight_bg = 3.0f;  // quality frames

    // Advances both sweep-light phases by the frame's time; once per frame.
    void Update();

    std::int64_t GetCoin() const;
    std::int64_t GetDiamond() const;
    // The count of the first recruit-ticket stack, not the sum.
    std::int64_t GetRecruit() const;
    // The sum over every stack of the item, added in 64 bits and returned as its low 32 bits.
    std::int32_t GetItemCount(std::int64_t cfgId) const;
    // The bag stack, else the first piece of that uid a hero wears (the hero store's record, read
    // only); none otherwise.
    std::shared_ptr<const msg::structs::ItemInfo> GetItemByID(std::int64_t uid) const;
    // The localised name, {0} filled for hero-tied items (the hero's name) and energy items (the
    // function value); the id in decimal when the item has no row.
    std::string GetItemName(std::int32_t cfg_id) const;
    // The localised description, {0} filled with the hero's name for hero-tied items; empty
    // without a row.
    std::string GetItemDes(std::int32_t cfg_id) const;
    // The experience one unit gives (Func_value1 truncated); 0 without a row.
    std::int32_t GetItemExp(std::int32_t cfg_id) const;
    // Owned experience items chosen to cover `need_exp`, highest item id first, one unit at a
    // time; item id to units, in table order. The last unit may overshoot; a need of 0 or less
    // still takes one unit.
    tsl::ordered_map<std::int32_t, std::int32_t> GetExpItemForHeroUpgrade(float need_exp) const;
    // The power preview of a forge order: lowest and highest power, lowest and highest number of
    // extra attributes; none when a row it needs is missing.
    std::optional<std::array<float, 4>> GetPower(std::int32_t forge_id, std::int32_t level, std::int32_t position) const;
    // Sends UseItemReq; the store changes when the server's notices arrive.
    void UseItem(std::int32_t cfg_id, std::int32_t count);

    // --- item cells: a cell's parts are found by child path ("mBG", "mIcon", "mLevelBG",
    // "NumBG/mNum", "mItemStar", "mName", "mLight", "mCircleLight"); missing parts are skipped ---

    // The frame sprite of a quality in a style (1..5); the empty name for any other style.
    static std::string GetItemBG(std::int32_t quality, std::int32_t type);
    // Replaces the icon's sweep light; qualities of 5 and above get a new one, and an icon (not a
    // frame) without `no_outlight` the outline glow as well.
    void AddSweepLight(const std::shared_ptr<engine::Image>& Icon, std::int32_t color, bool bg, bool no_outlight);
    // Queues the image for the outline glow; the glows are given one at a time, 0.01 s apart.
    void AddOutLight(const std::shared_ptr<engine::Image>& Icon);
    // A new texture holding the block of the image's sprite's texture that the sprite covers
    // (SpriteTextureRect of the sprite's rectangle), through the spriteTexture hook: the engine has
    // no texture record yet, and until it has one the answer is none.
    std::shared_ptr<platform::Object> GetSpriteTexture(const std::shared_ptr<engine::Image>& img) const;
    struct PixelRect {
        std::int32_t x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelRect&) const = default;
    };
    // A sprite's rectangle in whole pixels, halves to the even neighbour; out-of-range values
    // saturate.
    static PixelRect SpriteTextureRect(float x, float y, float width, float height);
    // A reward row (a task, level, NPC task or chapter task reward, or an ItemSimpleInfo); any
    // other record reads as item 0 with count 0.
    void ShowRewardItem(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* reward,
                        bool show_name);
    // A bag stack (ItemInfo) or a tavern hero (TavernGachaInfo); other records fill only the
    // hidden parts and the name.
    void ShowItemData(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* info,
                      bool heroChange);
    // An ItemInfo as a cost, owned/needed; true when enough is owned. Other records: false, the
    // cell untouched.
    bool SetCostData(const std::shared_ptr<engine::GameObject>& ga, const google::protobuf::Message* info);
    // Positions below 11 are taken as position + 20; the empty text without a matching row.
    std::string GetEquipPositionIcon(std::int32_t position) const;
    std::string GetEquipPositionName(std::int32_t position) const;
    std::string GetItemFunctionIcon(std::int32_t cfg_id) const;
    std::string GetItemFunctionName(std::int32_t cfg_id) const;
    // The player lacks `count` units: the diamond purchase box for items sold for diamonds, else
    // the not-enough tip.
    void ShowItemNotEnough(std::int32_t cfg_id, std::int64_t count) const;

    // Images waiting for the outline glow, oldest first; true while a step is scheduled.
    std::deque<std::weak_ptr<engine::Image>> Wait_OutLight;
    bool waiting = false;

    Hooks& hooks() { return hooks_; }

    // Puts the store into the seams below it: the boot's per-frame call, the UI kit's item name,
    // diamonds and sweep-light phases, the global state's item name; joins it with the hero store
    // both ways (its hero, wearer and level-limit hooks read TroopInstance; the hero store's item
    // hooks read this bag). Creates the store.
    static void InstallHooks();

private:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    ItemInstance();
    friend struct std::default_delete<ItemInstance>;

    void Init();
    void OnRecoverInfoNtf(const MessagePtr& message);
    void OnPlayerBagNtf(const MessagePtr& message);
    void OnItemChangeNtf(const MessagePtr& message);
    void OnCurrencyChangeNtf(const MessagePtr& message);
    void OnItemRemoveNtf(const MessagePtr& message);
    void OnUseItemAck(const MessagePtr& message);

    std::string ColouredName(const std::string& name, std::int32_t quality) const;
    void Wait_AddOutLight();
    // The item's row; null (logged) for an id without one, which draws the cell without an icon.
    static const ExcelToProtobuf::Item* CellRow(std::int32_t cfgId);

    Hooks hooks_;
    // Expires with the store: a handler that published checks it before going on.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace features

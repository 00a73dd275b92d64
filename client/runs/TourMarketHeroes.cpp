#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/equipment/ui/HeroEquipChangeScrollView.h"
#include "features/equipment/ui/HeroEquipPage.h"
#include "features/equipment/ui/UICompanionChangeEquip.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroUpStarPage.h"
#include "features/heroes/ui/SelectPartnerItemNode.h"
#include "features/heroes/ui/SelectPartnerPage.h"
#include "features/heroes/ui/UIRecruit.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/UIReward.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/UIShop.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "ui/UITipRoot.h"

namespace client {
using namespace tourkit;

namespace {

// What the tour's bag, purse and heroes hold as its steps here meet them (the tour scenario's
// sign-in lines and the answers of ScenarioTourMarketHeroes.cpp).
constexpr std::int32_t kWheat = 1001001;
constexpr std::int32_t kTicket = 1043001;
constexpr std::int32_t kSoul = 301;          // the star item of hero 10101
constexpr std::int32_t kShoes = 2025001;     // the forge's level 1 shoes
constexpr std::int64_t kShoesUid = 9001;
constexpr std::int32_t kShoesPosition = 25;
// The weaker shoes of the bag notice after the forge: the first sold from the HUD's offer (for 30
// coins), the second's offer left, so it stays in the bag.
constexpr std::int32_t kSoldShoes = 2025010;
constexpr std::int64_t kSoldShoesUid = 9002;
constexpr std::int64_t kShoesSale = 30;
constexpr std::int32_t kKeptShoes = 2025020;
constexpr std::int64_t kKeptShoesUid = 9003;
constexpr std::int32_t kChief = 10103;
constexpr std::int32_t kPartner = 10101;
constexpr std::int32_t kDrawnHero = 10104;
// The purse as the city's visit finds it: the sign-in's coins as the map's notices left them.
constexpr std::int64_t kCoinsAtCity = 100500;

std::int64_t Coins() { return features::ItemInstance::Instance().GetCoin(); }
std::int32_t Held(std::int32_t cfgId) { return features::ItemInstance::Instance().GetItemCount(cfgId); }

features::heroes::TroopInstance::HeroPtr Hero(std::int32_t cfgId) {
    const auto& heroes = features::heroes::TroopInstance::Instance().DicHeroAll;
    const auto found = heroes.find(cfgId);
    return found == heroes.end() ? nullptr : found->second;
}

// The uid of what the hero wears at the position; 0 for nothing.
std::int64_t WornUid(std::int32_t cfgId, std::int32_t position) {
    const auto hero = Hero(cfgId);
    const auto* item = hero ? features::equipment::HeroEquipInstance::GetHeroEquipByPosition(*hero, position) : nullptr;
    return item ? item->uid() : 0;
}

// The uid the hero screen's equipment page draws in the shoes' slot (slot 2), -1 before it drew.
std::int64_t ShoesSlotDrawn() {
    auto page = OnScreen<features::equipment::HeroEquipPage>("UIHeroMain");
    if (!page) return -1;
    const auto found = page->DicEquip.find(2);
    return found == page->DicEquip.end() ? -1 : found->second;
}

bool IsChosen(std::int32_t cfgId) { return features::heroes::TroopInstance::Instance().HeroAllChoose == cfgId; }

// The partner page's card of a hero, once the page has slid in and stands still.
std::shared_ptr<engine::Button> PartnerCard(const engine::GameObject& screen, std::int32_t cfgId) {
    auto page = screen.GetComponentInChildren<features::heroes::ui::SelectPartnerPage>();
    if (!page) return nullptr;
    std::shared_ptr<engine::Button> card;
    for (const auto& node : page->gameObject()->GetComponentsInChildren<features::heroes::ui::SelectPartnerItemNode>()) {
        if (node && node->heroInfo && node->heroInfo->cfgid() == cfgId && node->mItem && node->mItem->IsInteractable()) {
            card = node->mItem;
        }
    }
    return card && AtRest(*card, screen) ? card : nullptr;
}

// The partner page's left edge: 0 slid in, minus the screen's width slid out.
float PartnerPageX() {
    auto page = OnScreen<features::heroes::ui::SelectPartnerPage>("UIHeroMain");
    auto rect = page ? page->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition().x : 1.0f;
}

std::shared_ptr<features::equipment::UICompanionChangeEquip> ChangeDialog() {
    return OnScreen<features::equipment::UICompanionChangeEquip>("UICompanionChangeEquip");
}

// The dialog's confirm button once it reads `key` (its mode's label) and stands still.
bool ConfirmReads(const char* key) {
    auto dialog = ChangeDialog();
    return dialog && dialog->mConfimText && dialog->mConfimText->text() == Local(key) &&
           ShownWhole("UICompanionChangeEquip", "Root/mConfimBtn");
}

// The change list's cell of a piece, once it stands still.
std::shared_ptr<engine::Button> ChangeCell(std::int64_t uid) {
    auto dialog = ChangeDialog();
    if (!dialog) return nullptr;
    for (const auto& node : dialog->gameObject()->GetComponentsInChildren<features::equipment::HeroEquipChangeNode>()) {
        if (!node || !node->itemInfo || node->itemInfo->uid() != uid || !node->mItem) continue;
        auto button = node->mItem->GetComponent<engine::Button>();
        return button && button->IsInteractable() && AtRest(*button, *dialog->gameObject()) ? button : nullptr;
    }
    return nullptr;
}

// The piece chosen in the change dialog, its cell alone marked.
bool ChangeChosen(std::int64_t uid) {
    auto dialog = ChangeDialog();
    if (!dialog || features::equipment::HeroEquipInstance::Instance().ChooseHeroEquipUid != uid) return false;
    bool marked = false;
    for (const auto& node : dialog->gameObject()->GetComponentsInChildren<features::equipment::HeroEquipChangeNode>()) {
        if (!node || !node->itemInfo || !node->mSelectImg) continue;
        const bool mine = node->itemInfo->uid() == uid;
        if (node->mSelectImg->activeSelf() != mine) return false;
        marked = marked || mine;
    }
    return marked;
}

std::shared_ptr<features::equipment::EquipPop> Offer() { return OnScreen<features::equipment::EquipPop>("UIMain"); }

// The HUD's offer of a piece for sale as the player reads it: the sale's label, how far it falls
// short of the chief's piece, and that piece's power in the panel beside it.
bool SaleOffered(std::int64_t uid, const std::string& shortfall) {
    auto pop = Offer();
    auto current = OnScreen<features::equipment::EquipCurrent>("UIMain");
    return pop && pop->Showing && !pop->Waiting && pop->sell && pop->NowItemInfo && pop->NowItemInfo->uid() == uid &&
           pop->transform()->localScale().x > 0.99f && pop->mBtnText && pop->mBtnText->text() == Local("ui_quick_equip_btn_02") &&
           pop->mDownNum && pop->mDownNum->text() == shortfall && current && current->mPower && current->mPower->text() == "30" &&
           current->transform()->localScale().x > 0.79f && ShownWhole("UIMain", "mEquipPopBtn") &&
           ShownWhole("UIMain", "mEquipPopCloseBtn");
}

std::shared_ptr<features::cityservices::UIBlacksmithShop> Forge() {
    return OnScreen<features::cityservices::UIBlacksmithShop>("UIBlacksmithShop");
}

std::shared_ptr<features::cityservices::UIPlantTaskOrder_New> TaskOrders() {
    return OnScreen<features::cityservices::UIPlantTaskOrder_New>("UIPlantTaskOrder_New");
}

bool Delivered(std::int64_t taskId) {
    const auto& tasks = features::TaskInstance::Instance().DicTask;
    const auto found = tasks.find(taskId);
    return found != tasks.end() && found->second.finish();
}

std::string TaskCell(std::int64_t taskId) {
    return "Root/Left/mTaskGridScrollView/Viewport/Content/" + std::to_string(taskId) + "/mButton";
}

std::shared_ptr<features::shop::UIShop> Shop() { return OnScreen<features::shop::UIShop>("UIShop"); }

// The market's action button, at rest and ready for a press.
bool BuyButtonReady() {
    auto shop = Shop();
    return shop && !shop->BtnClick_Waiting && ShownWhole("UIShop", "Root/Left/mBuyBtn");
}

}  // namespace

// The recruitment screen from the HUD's hero button: ten draws, whose results bring a new hero, the
// souls of hero 10101 and a ticket back; one draw with that ticket; the offer refreshed.
void Tour::BuildRecruitActions() {
    PushPress("UIRecruit", "mBtnRecruit_10", "UIReward");
    steps_.back().ready = [] { return Held(kTicket) == 10; };
    PushWait("the ten draws' hero, souls and ticket", [] {
        return Hero(kDrawnHero) && Held(kSoul) == 5 && Held(kTicket) == 1 && features::heroes::TroopInstance::Instance().LucyValue == 17;
    });
    PushRewardLeave();
    PushPress("UIRecruit", "mBtnRecruit_1", "UIReward");
    PushWait("the one draw's ticket spent", [] {
        return Held(kTicket) == 0 && features::heroes::TroopInstance::Instance().LucyValue == 18;
    });
    PushRewardLeave();
    PushPress("UIRecruit", "mRefreshBtn1", "");
    steps_.back().brings = [] { return TipShown(Local(features::heroes::ui::UIRecruit::kRefreshDoneTip)); };
    steps_.back().what = "the refreshed offer's tip";
}

// The city's task orders: order 12 asks for the five wheat and two flax of the bag and is delivered,
// its reward paid; order 13 asks for the same, now missing, and the check names what is short; the
// list refreshed on demand then holds a new order.
void Tour::BuildTaskOrderActions() {
    // An order's cell, which shows the order on the right with its delivery button.
    const auto choose = [this](std::int32_t order) {
        PushPress("UIPlantTaskOrder_New", TaskCell(order), "");
        steps_.back().brings = [order] {
            auto screen = TaskOrders();
            return screen && screen->ShowTaskID == order && ShownWhole("UIPlantTaskOrder_New", "Root/Right/mDeliveryBtn");
        };
        steps_.back().what = "order " + std::to_string(order) + " on the right";
    };
    choose(12);
    PushPress("UIPlantTaskOrder_New", "Root/Right/mDeliveryBtn", "UIReward");
    PushWait("order 12 delivered: its items handed in, its coins paid", [] {
        return Delivered(12) && Held(kWheat) == 0 && Coins() == kCoinsAtCity + 800;
    });
    PushRewardLeave();
    choose(13);
    PushPress("UIPlantTaskOrder_New", "Root/Right/mDeliveryBtn", "");
    steps_.back().brings = [] {
        const std::string name = features::ItemInstance::Instance().GetItemName(kWheat);
        return TipShown(app::CompositeFormat::Format(Local("tips_task_item_not_enough"), {"5", name})) && !Delivered(13);
    };
    steps_.back().what = "the tip of the five wheat short";
    // The refresh on demand: the server's new list replaces the grid, the delivered order gone.
    PushPress("UIPlantTaskOrder_New", "Root/Left/mButton1", "");
    steps_.back().brings = [] {
        const auto& tasks = features::TaskInstance::Instance().DicTask;
        return tasks.count(14) == 1 && tasks.count(12) == 0 && ShownWhole("UIPlantTaskOrder_New", TaskCell(14)) &&
               !ShownWhole("UIPlantTaskOrder_New", TaskCell(12));
    };
    steps_.back().what = "the refreshed list with order 14";
}

// The forge's pop-up (open on the centre order): the shoes at level 1, confirmed; the forge pressed,
// its three phases (the cells fly in, the white flash, the reward pop-up), and the piece in the bag.
void Tour::BuildForgeActions() {
    using Forge_ = features::cityservices::UIBlacksmithShop;
    PushPress("UIBlacksmithShopPop", "Root/Right/Tab/mForgeEquipPartBtn5/mButton", "");
    steps_.back().brings = [] { return Forge_::Shared().curSelEquipPart == 5; };
    steps_.back().what = "the shoes chosen";
    // The level's steps: the highest, ten down, ten up again (a level above the player's cap names
    // the player level it needs), then the lowest.
    const std::pair<const char*, std::function<std::int32_t()>> levels[] = {
        {"mMaxBtn", [] { return Forge_::Shared().maxCount; }},
        {"mReduceBtn", [] { return std::max(Forge_::Shared().maxCount - 10, Forge_::Shared().minCount); }},
        {"mPlusBtn", [] { return Forge_::Shared().maxCount; }},
    };
    for (const auto& entry : levels) {
        const char* button = entry.first;
        const auto& level = entry.second;
        PushPress("UIBlacksmithShopPop", button, "");
        steps_.back().brings = [level] {
            const auto& state = Forge_::Shared();
            auto pop = OnScreen<features::cityservices::UIBlacksmithShopPop>(features::cityservices::UIBlacksmithShopPop::kName);
            if (!pop || !pop->mInputText || !pop->mLimitTip || state.curLevel != level()) return false;
            return pop->mInputText->text() == std::to_string(level()) && (state.curLevel > state.limitCount) == !pop->mLimitTip->text().empty();
        };
        steps_.back().what = std::string("the level of ") + button + " shown";
    }
    PushPress("UIBlacksmithShopPop", "mMinBtn", "");
    steps_.back().brings = [] { return Forge_::Shared().curLevel == 1; };
    steps_.back().what = "level 1 chosen";
    PushPress("UIBlacksmithShopPop", "mCheckBtn", "");
    steps_.back().brings = [] {
        auto forge = Forge();
        return !IsOpen("UIBlacksmithShopPop") && forge && forge->AllCost == 120 && forge->mHideCost && forge->mHideCost->text() == "120";
    };
    steps_.back().what = "the order's price on the forge button";
    // Opened again and left by its close: the order keeps its piece and price.
    PushPress("UIBlacksmithShop", "mButton", "UIBlacksmithShopPop");
    PushPress("UIBlacksmithShopPop", "mCloseBtn", "");
    steps_.back().brings = [] {
        auto forge = Forge();
        return !IsOpen("UIBlacksmithShopPop") && forge && forge->AllCost == 120 && forge->mHideCost && forge->mHideCost->text() == "120";
    };
    steps_.back().what = "the pop-up closed, the order as it was";
    PushPress("UIBlacksmithShop", "mForgeBtn", "");
    steps_.back().ready = [] { return ShownWhole("UIBlacksmithShop", "mForgeBtn"); };
    steps_.back().brings = [] {
        auto forge = Forge();
        const auto cell = forge ? forge->cells[4] : nullptr;
        return cell && cell->transform()->localScale().x < 0.05f;
    };
    steps_.back().what = "the first phase: the cells flown in";
    PushWait("the second phase: the white flash", [] {
        auto forge = Forge();
        return forge && forge->White && forge->White->color().a > 0.3f;
    });
    PushWait("the third phase: the forged shoes in the reward pop-up", [] { return IsOpen("UIReward"); });
    PushWait("the shoes in the bag, their price paid", [] { return Held(kShoes) == 1 && Coins() == kCoinsAtCity + 800 - 120; });
    PushRewardLeave();
    PushWait("the forge's cells back after the reward", [] {
        auto forge = Forge();
        const auto cell = forge ? forge->cells[4] : nullptr;
        return cell && cell->transform()->localScale().x > 0.5f && !Moving(*cell->gameObject());
    });
}

// Back on the HUD, the new piece is offered to the chief, who wears nothing there; the offer is taken.
void Tour::BuildQuickEquipActions() {
    PushPress("UIMain", "mEquipPopBtn", "");
    steps_.back().ready = [] {
        auto pop = OnScreen<features::equipment::EquipPop>("UIMain");
        return pop && pop->Showing && !pop->sell && pop->transform()->localScale().x > 0.99f && ShownWhole("UIMain", "mEquipPopBtn");
    };
    steps_.back().brings = [] {
        return WornUid(kChief, kShoesPosition) == kShoesUid && TipShown(features::ItemInstance::Instance().GetItemName(kShoes), true);
    };
    steps_.back().what = "the shoes on the chief";
    // The bag notice's weaker shoes come next, each offered for sale against the chief's 30.
    PushPress("UIMain", "mEquipPopBtn", "");
    steps_.back().ready = [] { return SaleOffered(kSoldShoesUid, "10"); };
    steps_.back().brings = [] {
        auto pop = Offer();
        return Held(kSoldShoes) == 0 && Coins() == kCoinsAtCity + 800 - 120 + kShoesSale && pop && !pop->Waiting &&
               !(pop->NowItemInfo && pop->NowItemInfo->uid() == kSoldShoesUid && pop->Showing);
    };
    steps_.back().what = "the weaker shoes sold";
    PushPress("UIMain", "mEquipPopCloseBtn", "");
    steps_.back().ready = [] { return SaleOffered(kKeptShoesUid, "20"); };
    steps_.back().brings = [] {
        auto pop = Offer();
        return pop && !pop->Showing && Held(kKeptShoes) == 1 && features::ItemInstance::Instance().ListNewEquip.empty();
    };
    steps_.back().what = "the last offer left, its shoes kept";
}

// The market: the last unit of the first wheat slot bought; the second slot refused by the server
// (its purchase limit); the sell tab, and the wheat just bought sold.
void Tour::BuildShopActions() {
    PushPress("UIShop", "Root/Left/mBuyBtn", "");
    steps_.back().ready = [] { return features::shop::ShopInstance::Instance().ShopBuyChooseIndex == 1 && BuyButtonReady(); };
    steps_.back().brings = [] {
        const std::string tip = app::CompositeFormat::Format(Local("tips_market_buy_success"),
                                                             {"1", features::ItemInstance::Instance().GetItemName(kWheat)});
        return Held(kWheat) == 1 && Coins() == kCoinsAtCity + 800 - 120 + kShoesSale - 10 && TipShown(tip);
    };
    steps_.back().what = "the wheat bought";
    PushPress("UIShop", "Root/Left/mBuyBtn", "");
    steps_.back().ready = [] { return features::shop::ShopInstance::Instance().ShopBuyChooseIndex == 2 && BuyButtonReady(); };
    steps_.back().brings = [] { return TipShown(Local("tips_shop_buy_limit")) && Held(kWheat) == 1 && Coins() == kCoinsAtCity + 800 - 120 + kShoesSale - 10; };
    steps_.back().what = "the refused purchase's tip";
    PushPress("UIShop", "Root/Left/Tab/mTab2", "");
    steps_.back().brings = [] {
        const auto& store = features::shop::ShopInstance::Instance();
        return !store.IsBuy && store.ShopSelfItemUid == 11 && BuyButtonReady();
    };
    steps_.back().what = "the sell tab with the wheat chosen";
    PushPress("UIShop", "Root/Left/mBuyBtn", "");
    steps_.back().brings = [] {
        return Held(kWheat) == 0 && Coins() == kCoinsAtCity + 800 - 120 + kShoesSale && features::shop::ShopInstance::Instance().ShopSelfItemUid == 0 &&
               TipShown(features::ItemInstance::Instance().GetItemName(kWheat), true);
    };
    steps_.back().what = "the wheat sold";
}

// The hero screen from the city screen: the partner page brings hero 10101, whose star is raised
// with the drawn souls; back to the chief, whose shoes are looked at and left (the change dialog's
// close), taken off and put on again.
void Tour::BuildMarketHeroActions() {
    PushPress("UIInCity", "mHeroBtn", "UIHeroMain");
    auto partner = [this](std::int32_t cfgId) {
        PushPress("UIHeroMain", "Root/Left/mMenuBtn", "");
        steps_.back().brings = [] { return PartnerPageX() == 0.0f; };
        steps_.back().what = "the partner page slid in";
        PushPress("UIHeroMain", "hero " + std::to_string(cfgId) + "'s card", "");
        steps_.back().find = [cfgId]() -> std::shared_ptr<engine::Button> {
            auto screen = app::UIManager::Instance().FindOpen("UIHeroMain");
            return engine::Alive(screen) ? PartnerCard(*screen, cfgId) : nullptr;
        };
        steps_.back().brings = [cfgId] { return IsChosen(cfgId); };
        steps_.back().what = "hero " + std::to_string(cfgId) + " chosen";
        PushPress("UIHeroMain", "Root/mSelectPartnerPage/mBtn", "");
        steps_.back().brings = [] { return PartnerPageX() <= -static_cast<float>(engine::Screen::width()) + 0.5f; };
        steps_.back().what = "the partner page slid out";
    };
    partner(kPartner);
    PushPress("UIHeroMain", "Root/Left/LeftTab/mUpStarBtn", "");
    steps_.back().brings = [] { return ShownWhole("UIHeroMain", "Root/mHeroUpStarPage/mUpBtn"); };
    steps_.back().what = "the star-up page's button";
    PushPress("UIHeroMain", "Root/mHeroUpStarPage/mUpBtn", "UIHeroLevelUp");
    PushWait("the raised star on the page and its tip", [] {
        auto hero = Hero(kPartner);
        auto page = OnScreen<features::heroes::ui::HeroUpStarPage>("UIHeroMain");
        return hero && hero->starlevel() == 1 && Held(kSoul) == 0 && page && page->mTalentLevelText &&
               page->mTalentLevelText->text() == "1" && TipShown(Local("tips_hero_upgrade_star_success"));
    });
    PushClose("UIHeroLevelUp");
    partner(kChief);
    PushPress("UIHeroMain", "Root/Left/LeftTab/mEquipBtn", "");
    steps_.back().brings = [] { return ShoesSlotDrawn() == kShoesUid && ShownWhole("UIHeroMain", "mEquipImg3"); };
    steps_.back().what = "the chief's shoes in their slot";
    // Looked at and left: the worn shoes come chosen, the dialog offers to take them off; the kept
    // weaker shoes chosen in the list turn the offer into a change, the worn ones chosen back undo it.
    PushPress("UIHeroMain", "mEquipImg3", "UICompanionChangeEquip");
    PushPress("UICompanionChangeEquip", "the kept shoes' cell", "");
    steps_.back().find = [] { return ChangeCell(kKeptShoesUid); };
    steps_.back().ready = [] {
        auto dialog = ChangeDialog();
        auto list = dialog ? dialog->mHeroEquipChangeScrollView : nullptr;
        // The worn pair first, the weakest last.
        return list && !list->dataList.empty() && list->dataList.front() && list->dataList.front()->uid() == kShoesUid &&
               list->dataList.back() && list->dataList.back()->uid() == kKeptShoesUid && ChangeChosen(kShoesUid) &&
               ConfirmReads("ui_hero_btn_04");
    };
    steps_.back().brings = [] {
        auto dialog = ChangeDialog();
        return ChangeChosen(kKeptShoesUid) && ConfirmReads("ui_hero_btn_03") && dialog->mAttackText &&
               dialog->mAttackText->text() == "30" && dialog->mAttackNum && dialog->mAttackNum->text() == "10";
    };
    steps_.back().what = "the kept shoes chosen in place of the worn";
    PushPress("UICompanionChangeEquip", "the worn shoes' cell", "");
    steps_.back().find = [] { return ChangeCell(kShoesUid); };
    steps_.back().brings = [] { return ChangeChosen(kShoesUid) && ConfirmReads("ui_hero_btn_04"); };
    steps_.back().what = "the worn shoes chosen back";
    PushPress("UICompanionChangeEquip", "Root/Title/mCloseBtn", "");
    steps_.back().ready = [] { return ConfirmReads("ui_hero_btn_04"); };
    steps_.back().brings = [] { return !IsOpen("UICompanionChangeEquip") && WornUid(kChief, kShoesPosition) == kShoesUid; };
    steps_.back().what = "the dialog left with the shoes on";
    PushPress("UIHeroMain", "mEquipImg3", "UICompanionChangeEquip");
    PushPress("UICompanionChangeEquip", "Root/mConfimBtn", "");
    steps_.back().ready = [] { return ConfirmReads("ui_hero_btn_04"); };
    steps_.back().brings = [] {
        return !IsOpen("UICompanionChangeEquip") && WornUid(kChief, kShoesPosition) == 0 && ShoesSlotDrawn() == 0 &&
               TipShown(features::ItemInstance::Instance().GetItemName(kShoes), true);
    };
    steps_.back().what = "the shoes taken off";
    // The empty slot offers the shoes from the bag.
    PushPress("UIHeroMain", "mEquipImg3", "UICompanionChangeEquip");
    steps_.back().ready = [] { return ShownWhole("UIHeroMain", "mEquipImg3"); };
    PushPress("UICompanionChangeEquip", "Root/mConfimBtn", "");
    steps_.back().ready = [] { return ConfirmReads("ui_hero_btn_02"); };
    steps_.back().brings = [] {
        return !IsOpen("UICompanionChangeEquip") && WornUid(kChief, kShoesPosition) == kShoesUid && ShoesSlotDrawn() == kShoesUid;
    };
    steps_.back().what = "the shoes put on again";
    // Taken off once more, then put on by the one-click button, which wears the best piece the bag
    // holds for each slot it can improve.
    PushPress("UIHeroMain", "mEquipImg3", "UICompanionChangeEquip");
    steps_.back().ready = [] { return ShownWhole("UIHeroMain", "mEquipImg3"); };
    PushPress("UICompanionChangeEquip", "Root/mConfimBtn", "");
    steps_.back().ready = [] { return ConfirmReads("ui_hero_btn_04"); };
    steps_.back().brings = [] {
        return !IsOpen("UICompanionChangeEquip") && WornUid(kChief, kShoesPosition) == 0 && ShoesSlotDrawn() == 0;
    };
    steps_.back().what = "the shoes taken off again";
    PushPress("UIHeroMain", "Root/mHeroEquipPage/mUpBtn", "");
    steps_.back().brings = [] {
        auto page = OnScreen<features::equipment::HeroEquipPage>("UIHeroMain");
        return WornUid(kChief, kShoesPosition) == kShoesUid && ShoesSlotDrawn() == kShoesUid && page && !page->allEquip &&
               !IsOpen("UIHeroLevelUp");
    };
    steps_.back().what = "the shoes put on by the one-click button";
    PushClose("UIHeroMain");
}

}  // namespace client

#include "client/runs/Tour.h"

#include "client/runs/TourKit.h"

#include <string>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "features/items/ui/RightInfo.h"
#include "features/items/ui/UIAddPhysical.h"
#include "features/items/ui/UIBagNew.h"
#include "features/items/ui/UIReward.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailItemNode.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "protocol/email.pb.h"
#include "features/troops/ChooseHeroNode.h"
#include "features/troops/HeroTroopPage.h"
#include "features/troops/TroopListNode.h"
#include "features/troops/TroopSoldierNode.h"
#include "features/troops/TroopTips.h"
#include "features/troops/UITroops.h"
#include "features/troops/UITroopsDetail.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/system/Tips.pb.h"
#include "ui/UITipRoot.h"

namespace client {
namespace {
using namespace tourkit;
using features::heroes::TroopInstance;
using Page = features::troops::UITroopsNew::UITroopNew_Page;

constexpr std::int32_t kLargePotion = 1041002;  // none held at first: bought, then used
constexpr std::int32_t kSmallPotion = 1041001;  // held: refused once the energy is full
constexpr std::int32_t kInfantry = 101;
constexpr std::int32_t kInfantryNext = 102;
constexpr const char* kNewName = "Tourist";

// The label at the path below the screen, shown with the text.
bool TextShown(const char* screen, const std::string& path, const std::string& text) {
    auto holder = app::UIManager::Instance().FindOpen(screen);
    auto node = engine::Alive(holder) ? holder->transform()->Find(path) : nullptr;
    auto go = node ? node->gameObject() : nullptr;
    auto label = go && go->activeInHierarchy() ? go->GetComponent<engine::Text>() : nullptr;
    return label && label->text() == text;
}

// The button of the first active cell of the kind on the screen that `pick` takes.
template <class Cell, class Pick, class Of>
std::shared_ptr<engine::Button> CellButton(const char* screen, const Pick& pick, const Of& of) {
    auto holder = app::UIManager::Instance().FindOpen(screen);
    if (!engine::Alive(holder)) return nullptr;
    for (const auto& cell : holder->GetComponentsInChildren<Cell>()) {
        if (!cell || !cell->gameObject()->activeInHierarchy() || !pick(*cell)) continue;
        auto button = of(*cell);
        if (button && button->IsInteractable() && button->gameObject()->activeInHierarchy()) return button;
    }
    return nullptr;
}

std::shared_ptr<engine::Button> MailRow(std::int64_t id) {
    return CellButton<features::mail::MailItemNode>(
        "UIMail", [id](const auto& row) { return row.mailInfo && row.mailInfo->id() == id; }, [](const auto& row) { return row.mBG1; });
}

bool MailRowShown() {
    auto holder = app::UIManager::Instance().FindOpen("UIMail");
    if (!engine::Alive(holder)) return false;
    for (const auto& row : holder->GetComponentsInChildren<features::mail::MailItemNode>()) {
        if (row && row->mailInfo && row->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

features::MailManager::MailPtr Mail(std::int64_t id) { return features::MailManager::Instance().GetMailById(id); }

// The family level whose reward is the next to claim.
std::int32_t NextClaim() { return app::PlayerInfoInstance::Instance().FamilyLevelRewardGeted + 1; }

std::shared_ptr<engine::Button> LevelRow(std::int32_t level) {
    return CellButton<features::profile::ExpandLevelNode>(
        "UIClanInfo", [level](const auto& row) { return row.Index == level; }, [](const auto& row) { return row.mExpandLevelItem; });
}

// The chooser's card of the hero.
std::shared_ptr<engine::Button> HeroCard(std::int32_t cfgId) {
    return CellButton<features::troops::ChooseHeroNode>(
        "UITroopsNew", [cfgId](const auto& card) { return card.heroInfo && card.heroInfo->cfgid() == cfgId; },
        [](const auto& card) { return card.mItem; });
}

std::int32_t ChiefId() {
    const auto& chief = TroopInstance::Instance().MainHero;
    return chief ? chief->cfgid() : 0;
}

bool ChooserIn() {
    auto page = OnScreen<features::troops::HeroTroopPage>("UITroopsNew");
    return page && page->HeroList && TroopInstance::Instance().Troop_HeroList_ShowOrHide;
}

std::int32_t SoldierCount(std::int32_t cfgId) {
    const auto& soldiers = TroopInstance::Instance().DicTroopSoldier;
    const auto found = soldiers.find(cfgId);
    return found != soldiers.end() && found->second ? found->second->count() : 0;
}

std::string SoldierName(std::int32_t cfgId) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(cfgId);
    return row ? Local(row->name()) : std::string();
}

bool SelectedSoldier(std::int32_t cfgId, bool upgradable) {
    const auto& s = TroopInstance::Instance().curSelectSoldierInfo;
    return s && s->soldiercfgid() == cfgId && (!upgradable || s->upgradecount() > 0);
}

std::shared_ptr<engine::Button> SoldierCell(std::int32_t cfgId) {
    return CellButton<features::troops::TroopSoldierNode>(
        "UITroops", [cfgId](const auto& cell) { return cell.Info && cell.Info->soldiercfgid() == cfgId; },
        [](const auto& cell) { return cell.mItem; });
}

std::int32_t PotionChosen() {
    auto dialog = OnScreen<features::itemsui::UIAddPhysical>("UIAddPhysical");
    return dialog ? dialog->ItemChoose : 0;
}

std::int64_t Energy() {
    const auto& recover = features::ItemInstance::Instance().DicRecoverInfo;
    const auto found = recover.find(0);
    return found != recover.end() && found->second ? found->second->nowvalue() : -1;
}

// A label of the HUD with the text (its resource bar's figures).
bool HudShows(const std::string& text) {
    auto hud = app::UIManager::Instance().FindOpen("UIMain");
    if (!engine::Alive(hud)) return false;
    for (const auto& label : hud->GetComponentsInChildren<engine::Text>()) {
        if (label && label->text() == text) return true;
    }
    return false;
}

// What the tour's heroes and troops are as the troop steps meet them: the chief of the main troop,
// and the two heroes in no troop that make, fill and leave the extra troop.
constexpr std::int32_t kPartner = 10101;
constexpr std::int32_t kSecond = 10102;
constexpr std::int64_t kExtraTroop = 20002;

TroopInstance::HeroPtr HeroOf(std::int32_t cfgId) {
    const auto& heroes = TroopInstance::Instance().DicHeroAll;
    const auto found = heroes.find(cfgId);
    return found == heroes.end() ? nullptr : found->second;
}

// The troop screen's node of the slot.
std::shared_ptr<features::troops::TroopListNode> SlotNode(std::int32_t slot) {
    auto holder = app::UIManager::Instance().FindOpen("UITroopsNew");
    if (!engine::Alive(holder)) return nullptr;
    for (const auto& node : holder->GetComponentsInChildren<features::troops::TroopListNode>()) {
        if (node && node->Index == slot && node->gameObject()->activeInHierarchy()) return node;
    }
    return nullptr;
}

bool Lit(const std::shared_ptr<engine::Image>& img) { return img && img->gameObject()->activeInHierarchy(); }

// The slot's node draws: the frame when shown, the chief's icon, the plus, the dark cover.
bool SlotDrawn(std::int32_t slot, bool chosen, bool chief, bool plus, bool cover) {
    auto node = SlotNode(slot);
    return node && Lit(node->mChoose) == chosen && Lit(node->mImg) == chief && Lit(node->mAdd) == plus && Lit(node->mBlack) == cover;
}

// The name the hero page's card of the place shows; empty for an empty place.
std::string PlaceName(std::int32_t place) {
    auto page = OnScreen<features::troops::HeroTroopPage>("UITroopsNew");
    if (!page) return {};
    const auto card = page->DicHero.find(place);
    if (card == page->DicHero.end() || !card->second->activeInHierarchy()) return {};
    auto name = card->second->transform()->Find("Details/mHeroName1");
    auto label = name ? name->gameObject()->GetComponent<engine::Text>() : nullptr;
    return label ? label->text() : std::string();
}

std::string HeroName(std::int32_t cfgId) {
    const auto hero = HeroOf(cfgId);
    return hero ? TroopInstance::Instance().GetHeroName(*hero) : std::string();
}

// The hero page's "Info" group (power figures, detail button), shown by scale.
bool InfoShown() {
    auto holder = app::UIManager::Instance().FindOpen("UITroopsNew");
    auto info = engine::Alive(holder) ? holder->transform()->Find("Root/mHeroTroopPage/Info") : nullptr;
    return info && info->localScale().x > 0.99f;
}

bool Active(const char* screen, const std::string& path) {
    auto holder = app::UIManager::Instance().FindOpen(screen);
    auto node = engine::Alive(holder) ? holder->transform()->Find(path) : nullptr;
    return node && node->gameObject()->activeInHierarchy();
}

// The soldier detail screen on a kind's tab: its highlight alone lit, and either the kind's
// soldier on the right or the notice that it has none.
bool KindShown(const char* on, bool soldiers) {
    static const char* const kOn[] = {"mInfantryOn", "mCavalryOn", "mArcherOn", "mMasterOn"};
    static const char* const kTab[] = {"mTabInfantry", "mTabCavalry", "mTabArcher", "mTabMaster"};
    for (int i = 0; i < 4; ++i) {
        const std::string path = std::string("Root/Left/Tabs/") + kTab[i] + "/" + kOn[i];
        if (Active("UITroopsDetail", path) != (std::string(kOn[i]) == on)) return false;
    }
    if (soldiers) return Active("UITroopsDetail", "Root/mTroopsDetailRight") && !Active("UITroopsDetail", "Root/Left/mNoSoldierPage");
    return !Active("UITroopsDetail", "Root/mTroopsDetailRight") && TextShown("UITroopsDetail", "Root/Left/mNoSoldierPage/mNoSoldierNotice",
                                                                            Local("ui_troop_soldier_txt_01"));
}


// The helmet of the tour's sign-in bag, worn by no hero, sold from the bag on its first visit
// for 25 coins (ScenarioTour.cpp).
constexpr std::int32_t kEquipmentType = 2;  // Item_type of equipment: the bag's tab of it
constexpr std::int32_t kHelmet = 2021010;
constexpr std::int64_t kHelmetUid = 6;
constexpr std::int64_t kHelmetSale = 25;

// The bag grid's cell showing the item, as a player sees it (not the detail panel's copy of it).
std::shared_ptr<engine::Button> BagCell(std::int64_t uid) {
    auto bag = OnScreen<features::itemsui::UIBagNew>(features::itemsui::UIBagNew::kName);
    auto grid = bag ? bag->mBagGridScrollView : nullptr;
    if (!grid || !engine::Alive(grid->gameObject())) return nullptr;
    for (const auto& cell : grid->gameObject()->GetComponentsInChildren<features::itemsui::BagItemNode>()) {
        if (cell && cell->curItem && cell->curItem->uid() == uid && cell->mItem && cell->gameObject()->activeInHierarchy()) return cell->mItem;
    }
    return nullptr;
}

std::shared_ptr<features::itemsui::RightInfo> BagPanel() {
    auto bag = OnScreen<features::itemsui::UIBagNew>(features::itemsui::UIBagNew::kName);
    return bag ? bag->mRightInfo : nullptr;
}

}  // namespace

// The troops, the mail and the family.
void Tour::BuildTroopMailActions() {
    PushMailActions();
    PushFamilyActions();
    PushTroopActions();
    PushItemActions();
}

void Tour::PushRewardLeave() {
    PushPress("UIReward", "mBG1", "");
    steps_.back().ready = [] {
        auto go = app::UIManager::Instance().FindOpen("UIReward");
        auto reward = engine::Alive(go) ? go->GetComponent<features::itemsui::UIReward>() : nullptr;
        return reward && reward->CanTouch;
    };
    steps_.back().brings = [] { return !IsOpen("UIReward"); };
    steps_.back().what = "the reward's close";
}

// The mail screen opens on the newest mail, which it reads; mail 2's own row shows it, mail 3's row
// and its own claim take its items, the claim of all takes mail 1's, and the delete removes the
// finished mails.
void Tour::PushMailActions() {
    PushFamily();
    PushPress("UIClanInfo", "mMailBtn", "UIMail");
    PushPress("UIMail", "mBG1", "");
    steps_.back().label = "UIMail/mBG1 of mail 2";
    steps_.back().find = [] { return MailRow(2); };
    steps_.back().ready = [] { return Mail(1) && Mail(1)->read() && MailRow(2); };
    steps_.back().brings = [] {
        auto holder = app::UIManager::Instance().FindOpen("UIMail");
        auto panel = engine::Alive(holder) ? holder->transform()->Find("Root/mRewardPanel") : nullptr;
        return features::MailManager::Instance().lastMailId == 2 && panel && !panel->gameObject()->activeSelf();
    };
    steps_.back().what = "mail 2 shown, without a reward";
    // Mail 3's own claim, from its row: its reward, and the claim button done with.
    PushPress("UIMail", "mBG1", "");
    steps_.back().label = "UIMail/mBG1 of mail 3";
    steps_.back().find = [] { return MailRow(3); };
    steps_.back().brings = [] {
        auto holder = app::UIManager::Instance().FindOpen("UIMail");
        auto panel = engine::Alive(holder) ? holder->transform()->Find("Root/mRewardPanel") : nullptr;
        return features::MailManager::Instance().lastMailId == 3 && panel && panel->gameObject()->activeInHierarchy() &&
               ShownWhole("UIMail", "mReceiveRewardBtn");
    };
    steps_.back().what = "mail 3 shown with its reward";
    PushPress("UIMail", "mReceiveRewardBtn", "UIReward");
    PushRewardLeave();
    PushWait("mail 3 claimed by its own button", [] {
        auto holder = app::UIManager::Instance().FindOpen("UIMail");
        return Mail(3) && Mail(3)->attachget() && Mail(1) && !Mail(1)->attachget() && engine::Alive(holder) && !FindButton(*holder, "mReceiveRewardBtn");
    });
    PushPress("UIMail", "mReceiveBtn", "UIReward");
    PushRewardLeave();
    PushWait("mail 1 claimed", [] { return Mail(1) && Mail(1)->attachget(); });
    PushPress("UIMail", "mDeleteBtn", "");
    steps_.back().brings = [] {
        auto& mails = features::MailManager::Instance();
        return !mails.GetMailById(1) && !mails.GetMailById(2) && !mails.GetMailById(3) && !MailRowShown();
    };
    steps_.back().what = "the finished mails gone";
    PushClose("UIMail");
}

// The bag's equipment tab, the helmet chosen and sold from the detail panel: the request goes, the
// helmet leaves the bag and the sale's tip names it and the coins.
void Tour::PushBagSale() {
    PushPress("UIBagNew", "the equipment tab", "");
    steps_.back().find = []() -> std::shared_ptr<engine::Selectable> {
        auto bag = app::UIManager::Instance().FindOpen(features::itemsui::UIBagNew::kName);
        if (!engine::Alive(bag)) return nullptr;
        for (const auto& tab : bag->GetComponentsInChildren<features::itemsui::LeftTabItemNode>()) {
            if (tab && tab->id == kEquipmentType && tab->gameObject()->activeInHierarchy() && tab->mItemTypeBtn) return tab->mItemTypeBtn;
        }
        return nullptr;
    };
    steps_.back().brings = [] { return BagCell(kHelmetUid) != nullptr; };
    steps_.back().what = "the equipment tab with the helmet";
    PushPress("UIBagNew", "the helmet's cell", "");
    steps_.back().find = []() -> std::shared_ptr<engine::Selectable> { return BagCell(kHelmetUid); };
    steps_.back().brings = [this] {
        auto panel = BagPanel();
        if (!(panel && panel->selectItemUid == kHelmetUid && panel->canSell && panel->mSellBtn &&
              panel->mSellBtn->gameObject()->activeInHierarchy() && panel->mSellText && panel->mSellText->text() == Local("ui_bag_btn_04") &&
              panel->mSellNum && !panel->mSellNum->text().empty() && panel->mObjName &&
              panel->mObjName->text() == features::ItemInstance::Instance().GetItemName(kHelmet))) {
            return false;
        }
        // Its properties in the panel's details, by ascending id: a flat defence and a share of crits.
        const std::string lines = Local("property_defence") + " +12\n" + Local("property_crit") + " +5%\n";
        if (!panel->mInfoDetails || panel->mInfoDetails->text() != lines) return false;
        std::string shown = lines.substr(0, lines.size() - 1);
        for (auto at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at)) shown.replace(at, 1, "; ");
        std::fprintf(out_, "tour: the helmet's details read %s\n", shown.c_str());
        return true;
    };
    steps_.back().what = "the helmet in the detail panel with its properties and its sell button";
    PushPress("UIBagNew", "Root/mRightInfo/mSellBtn", "");
    steps_.back().brings = [] {
        const std::string tip = app::CompositeFormat::Format(
            Local("tips_market_sell_success"),
            {"1", app::ColorInstance::Instance().NameAddColor(features::ItemInstance::Instance().GetItemName(kHelmet), 1, true),
             std::to_string(kHelmetSale)});
        return features::ItemInstance::Instance().GetItemCount(kHelmet) == 0 && BagCell(kHelmetUid) == nullptr && TipShown(tip);
    };
    steps_.back().what = "the helmet sold: gone from the bag, the sale's tip";
}

// The family screen: the next level's row chosen and its reward claimed, the bag, and a rename.
void Tour::PushFamilyActions() {
    PushFamily();
    PushPress("UIClanInfo", "mExpandLevelItem", "");
    steps_.back().label = "UIClanInfo/mExpandLevelItem of the next level to claim";
    steps_.back().find = [] { return LevelRow(NextClaim()); };
    steps_.back().brings = [] {
        return app::PlayerInfoInstance::Instance().FamilyLevelShow == NextClaim() && ShownWhole("UIClanInfo", "Root/Level/mConfimBtn");
    };
    steps_.back().what = "the level's claim button";
    PushPress("UIClanInfo", "Root/Level/mConfimBtn", "UIReward");
    PushRewardLeave();
    PushWait("level 2's reward claimed", [] {
        return app::PlayerInfoInstance::Instance().FamilyLevelRewardGeted == 2 && features::ItemInstance::Instance().GetDiamond() == 520;
    });
    PushPress("UIClanInfo", "mBagBtn", "UIBagNew");
    PushClose("UIBagNew");
    PushFamily();
    PushPress("UIClanInfo", "mRenameBtn", "UIRename");
    steps_.push_back(Make(Kind::Type, "UIRename", "mInputField"));
    steps_.back().what = kNewName;
    PushPress("UIRename", "mConfimBtn", "");
    steps_.back().brings = [] {
        return !IsOpen("UIRename") && app::PlayerInfoInstance::Instance().PlayerName == kNewName &&
               TextShown("UIClanInfo", "Root/Info/mClanName", kNewName);
    };
    steps_.back().what = "the new name on the family screen";
    PushFamily();
    PushClose("UIClanInfo");
}

// The main troop's heroes edited through the chooser (its chief taken off is refused), then one
// infantry soldier dismissed and one upgraded on the detail screen, and one more upgraded on the
// older troop screen.
void Tour::PushTroopActions() {
    PushPress("UIMain", "mTeamBtn", "UITroopsNew");
    PushPress("UITroopsNew", "Root/mHeroTroopPage/mUpBtn", "");
    steps_.back().ready = [] { return TroopPage() == Page::HeroPage && ChiefId() != 0; };
    steps_.back().brings = [] { return ChooserIn() && HeroCard(ChiefId()); };
    steps_.back().what = "the hero chooser";
    PushPress("UITroopsNew", "mItem", "");
    steps_.back().label = "UITroopsNew/mItem of the chief";
    steps_.back().find = [] { return HeroCard(ChiefId()); };
    steps_.back().brings = [] { return !TroopInstance::Instance().ShowMainHero; };
    steps_.back().what = "the chief taken off";
    PushPress("UITroopsNew", "Root/mHeroTroopPage/mUpBtn", "");
    steps_.back().brings = [] { return TipShown(Local(features::troops::HeroTroopPage::kNoChiefTip)) && ChooserIn(); };
    steps_.back().what = "the tip that the main troop keeps a chief";
    PushPress("UITroopsNew", "mItem", "");
    steps_.back().label = "UITroopsNew/mItem of the chief";
    steps_.back().find = [] { return HeroCard(ChiefId()); };
    steps_.back().brings = [] {
        const auto& chosen = TroopInstance::Instance().ShowMainHero;
        return chosen && chosen->cfgid() == ChiefId();
    };
    steps_.back().what = "the chief put back";
    PushPress("UITroopsNew", "Root/mHeroTroopPage/mUpBtn", "");
    steps_.back().brings = [] {
        return !ChooserIn() && TroopInstance::Instance().troopTotalPower == 950 &&
               TextShown("UITroopsNew", "Root/mHeroTroopPage/AttackTextRoot/mAttackText", "950");
    };
    steps_.back().what = "the edited troop's power";
    PushTroopSlotActions();
    PushPress("UITroopsNew", "mSoldierBtn", "");
    steps_.back().brings = [] { return TroopPage() == Page::SoldierPage && ShownWhole("UITroopsNew", "mInfantry"); };
    PushPress("UITroopsNew", "mInfantry", "UITroopsDetail");
    PushPress("UITroopsDetail", "mButtonFire", "");
    steps_.back().ready = [] { return SelectedSoldier(kInfantry, false); };
    steps_.back().brings = [] {
        const std::string tip = app::CompositeFormat::Format(Local("tips_dismiss_soldier"), {"1", SoldierName(kInfantry), "1"});
        return SoldierCount(kInfantry) == 99 && TipShown(tip);
    };
    steps_.back().what = "the dismissal's tip";
    PushPress("UITroopsDetail", "mButtonUpgrade", "");
    steps_.back().ready = [] { return SelectedSoldier(kInfantry, true); };
    steps_.back().brings = [] {
        const std::string tip =
            app::CompositeFormat::Format(Local("tips_upgrade_soldier"), {"1", SoldierName(kInfantry), SoldierName(kInfantryNext)});
        return SoldierCount(kInfantryNext) == 1 && TipShown(tip);
    };
    steps_.back().what = "the upgrade's tip";
    // The kinds the troop has none of show the notice; the infantry tab brings its soldiers back.
    for (const auto& [tab, on] : {std::pair{"mTabCavalry", "mCavalryOn"}, {"mTabArcher", "mArcherOn"}, {"mTabMaster", "mMasterOn"}}) {
        PushPress("UITroopsDetail", tab, "");
        steps_.back().brings = [on = on] { return KindShown(on, false); };
        steps_.back().what = std::string("the notice of no soldiers under ") + on;
    }
    PushPress("UITroopsDetail", "mTabInfantry", "");
    steps_.back().brings = [] {
        const auto& s = TroopInstance::Instance().curSelectSoldierInfo;
        return KindShown("mInfantryOn", true) && s && (s->soldiercfgid() == kInfantry || s->soldiercfgid() == kInfantryNext);
    };
    steps_.back().what = "the infantry's soldier on the right";
    PushClose("UITroopsDetail");
    PushClose("UITroopsNew");
    PushFamily();
    PushPress("UIClanInfo", "mTeamBtn", "UITroops");
    PushPress("UITroops", "mItem", "");
    steps_.back().label = "UITroops/mItem of the infantry";
    steps_.back().find = [] { return SoldierCell(kInfantry); };
    steps_.back().brings = [] { return TroopInstance::Instance().TroopSoldierChoose == kInfantry && ShownWhole("UITroops", "mUpgradeBtn"); };
    steps_.back().what = "the infantry chosen";
    PushPress("UITroops", "mUpgradeBtn", "");
    steps_.back().brings = [] { return SoldierCount(kInfantryNext) == 2 && SoldierCell(kInfantryNext); };
    steps_.back().what = "the upgraded soldier in the grid";
    // The troop's state after the upgrade has a recovery under way: its time left on the screen.
    PushWait("the wounded's recovery time", [] {
        const std::string format = Local(features::troops::UITroops::kRecoverKey);
        const std::string prefix = format.substr(0, format.find("{0}"));
        auto screen = OnScreen<features::troops::UITroops>("UITroops");
        const auto& label = screen ? screen->mSoldierRecoverTime : nullptr;
        return TroopInstance::Instance().SoldierRecoverTime > 0 && label && label->text().size() > prefix.size() &&
               label->text().starts_with(prefix);
    });
    // The vice-hero slots at level 10: the third, which no level opens, says so; the first, open
    // and empty, offers the heroes in no troop.
    PushPress("UITroops", "Root/Left/HeroInfo/Adjutants/mViceHeroList/3", "");
    steps_.back().brings = [] { return TipShown(features::troops::ViceLockedTip(0)) && !IsOpen("UITroopsHeroOrder"); };
    steps_.back().what = "the tip of the slot no level opens";
    PushPress("UITroops", "Root/Left/HeroInfo/Adjutants/mViceHeroList/1", "UITroopsHeroOrder");
    steps_.back().ready = [] { return TroopInstance::Instance().CheckViceHeroUnlock(1); };
    PushWait("the order dialog for vice slot 1", [] {
        const auto& store = TroopInstance::Instance();
        return store.HeroOrderIndex == 1 && !store.UIHeroOrderIsMain;
    });
    PushClose("UITroopsHeroOrder");
    PushClose("UITroops");
    PushFamily();
    PushClose("UIClanInfo");
}

// On the main troop's hero page at level 10: a vice place no level opens says so, the chief's place
// slides the chooser in and its cancel out; the detail button keeps the page as it is. Then the
// slots: the third, locked, tips its level; the second, free, is chosen, made a troop with 10101 as
// its chief, given 10102 as its vice, and dismissed (both heroes taken off), which shows the main
// troop again and frees the slot.
void Tour::PushTroopSlotActions() {
    using features::troops::HeroTroopPage;
    const std::string places = "Root/mHeroTroopPage/Left/mHeroBtnList/";
    PushPress("UITroopsNew", places + "4", "");
    steps_.back().ready = [] { return app::PlayerInfoInstance::Instance().FamilyLevel == 10 && !ChooserIn(); };
    steps_.back().brings = [] { return TipShown(features::troops::ViceLockedTip(0)) && !ChooserIn(); };
    steps_.back().what = "the tip of the place no level opens";
    PushPress("UITroopsNew", places + "3", "");
    steps_.back().brings = [] { return ChooserIn() && HeroCard(ChiefId()); };
    steps_.back().what = "the chooser from the chief's place";
    PushPress("UITroopsNew", "Root/mHeroTroopPage/mBtn", "");
    steps_.back().brings = [] {
        const auto& chosen = TroopInstance::Instance().ShowMainHero;
        return !ChooserIn() && chosen && chosen->cfgid() == ChiefId() && InfoShown();
    };
    steps_.back().what = "the chooser cancelled, the chief kept";
    PushPress("UITroopsNew", "Root/mHeroTroopPage/Info/mHeroDetailDetailBtn", "");
    steps_.back().brings = [] { return !ChooserIn() && TroopPage() == Page::HeroPage && InfoShown() && !IsOpen("UITroopsDetail"); };
    steps_.back().what = "the hero page as it was";

    const auto slot = [this](std::int32_t n) {
        PushPress("UITroopsNew", "mItemTypeBtn", "");
        steps_.back().label = "UITroopsNew/mItemTypeBtn of slot " + std::to_string(n);
        steps_.back().find = [n]() -> std::shared_ptr<engine::Selectable> {
            auto node = SlotNode(n);
            return node ? node->mItemTypeBtn : nullptr;
        };
    };
    slot(3);
    steps_.back().brings = [] {
        const std::string tip = app::CompositeFormat::Format(Local(features::troops::TroopListNode::kLockedTip), {"20"});
        return TipShown(tip) && SlotDrawn(3, false, false, true, true) && TroopInstance::Instance().ShowTroopIndex() == 1;
    };
    steps_.back().what = "the locked slot's tip";
    slot(2);
    steps_.back().brings = [] {
        const auto& store = TroopInstance::Instance();
        return store.ShowTroopIndex() == 2 && store.ShowTroopID == 0 && SlotDrawn(2, true, false, true, false) &&
               SlotDrawn(1, false, true, false, false) && !InfoShown() && PlaceName(3).empty();
    };
    steps_.back().what = "the free slot shown, empty";
    const auto chooserIn = [this](std::int32_t card) {
        PushPress("UITroopsNew", "Root/mHeroTroopPage/mUpBtn", "");
        steps_.back().ready = [] { return TroopPage() == Page::HeroPage && !ChooserIn(); };
        steps_.back().brings = [card] { return ChooserIn() && HeroCard(card); };
        steps_.back().what = "the hero chooser";
    };
    const auto pick = [this](std::int32_t card, std::function<bool()> brings, std::string what) {
        PushPress("UITroopsNew", "mItem", "");
        steps_.back().label = "UITroopsNew/mItem of hero " + std::to_string(card);
        steps_.back().find = [card] { return HeroCard(card); };
        steps_.back().brings = std::move(brings);
        steps_.back().what = std::move(what);
    };
    const auto confirm = [this](std::function<bool()> brings, std::string what) {
        PushPress("UITroopsNew", "Root/mHeroTroopPage/mUpBtn", "");
        steps_.back().brings = std::move(brings);
        steps_.back().what = std::move(what);
    };
    chooserIn(kPartner);
    pick(kPartner, [] {
        const auto& chief = TroopInstance::Instance().ShowMainHero;
        return chief && chief->cfgid() == kPartner;
    }, "the new troop's chief chosen");
    confirm([] {
        const auto& store = TroopInstance::Instance();
        const auto hero = HeroOf(kPartner);
        return !ChooserIn() && store.ListSubTroopID == std::vector<std::int64_t>{kExtraTroop} && store.ShowTroopID == kExtraTroop &&
               hero && hero->troopid() == kExtraTroop && SlotDrawn(2, true, true, false, false) && PlaceName(3) == HeroName(kPartner);
    }, "the extra troop made, its chief on the slot and in the chief's place");
    chooserIn(kSecond);
    pick(kSecond, [] {
        const auto& vice = TroopInstance::Instance().ShowListSubHero;
        return vice.size() == 1 && vice[0] && vice[0]->cfgid() == kSecond;
    }, "the vice hero chosen");
    confirm([] {
        const auto hero = HeroOf(kSecond);
        return !ChooserIn() && hero && hero->troopid() == kExtraTroop && PlaceName(1) == HeroName(kSecond) &&
               PlaceName(3) == HeroName(kPartner);
    }, "the extra troop's vice hero in place 1");
    chooserIn(kSecond);
    pick(kSecond, [] { return TroopInstance::Instance().ShowListSubHero.empty(); }, "the vice hero taken off");
    pick(kPartner, [] { return !TroopInstance::Instance().ShowMainHero; }, "the chief taken off");
    confirm([] {
        const auto& store = TroopInstance::Instance();
        const auto first = HeroOf(kPartner);
        const auto second = HeroOf(kSecond);
        return !ChooserIn() && store.ListSubTroopID.empty() && store.ShowTroopIndex() == 1 && first && first->troopid() == 0 &&
               second && second->troopid() == 0 && SlotDrawn(1, true, true, false, false) && SlotDrawn(2, false, false, true, false) &&
               PlaceName(3) == HeroName(ChiefId());
    }, "the extra troop dismissed, the main troop shown and the slot free");
}

// The energy dialog: the large potion, none held, is bought with diamonds and used, which fills the
// energy; the small one is then refused. The GM console adds an item; the auto battle is paid for.
void Tour::PushItemActions() {
    PushPress("UIMain", "mBtnPhysicalAdd", "UIAddPhysical");
    PushPress("UIAddPhysical", std::to_string(kLargePotion), "");  // the cells bear the item ids
    steps_.back().brings = [] { return PotionChosen() == kLargePotion; };
    steps_.back().what = "the large potion chosen";
    PushPress("UIAddPhysical", "mDissolveBtn", "UIMessagePop");
    PushPress("UIMessagePop", "mConfimBtn", "UIReward");
    PushRewardLeave();
    PushWait("the potion bought", [] {
        const auto& items = features::ItemInstance::Instance();
        return items.GetItemCount(kLargePotion) == 1 && items.GetDiamond() == 516 && !IsOpen("UIMessagePop") &&
               TextShown("UIAddPhysical", "Root/Content/mItemRoot/" + std::to_string(kLargePotion) + "/Count", "1");
    });
    PushPress("UIAddPhysical", "mDissolveBtn", "");
    steps_.back().brings = [] {
        return !IsOpen("UIAddPhysical") && Energy() == 100 && HudShows("100/100") &&
               features::ItemInstance::Instance().GetItemCount(kLargePotion) == 0;
    };
    steps_.back().what = "the energy filled";
    PushPress("UIMain", "mBtnPhysicalAdd", "UIAddPhysical");
    PushPress("UIAddPhysical", "mDissolveBtn", "");
    steps_.back().ready = [] { return PotionChosen() == kSmallPotion; };
    steps_.back().brings = [] {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Tips>(195);
        return !IsOpen("UIAddPhysical") && row && TipShown(Local(row->key())) &&
               features::ItemInstance::Instance().GetItemCount(kSmallPotion) == 1;
    };
    steps_.back().what = "the refusal's tip (the energy is full)";
    // The GM console's one command, with its two parameters typed.
    PushPress("UIMain", "mGM", "UIGM");
    steps_.push_back(Make(Kind::Type, "UIGM", "mParameter1"));
    steps_.back().what = "1013001";
    steps_.push_back(Make(Kind::Type, "UIGM", "mParameter2"));
    steps_.back().what = "3";
    PushPress("UIGM", "mSendBtn", "");
    steps_.back().brings = [] {
        return features::ItemInstance::Instance().GetItemCount(1013001) == 3 && TextShown("UIGM", "mCmdText", "additem 1013001 3");
    };
    steps_.back().what = "the item the command added";
    PushClose("UIGM");
    // The paid auto battle's question confirmed: the count-down starts anew and the diamonds go.
    PushPress("UIMain", "mAutoBtn", "UIMessagePop");
    PushPress("UIMessagePop", "mConfimBtn", "");
    steps_.back().brings = [] {
        return !IsOpen("UIMessagePop") && app::GameInstance::Instance().remainHangOutTime > 599000.0f &&
               features::ItemInstance::Instance().GetDiamond() == 466 && HudShows("466");
    };
    steps_.back().what = "the auto battle started and paid";
}

}  // namespace client

/*
 * Draws the soldier tab from the troop store and the soldier tables. OnStart resolves the widgets
 * and writes fixed captions, OnShow binds the buttons and calls ShowData, and OnHide drops the
 * listeners. ShowData first sums the main troop's soldiers into per-kind arrays, then paints the
 * cards from those arrays; for another troop the arrays stay at zero, which is what leaves its
 * cards dark. Kinds run from 1 to 4 in the tables and from 0 to 3 in the arrays, so the code
 * shifts by one wherever the two meet.
 */
#include "features/troops/SoldierTroopPage.h"

#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopClicks.h"
#include "features/troops/TroopPowerPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_type.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using engine::Vector3;
using heroes::TroopInstance;
using platform::TextForm;

// The position in this list is the kind minus 1. It must agree with kNames, with the kindCards
// indices used in OnShow and with the kind numbers passed to OpenDetail; reordering one of them
// alone would open the wrong kind.
constexpr const char* kCards[SoldierTroopPage::kKinds] = {"Left/mInfantry", "Left/mCavalry", "Left/mArcher", "Left/mCaster"};
constexpr const char* kNames[SoldierTroopPage::kKinds] = {"mInfantryName", "mCavalryName", "mArcherName", "mCasterName"};

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Hides a node by scaling it to zero instead of deactivating it, so the object stays active while
// it can't be seen. Callers pass the state both ways, as the page is redrawn in place.
void ShowByScale(const std::shared_ptr<engine::Transform>& node, bool on) {
    if (node) node->SetLocalScale(on ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
}

}  // namespace

void SoldierTroopPage::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    for (const char* p : {"AttackTextRoot/mAttackText", "mSlider/mSliderTitle", "mSlider/mExp", "Info/HeroPower/mHeroPowerNum",
                          "Info/InfantryPower/mInfantryNum", "Info/CavalryPower/mCavalryNum", "Info/ArcherPower/mArcherNum",
                          "Info/MagePower/mMageNum"}) {
        SetText(txt(p), Local(""));
    }
    SetText(txt("Info/HeroPower/mHeroPowerTitle"), Local("ui_hero_txt_property_01"));
    SetText(txt("Info/InfantryPower/mInfantryTitle"), Local("ui_hero_txt_property_02"));
    SetText(txt("Info/CavalryPower/mCavalryTitle"), Local("ui_hero_txt_property_03"));
    SetText(txt("Info/ArcherPower/mArcherTitle"), Local("ui_hero_txt_property_04"));
    SetText(txt("Info/MagePower/mMageTitle"), Local("ui_hero_txt_property_04"));
    SetText(txt("Info/mHeroDetailDetailBtn/mDetailText"), Local("ui_hero_btn_06"));
    SetText(txt("mUpBtn/mUpText"), Local("ui_hero_btn_01"));
    for (int k = 0; k < kKinds; ++k) {
        kindCards[static_cast<std::size_t>(k)] = UIFind::Get<engine::Button>(root, kCards[k]);
        // The name text sits inside its card: for k = 1 the path is
        // "Left/mCavalry/Details/mCavalryName".
        kindNames[static_cast<std::size_t>(k)] =
            UIFind::Get<engine::Text>(root, std::string(kCards[k]) + "/Details/" + kNames[k]);
    }
    mUpBtn = UIFind::Get<engine::Button>(root, "mUpBtn");
    mUpText = txt("mUpBtn/mUpText");
    mHeroDetailDetailBtn = UIFind::Get<engine::Button>(root, "Info/mHeroDetailDetailBtn");
    mDetailText = txt("Info/mHeroDetailDetailBtn/mDetailText");
    mHeroPowerTitle = txt("Info/HeroPower/mHeroPowerTitle");
    mHeroPowerNum = txt("Info/HeroPower/mHeroPowerNum");
    mInfantryTitle = txt("Info/InfantryPower/mInfantryTitle");
    mInfantryNum = txt("Info/InfantryPower/mInfantryNum");
    mCavalryTitle = txt("Info/CavalryPower/mCavalryTitle");
    mCavalryNum = txt("Info/CavalryPower/mCavalryNum");
    mArcherTitle = txt("Info/ArcherPower/mArcherTitle");
    mArcherNum = txt("Info/ArcherPower/mArcherNum");
    mMageTitle = txt("Info/MagePower/mMageTitle");
    mMageNum = txt("Info/MagePower/mMageNum");
    mSlider = UIFind::Get<engine::Slider>(root, "mSlider");
    mExp = txt("mSlider/mExp");
    mSliderTitle = txt("mSlider/mSliderTitle");
    mAttackText = txt("AttackTextRoot/mAttackText");
}

void SoldierTroopPage::OnShow(const core::BoxedValue&) {
    using Handler = void (SoldierTroopPage::*)();
    // The pairs hold copies of the shared pointers taken now, so OnStart must have filled the
    // members before the page is shown.
    const std::pair<std::shared_ptr<engine::Button>, Handler> buttons[] = {
        {kindCards[3], &SoldierTroopPage::OnButtonClick_mCaster},   {kindCards[2], &SoldierTroopPage::OnButtonClick_mArcher},
        {kindCards[1], &SoldierTroopPage::OnButtonClick_mCavalry},  {kindCards[0], &SoldierTroopPage::OnButtonClick_mInfantry},
        {mUpBtn, &SoldierTroopPage::OnButtonClick_mUpBtn},          {mHeroDetailDetailBtn, &SoldierTroopPage::OnButtonClick_mHeroDetailDetailBtn}};
    // Must come before the page can be tapped again after a hide, since OnHide removes these
    // listeners. Binding replaces earlier ones, so a second show without a hide doesn't double a
    // tap.
    BindClicks(*this, buttons);
    ShowData();
}

void SoldierTroopPage::ShowData() {
    auto& store = TroopInstance::Instance();
    const std::string now = TextForm::Format(store.ShowTroopSoldierNow);
    const std::string max = TextForm::Format(store.ShowTroopSoldierMax);
    SetText(mExp, app::CompositeFormat::Format("{0}/{1}", {std::string_view(now), std::string_view(max)}));
    // The counts are turned into doubles so the division keeps its fraction: 1500 of 6000 sets the
    // bar to 0.25.
    if (mSlider) {
        const double n = static_cast<double>(store.ShowTroopSoldierNow);
        const double m = static_cast<double>(store.ShowTroopSoldierMax);
        // A capacity of 0 gives an empty bar, full when soldiers are present.
        mSlider->SetValue(m > 0.0 ? static_cast<float>(n / m) : (n > 0.0 ? 1.0f : 0.0f));
    }
    SetText(mSliderTitle, Local("ui_troop_info_01"));
    // One entry per kind, index 0 for kind 1. Level starts at 1, so a kind with no soldiers falls
    // back to its level 1 row for the picture below.
    std::array<std::int64_t, kKinds> count{};
    std::array<std::int32_t, kKinds> level{1, 1, 1, 1};
    std::array<bool, kKinds> upgrade{};
    auto root = transform();
    // DicTroopSoldier is read for the main troop alone. Any other troop skips the summing, so
    // count stays 0 for all kinds.
    const bool main = store.ShowTroopID == store.MainTroopID;
    const auto soldiers = app::TableRows::TryGet<ExcelToProtobuf::Table_Soldier>();
    if (!main) {
        // The power figures are hidden, not cleared; they are written afresh when the main troop
        // is shown again.
        ShowByScale(UIFind::Node(root, "AttackTextRoot"), false);
        ShowByScale(UIFind::Node(root, "Info"), false);
    } else {
        for (const auto& [cfgId, s] : store.DicTroopSoldier) {
            // A null record or an unloaded table gives a null row, so the check below also covers
            // those, and s can be used freely after it.
            const auto* row = s && soldiers ? soldiers.Find(s->soldiercfgid()) : nullptr;
            // The type becomes an array index, so it is checked against 1 to kKinds first; a type
            // of 0 or 5 would index outside the arrays.
            if (!row || row->type() < 1 || row->type() > kKinds) {
                engine::Debug::LogWarning("soldier without a row of a known kind skipped: " + std::to_string(cfgId));
                continue;
            }
            const auto k = static_cast<std::size_t>(row->type() - 1);
            // Several records can share a kind. Type 2 soldiers with 100 at level 3 and 40 at
            // level 5 give count[1] = 140 and level[1] = 5, and one upgradable record is enough to
            // mark the kind.
            count[k] += s->count();
            if (row->level() >= level[k]) level[k] = row->level();
            if (s->upgradecount() >= 1) upgrade[k] = true;
        }
        ShowByScale(UIFind::Node(root, "AttackTextRoot"), true);
        SetText(mAttackText, TextForm::Format(store.troopTotalPower));
        ShowByScale(UIFind::Node(root, "Info"), true);
        // Titles and numbers are matched by position: heroes first, then kinds 1 to 4. Swapping
        // entries in one list alone would put a figure under the wrong title.
        ShowTroopPowers({mHeroPowerTitle, mInfantryTitle, mCavalryTitle, mArcherTitle, mMageTitle},
                        {mHeroPowerNum, mInfantryNum, mCavalryNum, mArcherNum, mMageNum});
    }
    auto& tables = app::TableManager::Instance();
    const auto types = app::TableRows::TryGet<ExcelToProtobuf::Table_Soldier_type>();
    for (int k = 0; k < kKinds; ++k) {
        const auto uk = static_cast<std::size_t>(k);
        const auto& card = kindCards[uk];
        if (!card) continue;
        // The store's answer comes first. If it has none, the table is searched for the row of
        // this kind at the level found above: for k = 1 and level 5, the row with type 2 and level
        // 5. If that fails too, the sprite name is empty.
        const ExcelToProtobuf::Soldier* best = store.GetMaxLevelSoldier(k + 1);
        if (!best && soldiers) best = soldiers.FindFirst([k, &level, uk](const ExcelToProtobuf::Soldier& r) {
            return r.type() == k + 1 && r.level() == level[uk];
        });
        auto ct = card->transform();
        auto picture = UIFind::Get<engine::Image>(ct, "Img");
        if (picture) picture->SetSprite(best ? best->card() : std::string());
        auto details = UIFind::Node(ct, "Details");
        // An empty kind keeps its picture but is tinted black at 0.85 opacity. Its name text isn't
        // updated, which doesn't show because that text lies under the hidden Details node.
        if (count[uk] < 1) {
            if (picture) picture->SetColor(engine::Color(0, 0, 0, 0.85f));
            ShowByScale(details, false);
            continue;
        }
        // Restores the full colour, since an earlier draw may have darkened this same picture when
        // the kind was empty.
        if (picture) picture->SetColor(engine::Color(1, 1, 1, 1));
        ShowByScale(details, true);
        const auto* type = types ? types.Find(k + 1) : nullptr;
        const std::string kindName = tables.GetLocalName(type ? type->name() : std::string());
        const std::string n = TextForm::Format(count[uk]);
        SetText(kindNames[uk], app::CompositeFormat::Format(tables.GetLocalName("ui_troop_soldier_txt_02"),
                                                           {std::string_view(kindName), std::string_view(n)}));
        // The upgrade mark is a child of the name text, so it is reached through that text and
        // vanishes along with Details.
        if (kindNames[uk]) ShowByScale(UIFind::Node(kindNames[uk]->transform(), "UpImg"), upgrade[uk]);
    }
}

// The screen arrives later through the callback, which captures just the kind and so doesn't
// depend on this page still existing. A null object or one without a UIComponent is ignored. The
// kind is boxed as an int32 for the screen's OnShow.
void SoldierTroopPage::OpenDetail(std::int32_t kind) {
    app::UIManager::Instance().ShowUIAsync(kDetailScreen, [kind](const std::shared_ptr<engine::GameObject>& go) {
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(core::BoxedValue::From<std::int32_t>(kind));
    });
}

// Also run by OnDestroy, possibly with no show or start before it, hence the null checks. Calling
// it twice does no harm, as the second call finds no listeners to remove.
void SoldierTroopPage::OnHide() {
    for (const auto& b : kindCards) {
        if (b) b->onClick.RemoveAllListeners();
    }
    for (const auto& b : {mUpBtn, mHeroDetailDetailBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
}

}  // namespace features::troops

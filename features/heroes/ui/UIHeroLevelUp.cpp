/*
 * Shows what a hero gained, as rows of before and after values taken from two snapshots. OnShow
 * checks the snapshots, fills the hero's card from the store and hands over to ShowValues, which
 * writes the numbers, hides the rows that did not change and plays the opening tweens. Level,
 * skill and the four properties come from the snapshots, soldier counts from the level table, and
 * power from the store's current hero, with the earlier power worked back from table differences.
 */
#include "features/heroes/ui/UIHeroLevelUp.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_level.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "ui/UIFind.h"
#include "platform/runtime/Saturating.h"

namespace features::heroes::ui {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using ::ui::UIFind;

struct RowSpec {
    const char* path;
    const char* titleKey;
};
// Entry i describes rows[i], while ShowValues addresses the same rows through the Row names, so
// the order here must match that enum.
constexpr RowSpec kRows[UIHeroLevelUp::kRowCount] = {
    {"Root/Info/Level", "ui_upgrade_hero_txt_02"},        {"Root/Info/HeroPower", "ui_upgrade_hero_txt_08"},
    {"Root/Info/SoldierNum", "ui_upgrade_hero_txt_03"},   {"Root/Info/Attack", "ui_upgrade_hero_txt_04"},
    {"Root/Info/Horsemanship", "ui_upgrade_hero_txt_05"}, {"Root/Info/Archery", "ui_upgrade_hero_txt_06"},
    {"Root/Info/Wisdom", "ui_upgrade_hero_txt_07"},
};
// The id at place p fills row kAttack + p, so these must stay in the order of the last four rows.
constexpr std::int32_t kPropIds[4] = {2003, 2004, 2005, 2006};

// A property missing from a snapshot counts as 0, so one that first appears in the later snapshot
// shows as a rise from 0.
float Prop(const UIHeroInfo& info, std::int32_t id) {
    auto found = info.Four.find(id);
    return found == info.Four.end() ? 0.0f : found->second;
}


// Null when the table is not available or has no such level; callers then count the row's values
// as 0.
const ExcelToProtobuf::Hero_level* LevelOf(std::int32_t level) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero_level>();
    return table ? table.Find(level) : nullptr;
}
const ExcelToProtobuf::Hero_skill* SkillOf(std::int32_t id) {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    return table ? table.Find(id) : nullptr;
}

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

std::shared_ptr<engine::Transform> Node(const std::shared_ptr<engine::Transform>& root, const char* path) {
    return UIFind::Node(root, path);
}

}  // namespace

void UIHeroLevelUp::OnStart() {
    auto root = transform();
    for (int i = 0; i < kRowCount; ++i) {
        auto& r = rows[static_cast<std::size_t>(i)];
        auto node = Node(root, kRows[i].path);
        r.row = UIFind::Object(node);
        // A missing row keeps null labels, which SetText skips later.
        if (!node) continue;
        // The title is the row's text label; the before and after labels sit under TextRoot.
        if (auto go = node->gameObject()) {
            for (int c = 0; c < node->childCount(); ++c) {
                auto child = node->GetChild(c);
                // TextRoot carries a text of its own, the before label, and would otherwise be
                // taken for the title.
                if (child->gameObject()->GetName() == "TextRoot") continue;
                if (auto t = child->gameObject()->GetComponent<engine::Text>()) {
                    r.title = t;
                    break;
                }
            }
        }
        auto textRoot = UIFind::Node(node, "TextRoot");
        r.before = textRoot ? textRoot->gameObject()->GetComponent<engine::Text>() : nullptr;
        auto arrow = UIFind::Node(node, "TextRoot/Arrow");
        r.after = arrow ? arrow->gameObject()->GetComponent<engine::Text>() : nullptr;
    }
    mGrid2 = UIFind::Object(Node(root, "Root/Image/mGrid2"));
    mGrid1 = UIFind::Object(Node(root, "Root/Image/mGrid1"));
    mName = UIFind::Get<engine::Text>(root, "Root/Image/mRecruitHeroItem/mName");
    mHeroLevelText = UIFind::Get<engine::Text>(root, "Root/Image/mRecruitHeroItem/HeroCardItem/mHeroLevelText");
    mHeroCardImg = UIFind::Get<engine::Image>(root, "Root/Image/mRecruitHeroItem/HeroCardItem/mHeroCardImg");
    mQualityBG = UIFind::Get<engine::Image>(root, "Root/Image/mRecruitHeroItem/HeroCardItem/mQualityBG");
    mRecruitHeroItem = UIFind::Object(Node(root, "Root/Image/mRecruitHeroItem"));
    mLongLine = UIFind::Object(Node(root, "Root/Image/mLongLine"));
    mShortLine = UIFind::Object(Node(root, "Root/Image/mShortLine"));
    mTitle = UIFind::Get<engine::Text>(root, "Root/mTitle");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/BG/mCloseBtn");
    for (const char* line : {"Root/Image/mLongLine/Line1", "Root/Image/mLongLine/Line2", "Root/Info/Line3"}) {
        // Flattened to no width, so that the ScaleX tweens in ShowValues can draw the lines out.
        if (auto n = Node(root, line)) n->SetLocalScale(Vector3(0, 1, 1));
    }
    if (mTitle) mTitle->transform()->SetLocalScale(Vector3(0, 0, 0));
    if (mRecruitHeroItem) mRecruitHeroItem->transform()->SetLocalScale(Vector3(0, 0, 0));
    // The whole info block stays invisible until ShowValues sets its scale back to 1.
    if (auto info = Node(root, "Root/Info")) info->SetLocalScale(Vector3(0, 0, 0));
}

void UIHeroLevelUp::OnShow(const core::BoxedValue& data) {
    HeroUiParts::Bind(*this, mCloseBtn, &UIHeroLevelUp::OnButtonClick_mCloseBtn);
    HeroInfoBefore.reset();
    HeroInfoAfter.reset();
    if (data.IsObject()) {
        // The data must be a list of exactly two snapshots, the earlier one first.
        if (auto list = std::dynamic_pointer_cast<platform::ArrayList>(data.GetObject()); list && list->Count() == 2) {
            HeroInfoBefore = std::dynamic_pointer_cast<UIHeroInfo>((*list)[0]);
            HeroInfoAfter = std::dynamic_pointer_cast<UIHeroInfo>((*list)[1]);
        }
    }
    if (!HeroInfoBefore || !HeroInfoAfter) {
        // One good snapshot is of no use alone, so both are dropped and the rows are hidden.
        HeroInfoBefore.reset();
        HeroInfoAfter.reset();
        engine::Debug::LogWarning("UIHeroLevelUp shown without two snapshots");
        for (auto& r : rows) HeroUiParts::SetActive(r.row, false);
        return;
    }

    auto& store = TroopInstance::Instance();
    auto& items = features::ItemInstance::Instance();
    auto found = store.DicHeroAll.find(HeroInfoBefore->CfgId);
    // A hero missing from the store leaves the card as it was; the rows are still filled from the
    // snapshots.
    const TroopInstance::HeroPtr hero = found == store.DicHeroAll.end() ? nullptr : found->second;
    if (hero) {
        if (mHeroCardImg) mHeroCardImg->SetSprite(store.GetHeroCard(*hero));
        const auto* row = store.GetHeroData(*hero);
        const std::int32_t quality = row ? row->quality() : 0;
        if (mQualityBG) mQualityBG->SetSprite(features::ItemInstance::GetItemBG(quality, 2));
        items.AddSweepLight(mHeroCardImg, quality, false, true);
        items.AddSweepLight(mQualityBG, quality, true, true);
        SetText(mHeroLevelText, "Lv" + platform::TextForm::Format(hero->level()));
        SetText(mName, store.GetHeroNameByCfgID(hero->cfgid()));
    }
    SetText(mTitle, HeroUiParts::Local("ui_upgrade_hero_txt_01"));
    for (int i = 0; i < kRowCount; ++i) SetText(rows[static_cast<std::size_t>(i)].title, HeroUiParts::Local(kRows[i].titleKey));
    ShowValues();
}

// Needs both snapshots set, since it dereferences them unchecked; OnShow calls it only after its
// own test.
void UIHeroLevelUp::ShowValues() {
    const UIHeroInfo& b = *HeroInfoBefore;
    const UIHeroInfo& a = *HeroInfoAfter;
    auto& store = TroopInstance::Instance();
    auto found = store.DicHeroAll.find(b.CfgId);
    // This is the power after the upgrade. A hero absent from the store counts as 0.
    const std::int64_t power = (found != store.DicHeroAll.end() && found->second) ? found->second->power() : 0;
    using platform::TextForm;

    auto pair = [this](Row r, const std::string& before, const std::string& after) {
        SetText(rows[r].before, before);
        SetText(rows[r].after, after);
    };
    pair(kLevel, TextForm::Format(b.Level), TextForm::Format(a.Level));
    const auto* lb = LevelOf(b.Level);
    const auto* la = LevelOf(a.Level);
    const std::int32_t soldiersBefore = lb ? lb->soldier_num() : 0;
    const std::int32_t soldiersAfter = la ? la->soldier_num() : 0;
    pair(kSoldiers, TextForm::Format(soldiersBefore), TextForm::Format(soldiersAfter));
    // Differences of int32 columns are taken in 64 bits so that extreme rows cannot overflow; no
    // power is below 0, so the earlier one floors there (a hero whose power the server has not sent).
    if (b.Level != a.Level) {
        // The table gives the gain, and the earlier power is worked back from it: level rows of
        // 300 and 380 with a current power of 1000 give 920 before and 1000 after.
        const std::int64_t d = static_cast<std::int64_t>(la ? la->power() : 0) - (lb ? lb->power() : 0);
        pair(kPower, TextForm::Format(std::max<std::int64_t>(0, platform::SatSub<std::int64_t>(power, d))), TextForm::Format(power));
    }
    if (b.HeroSkillCfgId != a.HeroSkillCfgId) {
        const auto* sb = SkillOf(b.HeroSkillCfgId);
        const auto* sa = SkillOf(a.HeroSkillCfgId);
        // The gain of a skill change comes from the two skill rows in the same way; skill rows of
        // 50 and 90 give a gain of 40.
        const std::int64_t d = static_cast<std::int64_t>(sa ? sa->power() : 0) - (sb ? sb->power() : 0);
        pair(kPower, TextForm::Format(std::max<std::int64_t>(0, platform::SatSub<std::int64_t>(power, d))), TextForm::Format(power));
    }
    for (int p = 0; p < 4; ++p) {
        pair(static_cast<Row>(kAttack + p), TextForm::Format(Prop(b, kPropIds[p])), TextForm::Format(Prop(a, kPropIds[p])));
    }

    bool shown[kRowCount];
    shown[kLevel] = b.Level != a.Level;
    // True in just the cases where a power pair was written above, so the row never appears with
    // old text.
    shown[kPower] = b.Level != a.Level || b.HeroSkillCfgId != a.HeroSkillCfgId;
    // Compares the counts, not the levels: a level that brings no more soldiers leaves this row
    // out.
    shown[kSoldiers] = soldiersBefore != soldiersAfter;
    for (int p = 0; p < 4; ++p) shown[kAttack + p] = Prop(b, kPropIds[p]) != Prop(a, kPropIds[p]);

    auto root = transform();
    if (auto info = Node(root, "Root/Info")) info->SetLocalScale(Vector3(1, 1, 1));
    TweenEngine::ScaleX(Node(root, "Root/Image/mLongLine/Line1"), 1.0f, 0.45f);
    TweenEngine::ScaleX(Node(root, "Root/Image/mLongLine/Line2"), 1.0f, 0.45f)->SetDelay(0.25f);
    TweenEngine::ScaleX(Node(root, "Root/Info/Line3"), 0.78f, 0.45f)->SetDelay(0.5f);
    if (mTitle) {
        // Set back to 0 on each show, so the title pops in again when the same screen object is
        // reused.
        mTitle->transform()->SetLocalScale(Vector3(0, 0, 0));
        TweenEngine::Scale(mTitle->transform(), 1.0f, 0.35f)->SetEase(engine::Ease::OutBack);
    }
    if (mRecruitHeroItem) {
        mRecruitHeroItem->transform()->SetLocalScale(Vector3(0, 0, 0));
        TweenEngine::Scale(mRecruitHeroItem->transform(), 1.0f, 0.35f)->SetEase(engine::Ease::OutBack)->SetDelay(0.25f);
    }
    // Counts only the rows that appear, so hidden ones leave no gap in the timing. If rows 0, 1
    // and 3 are shown, they start at 0.5, 0.7 and 0.9 seconds.
    int order = 0;
    for (int i = 0; i < kRowCount; ++i) {
        auto& r = rows[static_cast<std::size_t>(i)];
        HeroUiParts::SetActive(r.row, shown[i]);
        if (!shown[i] || !r.row) continue;
        // The row starts flat, and the tween unfolds it to full height.
        r.row->transform()->SetLocalScale(Vector3(1, 0, 1));
        TweenEngine::ScaleY(r.row->transform(), 1.0f, 0.25f)->SetDelay(0.5f + 0.2f * static_cast<float>(order));
        ++order;
    }
}

void UIHeroLevelUp::OnHide() { HeroUiParts::Clear(mCloseBtn); }

// Closing goes through the UI manager, which is given this screen's name.
void UIHeroLevelUp::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::heroes::ui

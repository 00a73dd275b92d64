// The store's lookups: names, icons, levels, limits, stars, equipment and soldiers. Config rows
// named by a hero, level or soldier go through the tolerant lookup: an absent row reads as the
// empty text, 0, false or no row.

#include <algorithm>
#include <climits>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/HeroLevelRows.h"
#include "tables/combat/Hero_level.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Hero_type.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_type.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "ui/UIFind.h"

namespace features::heroes {
namespace {

using app::TableRows;
using msg::structs::HeroInfo;
using msg::structs::ItemInfo;

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

// Takes a null hero so callers can pass GetHeroData's result straight in; a missing hero row and a
// missing type row both come out as null, which leaves each caller one check to make.
const ExcelToProtobuf::Hero_type* HeroTypeOf(const ExcelToProtobuf::Hero* hero) {
    return hero ? TableRows::Find<ExcelToProtobuf::Table_Hero_type>(hero->soldier()) : nullptr;
}

// The player's level row; null (logged once) when the level has none.
const ExcelToProtobuf::Player_level* PlayerLevelRow() {
    return TableRows::Find<ExcelToProtobuf::Table_Player_level>(app::PlayerInfoInstance::Instance().FamilyLevel);
}

// Returns the id of the first row, in table order, that the predicate accepts; it is the lowest
// such level only while the rows stand in ascending order. With vice_num 0, 1, 1, 2 at levels 1 to
// 4, asking for 2 gives 4 and asking for 3 gives 0. Callers must read 0 as "no level reaches it",
// not as a level.
template <class F>
std::int32_t FirstPlayerLevel(F reaches) {
    const auto levels = TableRows::TryGet<ExcelToProtobuf::Table_Player_level>();
    if (!levels) return 0;
    for (const auto& row : levels.Rows()) {
        if (reaches(row)) return row.id();
    }
    return 0;
}

}  // namespace

// --- hero presentation ---

const ExcelToProtobuf::Hero* TroopInstance::GetHeroData(const HeroInfo& h) const {
    return TableRows::Find<ExcelToProtobuf::Table_Hero>(h.cfgid());
}

std::string TroopInstance::GetHeroIcon(const HeroInfo& h) const {
    const auto* row = GetHeroData(h);
    return row ? row->avatar() : std::string();
}

std::string TroopInstance::GetHeroCard(const HeroInfo& h) const {
    const auto* row = GetHeroData(h);
    return row ? row->card() : std::string();
}

std::string TroopInstance::GetHeroImage(const HeroInfo& h) const {
    const auto* row = GetHeroData(h);
    return row ? row->iamge() : std::string();
}

std::string TroopInstance::GetHeroName(const HeroInfo& h) const {
    const auto* row = GetHeroData(h);
    if (!row) return std::string();
    std::string text = Local(row->name());
    // When the lookup yields text containing "ErrorKey", the raw name from the row is shown
    // instead, so the player sees the key and not the error text.
    return text.find("ErrorKey") != std::string::npos ? row->name() : text;
}

std::string TroopInstance::GetHeroFirstName(const HeroInfo& h) const {
    const auto* row = GetHeroData(h);
    return row ? Local(row->prefix()) : std::string();
}

// Works from a bare config id, for callers without a HeroInfo, and returns the localised text as
// it comes, without GetHeroName's fallback to the raw name.
std::string TroopInstance::GetHeroNameByCfgID(std::int32_t cfgId) const {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Hero>(cfgId);
    return row ? Local(row->name()) : std::string();
}

std::string TroopInstance::GetHeroClassIcon(const HeroInfo& h) const {
    const auto* type = HeroTypeOf(GetHeroData(h));
    return type ? type->icon() : std::string();
}

// Returns the type row's key as stored; unlike GetHeroSoldierName it does not go through Local, so
// a caller that wants display text has to localise it.
std::string TroopInstance::GetHeroClassName(const HeroInfo& h) const {
    const auto* type = HeroTypeOf(GetHeroData(h));
    return type ? type->key() : std::string();
}

std::string TroopInstance::GetHeroSoldierName(const HeroInfo& h) const {
    const auto* type = HeroTypeOf(GetHeroData(h));
    return type ? Local(type->desc()) : std::string();
}

void TroopInstance::SetHeroItemData(const std::shared_ptr<engine::GameObject>& cell, const HeroInfo& h) const {
    if (!engine::Alive(cell)) return;
    const auto root = cell->transform();
    // Each child is looked up and filled on its own, so a cell prefab that lacks one of them still
    // gets the others.
    if (auto image = ui::UIFind::Get<engine::Image>(root, "Mask/mImg")) image->SetSprite(GetHeroIcon(h));
    if (auto level = ui::UIFind::Get<engine::Text>(root, "mCountRoot/mItemCount")) level->SetText(std::to_string(h.level()));
    if (auto name = ui::UIFind::Get<engine::Text>(root, "mItemText1")) name->SetText(GetHeroName(h));
    if (auto prefix = ui::UIFind::Get<engine::Text>(root, "mItemText2")) prefix->SetText(GetHeroFirstName(h));
}

// --- hero level and experience ---

std::int32_t TroopInstance::HeroUpgradeNeedExp(std::int32_t level) const {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Hero_level>(level);
    // A result of 0 means either a level that costs nothing or a level without a row; callers that
    // must tell them apart have to look the row up, as GetHeroLevelByAddExp does.
    return row ? row->exp() : 0;
}

std::int32_t TroopInstance::HeroMaxLevel() const {
    const auto levels = TableRows::TryGet<ExcelToProtobuf::Table_Hero_level>();
    if (!levels) return 0;
    return tables::HeroLevelRows::HighestLevel(levels).value_or(0);
}

std::int32_t TroopInstance::HeroLevelLimit() const {
    const auto* row = PlayerLevelRow();
    return row ? row->hero_level() : 0;
}

// Adds up the experience of the levels from `level` up to, but not including, the target. With
// level 3, target 6 and rows of 100, 200 and 300 for levels 3, 4 and 5, the result is 600. A level
// at or above the target gives 0. Experience the hero already has is not subtracted.
std::int32_t TroopInstance::HeroUpgradeMaxNeedExp(std::int32_t level) const {
    // -1 marks "no target yet". A shown hero-level task supplies its param2; without such a task,
    // or with a negative param2, the player's hero level limit is used. A param2 of 0 counts as a
    // real target and makes the sum 0.
    std::int32_t target = -1;
    if (showTaskId > 0) {
        const auto* task = TableRows::Find<ExcelToProtobuf::Table_Chapter_task>(showTaskId);
        if (task && task->type() == kHeroLevelTaskType) target = task->param2();
    }
    if (target < 0) target = HeroLevelLimit();
    // Levels without a row need nothing, so only the rows in [level, target) add up; the walk
    // stays as long as the table whatever the level a message carries.
    const auto levels = TableRows::TryGet<ExcelToProtobuf::Table_Hero_level>();
    if (!levels) return 0;
    // Summed in 64 bits and clamped on return, so a long run of large rows ends at the int32 limit
    // instead of wrapping to a negative need.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < levels.Count(); ++i) {
        const std::int32_t key = levels.KeyAt(i);
        if (key < level || key >= target) continue;
        if (const auto* row = levels.Find(key)) sum += row->exp();
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Returns how many levels the added experience gains, not the level reached. For a hero at level 5
// with 50 exp, adding 300 gives 350: level 5 takes 100, level 6 takes 200, and the 50 left fall
// short of level 7's 300, so the result is 2.
std::int32_t TroopInstance::GetHeroLevelByAddExp(const HeroInfo& h, std::int32_t addExp) const {
    const std::int64_t top = HeroMaxLevel();
    const std::int64_t level = h.level();
    if (level > top) return 0;
    // Widened before the addition, so large exp and addExp values cannot overflow int32.
    std::int64_t e = static_cast<std::int64_t>(h.exp()) + addExp;
    std::int32_t gained = 0;
    const auto levels = TableRows::TryGet<ExcelToProtobuf::Table_Hero_level>();
    for (;;) {
        // A level without a row ends the walk: a level from a message far below the table would
        // otherwise be walked up one empty level at a time.
        const auto* row = levels ? levels.Find(static_cast<std::int32_t>(level + gained)) : nullptr;
        if (row == nullptr) return gained;
        // A row's exp is the cost of leaving that level, so having exactly that amount is enough
        // to go up.
        const std::int64_t need = row->exp();
        if (e < need) return gained;
        ++gained;
        e -= need;
        if (level + gained > top) return gained;
    }
}

// Finds the first player level, in table order, whose hero level limit lies above `heroLevel`.
// With limits 10, 20 and 30 at player levels 1, 2 and 3, a hero at 20 needs a limit of 21 or more
// and gets 3. The + 1 is done in 64 bits so that the largest int32 does not overflow.
std::int32_t TroopInstance::HeroLevelUnlockNeed(std::int32_t heroLevel) const {
    const auto levels = TableRows::TryGet<ExcelToProtobuf::Table_Player_level>();
    if (!levels) return 0;
    for (std::size_t i = 0; i < levels.Count(); ++i) {
        const auto* row = levels.Find(levels.KeyAt(i));
        if (row && row->hero_level() >= static_cast<std::int64_t>(heroLevel) + 1) return levels.KeyAt(i);
    }
    return 0;
}

std::vector<std::shared_ptr<ItemInfo>> TroopInstance::HeroUpgradeNeedItem(const HeroInfo&) const { return {}; }

// --- unlocks and limits ---

std::int32_t TroopInstance::GetUnlockTroopCount() const {
    const auto* row = PlayerLevelRow();
    return row ? row->troop_num() : 0;
}

std::int32_t TroopInstance::GetUnlockSubHeroCount() const {
    const auto* row = PlayerLevelRow();
    return row ? row->vice_num() : 0;
}

std::int32_t TroopInstance::GetViceHeroNeed(std::int32_t index) const {
    return FirstPlayerLevel([index](const ExcelToProtobuf::Player_level& row) { return row.vice_num() >= index; });
}

std::int32_t TroopInstance::GetViceTroopNeed(std::int32_t index) const {
    return FirstPlayerLevel([index](const ExcelToProtobuf::Player_level& row) { return row.troop_num() >= index; });
}

bool TroopInstance::CheckViceHeroUnlock(std::int32_t index) const {
    // A place no player level opens stays locked (its need reads 0).
    const std::int32_t need = GetViceHeroNeed(index);
    return need > 0 && app::PlayerInfoInstance::Instance().FamilyLevel >= need;
}

std::int32_t TroopInstance::HeroEquipLevelLimit() const {
    const auto* row = PlayerLevelRow();
    return row ? row->equip_level() : 0;
}

std::int32_t TroopInstance::SoldierLevelLimit() const {
    const auto* row = PlayerLevelRow();
    return row ? row->soldier_level() : 0;
}

// --- stars ---

std::int32_t TroopInstance::GetHeroStarMax(const HeroInfo& h) const {
    const auto skills = TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    if (!skills) return 0;
    std::int32_t top = 0;
    bool any = false;
    for (const auto& row : skills.Rows()) {
        if (row.hero() != h.cfgid()) continue;
        // The first matching row seeds the maximum, so the result is a star that one of the hero's
        // rows really has; a hero without rows gets 0.
        top = any ? std::max(top, row.star()) : row.star();
        any = true;
    }
    return any ? top : 0;
}

std::int32_t TroopInstance::GetHeroStarStage(const HeroInfo& h, std::int32_t star) const {
    // 0 stands for the hero's current star, so a caller cannot ask for star 0 of a hero that is
    // already above it.
    if (star == 0) star = h.starlevel();
    const auto skills = TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    std::int32_t count = 0;
    if (skills) {
        for (const auto& row : skills.Rows()) {
            if (row.hero() == h.cfgid() && row.star() == star) ++count;
        }
    }
    // The last stage is derived by counting: stages are numbered from 0 with one row each, so five
    // rows mean last stage 4. A gap or a duplicate row in the table would shift the result. No
    // rows, or no table, gives -1, which is below every real stage.
    return count - 1;
}

// True at the last stage of the highest star. A hero without skill rows also counts as maxed: the
// top reads 0, the last stage reads -1, and any star and stage from 0 up pass both tests.
bool TroopInstance::IsHeroStarMax(const HeroInfo& h) const {
    const std::int32_t top = GetHeroStarMax(h);
    return h.starlevel() >= top && h.starstage() >= GetHeroStarStage(h, top);
}

std::vector<std::shared_ptr<ItemInfo>> TroopInstance::GetHeroStarNextNeed(const HeroInfo& h) const {
    const std::int32_t s = h.starlevel();
    const std::int64_t t = h.starstage();
    // The next step is the next stage of the same star, or stage 0 of the next star once the last
    // stage is reached. If star 2 has stages 0 to 4, a hero at stage 3 looks for star 2 stage 4,
    // and one at stage 4 looks for star 3 stage 0. The 64-bit types keep the + 1 from overflowing
    // on values taken from a message.
    std::int64_t star = s;
    std::int64_t stage = t + 1;
    if (GetHeroStarStage(h, s) < t + 1) {
        star = static_cast<std::int64_t>(s) + 1;
        stage = 0;
    }
    const auto* hero = GetHeroData(h);
    const auto skills = TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    if (!hero || !skills) return {};
    for (const auto& row : skills.Rows()) {
        if (row.hero() == h.cfgid() && row.star() == star && row.stage() == stage) {
            // The item is built here for the caller and carries only a config id, from the hero's
            // row, and a count, from the step's row; it is no bag item, so its other fields stay
            // at their defaults.
            auto item = std::make_shared<ItemInfo>();
            item->set_cfgid(hero->star_cost());
            item->set_count(row.cost());
            return {item};
        }
    }
    return {};
}

bool TroopInstance::IsHeroCanStarUp(const HeroInfo& h) const {
    if (IsHeroStarMax(h)) return false;
    const auto need = GetHeroStarNextNeed(h);
    // Without a next step there is nothing to pay for: no star-up.
    if (need.empty()) return false;
    for (const auto& item : need) {
        // With no itemCount hook installed nothing counts as held, so any step with a positive
        // cost is refused.
        const std::int64_t held = hooks_.itemCount ? hooks_.itemCount(item->cfgid()) : 0;
        if (held < item->count()) return false;
    }
    return true;
}

// --- troops ---

std::int32_t TroopInstance::GetTroopByHero(const HeroInfo& h) const {
    // Tested before MainTroopID, which is itself 0 until it is filled; otherwise an idle hero
    // would be reported in the main troop.
    if (h.troopid() == 0) return 0;
    if (h.troopid() == MainTroopID) return 1;
    auto found = std::find(ListSubTroopID.begin(), ListSubTroopID.end(), h.troopid());
    if (found == ListSubTroopID.end()) return 0;
    // Gives the same numbering SetShowTroopIndex takes: 1 for the main troop, then the extra
    // troops from 2, so the second entry of ListSubTroopID gives 3. A troop in neither place gives
    // 0, the same as an idle hero.
    return 2 + static_cast<std::int32_t>(found - ListSubTroopID.begin());
}

// --- equipment ---

const ItemInfo* TroopInstance::EquipAt(const HeroInfo& h, std::int32_t slot) {
    for (const ItemInfo& item : h.equips()) {
        // The pointer refers into the hero's own record, so it must not be used after that record
        // is released.
        if (item.equipinfo().position() == slot) return &item;
    }
    return nullptr;
}

// Searches the held heroes in DicHeroAll's order. The result is owned by the map's shared record;
// a handler or screen that replaces that hero may free it, so use it at once or hold the HeroPtr
// instead.
const HeroInfo* TroopInstance::WearerOf(std::int64_t itemUid) const {
    for (const auto& [cfgId, hero] : DicHeroAll) {
        if (!hero) continue;
        for (const ItemInfo& item : hero->equips()) {
            if (item.uid() == itemUid) return hero.get();
        }
    }
    return nullptr;
}

bool TroopInstance::IsHeroEquipBetter(const HeroInfo& h, std::int32_t slot) const {
    // Accepts short slot numbers as well: 1 to 6 become 21 to 26, the range from kFirstEquipSlot
    // to kLastEquipSlot. Numbers from 11 up are used as given.
    if (slot < 11) slot += 20;
    const ItemInfo* worn = EquipAt(h, slot);
    // An empty slot counts as power 0, so any usable item with positive power is better than
    // nothing.
    const float current = worn ? static_cast<float>(worn->equipinfo().power()) : 0.0f;
    if (!hooks_.bagItems) return false;
    const std::int32_t levelLimit = HeroEquipLevelLimit();
    bool better = false;
    // In this visitor true means "go on to the next item" and false ends the walk, so each
    // rejected item returns true and the first better one stops the search.
    hooks_.bagItems([&](const ItemInfo& item) {
        if (!item.has_equipinfo()) return true;
        const auto& equip = item.equipinfo();
        // Equal power is not better; without the strict comparison, an item no stronger than the
        // worn one would be reported as an upgrade.
        if (equip.position() != slot || static_cast<float>(equip.power()) <= current) return true;
        // Only items the hero could put on now count: within the player's equipment level limit
        // and not worn by any held hero. WearerOf walks all heroes, so it runs only for items that
        // passed the other tests.
        if (equip.level() > levelLimit || WearerOf(item.uid()) != nullptr) return true;
        better = true;
        return false;
    });
    return better;
}

bool TroopInstance::IsHeroEquipBetterAll(const HeroInfo& h) const {
    for (std::int32_t slot = kFirstEquipSlot; slot <= kLastEquipSlot; ++slot) {
        if (IsHeroEquipBetter(h, slot)) return true;
    }
    return false;
}

// Reads the main hero's equipment only, and takes the slot as a full number; the short numbers
// IsHeroEquipBetter accepts are not converted here.
float TroopInstance::GetHeroEquipPowerByPosition(std::int32_t slot) const {
    if (DicHeroAll.empty() || !MainHero) return 0.0f;
    const ItemInfo* item = EquipAt(*MainHero, slot);
    return item ? static_cast<float>(item->equipinfo().power()) : 0.0f;
}

// --- soldiers ---

std::string TroopInstance::GetIcon(std::int32_t soldierCfgId) const {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Soldier>(soldierCfgId);
    return row ? row->card() : std::string();
}

std::string TroopInstance::GetTypeIcon(std::int32_t soldierCfgId) const {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Soldier>(soldierCfgId);
    if (!row) return std::string();
    const auto* type = TableRows::Find<ExcelToProtobuf::Table_Soldier_type>(row->type());
    return type ? type->icon() : std::string();
}

// Not const because it reorders the list stored in DicTypeInfos: positions a screen took from that
// list before the call may point to other soldiers afterwards.
const ExcelToProtobuf::Soldier* TroopInstance::GetMaxLevelSoldier(std::int32_t soldierType) {
    auto found = DicTypeInfos.find(soldierType);
    if (found == DicTypeInfos.end() || found->second.empty()) return nullptr;
    // The map's iterator exposes its mapped value as const through `second`; value() is the way to
    // a list that can be sorted in place.
    auto& list = found.value();
    const auto rowOf = [](const SoldierPtr& s) {
        return s ? TableRows::Find<ExcelToProtobuf::Table_Soldier>(s->soldiercfgid()) : nullptr;
    };
    // Null entries and soldiers without a config row compare as level 0 and id 0, so they sink
    // below rows with positive levels. If all entries are like that, the front one has no row and
    // the method returns null.
    std::stable_sort(list.begin(), list.end(), [&rowOf](const SoldierPtr& a, const SoldierPtr& b) {
        const auto* ra = rowOf(a);
        const auto* rb = rowOf(b);
        const std::int32_t la = ra ? ra->level() : 0;
        const std::int32_t lb = rb ? rb->level() : 0;
        if (la != lb) return la > lb;
        return (ra ? ra->id() : 0) > (rb ? rb->id() : 0);
    });
    return rowOf(list.front());
}

std::int64_t TroopInstance::GetSoldierPowerByType(std::int32_t soldierType) const {
    std::int64_t sum = 0;
    // DicTroopSoldier is keyed by soldier config id, so each entry adds its row's power once;
    // entries whose row is absent or of another type add nothing.
    for (const auto& [cfgId, soldier] : DicTroopSoldier) {
        const auto* row = TableRows::Find<ExcelToProtobuf::Table_Soldier>(cfgId);
        if (row && row->type() == soldierType) sum += row->power();
    }
    return sum;
}

std::int64_t TroopInstance::GetSoldierPowerAll() const {
    std::int64_t sum = 0;
    // Covers soldier types 1 to 4 only: a row with a type outside that range is left out of the
    // total, so a new type needs this bound raised.
    for (std::int32_t type = 1; type <= 4; ++type) sum += GetSoldierPowerByType(type);
    return sum;
}

}  // namespace features::heroes

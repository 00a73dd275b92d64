/*
 * Turns a map pick-up into display values. The kind is judged first, from the pick-up's own
 * fields, and decides which table rows are read and whether the item info or the rows give
 * description, level and quality. Names and descriptions pass through the local string lookup on
 * the way into the record. Colour is put on the name last, because it depends on the quality that
 * the kind's branch has just settled.
 */
#include "world/screens/MapRandomRewardInstance.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "app/util/StringInstance.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_series.pb.h"
#include "tables/item/Item.pb.h"
#include "world/objects/PickUpItem.h"

namespace world {

namespace {
using features::CommonRewardType;

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }

// The server's 64-bit equipment power as the whole number the description shows.
std::int32_t PowerText(std::int64_t power) {
    // Clamped before the narrowing cast, so a power beyond 32 bits shows as the nearest limit and
    // does not wrap: 3,000,000,000 becomes 2,147,483,647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(power, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

MapRandomRewardInstance& MapRandomRewardInstance::Instance() {
    static MapRandomRewardInstance instance;
    return instance;
}

// The order decides: a non-zero soldier id wins even when item info is present, and the null test
// has to come before the equipment test reads through the pointer. Item and Equip therefore imply
// a non-null itemInfo, which GetShowData relies on when it dereferences it.
CommonRewardType MapRandomRewardInstance::GetMapRandomRewardType(const PickUpItem& item) {
    if (item.soldierCfgID != 0) return CommonRewardType::Soldier;
    if (!item.itemInfo) return CommonRewardType::UnKnown;
    if (item.itemInfo->has_equipinfo()) return CommonRewardType::Equip;
    return CommonRewardType::Item;
}

const features::CommonRewardData& MapRandomRewardInstance::GetShowData(const PickUpItem& item) {
    auto& d = *showData;
    d.Type = GetMapRandomRewardType(item);
    bool named = false;
    switch (d.Type) {
        case CommonRewardType::Soldier:
            if (const auto* s = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(item.soldierCfgID)) {
                d.Icon = s->icon();
                d.Name = Local(s->name()) + app::StringInstance::Instance().NumToRoman(s->level());
                if (const auto* r = app::TableRows::Find<ExcelToProtobuf::Table_Soldier_series>(s->series())) {
                    d.Des = Local(r->desc());
                }
                d.Level = s->level();
                d.Quality = s->color();
                named = true;
            }
            d.Count = 1;
            break;
        case CommonRewardType::Item:
        case CommonRewardType::Equip: {
            const auto& info = *item.itemInfo;
            if (const auto* i = app::TableRows::Find<ExcelToProtobuf::Table_Item>(info.cfgid())) {
                d.Icon = i->icon();
                d.Name = Local(i->name());
                named = true;
                // Equipment takes only its icon and name from the item row; description, level and
                // quality come from its equipment info below.
                if (d.Type == CommonRewardType::Item) {
                    d.Des = Local(i->desc());
                    d.Quality = i->color();
                }
            }
            d.Count = info.count();
            if (d.Type == CommonRewardType::Item) {
                d.Level = 0;
            } else {
                const auto& e = info.equipinfo();
                d.Des = app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_map_reward_txt_power"),
                                                  {std::to_string(PowerText(e.power()))});
                d.Level = e.level();
                d.Quality = e.quality();
                d.Power = static_cast<float>(e.power());
                d.Position = e.position();
            }
            break;
        }
        case CommonRewardType::UnKnown:
            break;
    }
    // Only a name read in this call is coloured. Without a row the record still holds an earlier
    // name that already has its colour, and it would be coloured a second time.
    if (named) d.Name = app::ColorInstance::Instance().NameAddColor(d.Name, d.Quality, true);
    d.Cost = item.NeedEnergy;
    return d;
}

}  // namespace world

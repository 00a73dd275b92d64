/*
 * Supplies raw material for troop-store tests: static builders return plain protobuf messages,
 * which a test can put into a notice or hand straight to a query, and the Add methods write config
 * rows keyed by their id. The level-up screen is created by the UI from its registered class, so a
 * test has no pointer to it and reads what it recorded through static members instead.
 */
#pragma once

// The application fixture with the troop store's config rows, hero and soldier records built in
// the test, and a level-up pop-up that records the data it is shown with.

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "platform/runtime/ArrayList.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_level.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tests/support/AppFixture.h"

namespace heroestest {

// Records the objects of the list it is shown with.
class LevelUpScreen : public app::UIComponent {
public:
    // Static, so these outlive the test that filled them; UseLevelUpScreen clears them before the
    // next use.
    static inline int shows = 0;
    static inline std::vector<platform::ObjectPtr> data;
    void OnStart() override {}
    void OnShow(const core::BoxedValue& value) override {
        ++shows;
        data.clear();
        // The cast gives null when the value isn't an ArrayList; the show is still counted, with
        // data left empty.
        if (auto list = std::dynamic_pointer_cast<platform::ArrayList>(value.ToObject())) {
            for (std::int32_t i = 0; i < list->Count(); ++i) data.push_back((*list)[i]);
        }
    }
    void OnHide() override {}
};

class HeroFixture : public testsupport::AppFixture {
protected:
    static msg::structs::HeroInfo Hero(std::int32_t cfgId, std::int64_t troopId, bool chief = false) {
        msg::structs::HeroInfo h;
        h.set_cfgid(cfgId);
        h.set_troopid(troopId);
        h.set_ischief(chief);
        h.set_level(1);
        return h;
    }
    // Appends and does not replace: two calls for one slot leave the hero with two pieces there.
    static void Equip(msg::structs::HeroInfo& h, std::int64_t uid, std::int32_t slot, std::int64_t power,
                      std::int32_t level = 1) {
        *h.add_equips() = Item(uid, slot, power, level);
    }
    static msg::structs::ItemInfo Item(std::int64_t uid, std::int32_t slot, std::int64_t power, std::int32_t level = 1) {
        msg::structs::ItemInfo item;
        item.set_uid(uid);
        // The config id follows the uid, so uids passed here must fit in 32 bits; Item(12, 21,
        // 800) has cfgid 12.
        item.set_cfgid(static_cast<std::int32_t>(uid));
        item.set_count(1);
        item.mutable_equipinfo()->set_position(slot);
        item.mutable_equipinfo()->set_power(power);
        item.mutable_equipinfo()->set_level(level);
        return item;
    }
    static msg::structs::SoldierInfo Stack(std::int32_t cfgId, std::int32_t upgradeCount) {
        msg::structs::SoldierInfo s;
        s.set_soldiercfgid(cfgId);
        // A count other than 1 makes a power sum that multiplies by the count stand out from one
        // that adds a row per stack.
        s.set_count(10);
        s.set_upgradecount(upgradeCount);
        return s;
    }

    // starCost is the config id of the item that pays for stars, not an amount; the amount is the
    // cost in AddSkill.
    void AddHero(std::int32_t id, std::int32_t quality, const std::string& name = "", std::int32_t starCost = 0) {
        ExcelToProtobuf::Hero row;
        row.set_id(id);
        row.set_quality(quality);
        row.set_name(name);
        row.set_star_cost(starCost);
        AddRow("Table_Hero", tables_test::Entry(id, row));
    }
    void AddSkill(std::int32_t id, std::int32_t hero, std::int32_t star, std::int32_t stage, std::int32_t cost) {
        ExcelToProtobuf::Hero_skill row;
        row.set_id(id);
        row.set_hero(hero);
        row.set_star(star);
        row.set_stage(stage);
        row.set_cost(cost);
        AddRow("Table_Hero_skill", tables_test::Entry(id, row));
    }
    // The level is also the row id; exp is what a hero needs to leave that level.
    void AddHeroLevel(std::int32_t level, std::int32_t exp) {
        ExcelToProtobuf::Hero_level row;
        row.set_id(level);
        row.set_exp(exp);
        AddRow("Table_Hero_level", tables_test::Entry(level, row));
    }
    void AddSoldier(std::int32_t id, std::int32_t type, std::int32_t level, std::int32_t power = 0) {
        ExcelToProtobuf::Soldier row;
        row.set_id(id);
        row.set_type(type);
        row.set_level(level);
        row.set_power(power);
        AddRow("Table_Soldier", tables_test::Entry(id, row));
    }
    void AddPlayerLevel(std::int32_t id, std::int32_t troops, std::int32_t vice, std::int32_t heroLevel,
                        std::int32_t equipLevel) {
        ExcelToProtobuf::Player_level row;
        row.set_id(id);
        row.set_troop_num(troops);
        row.set_vice_num(vice);
        row.set_hero_level(heroLevel);
        row.set_equip_level(equipLevel);
        AddRow("Table_Player_level", tables_test::Entry(id, row));
    }
    // For a hero-level task param2 is the target level.
    void AddChapterTask(std::int32_t id, std::int32_t type, std::int32_t param2) {
        ExcelToProtobuf::Chapter_task row;
        row.set_id(id);
        row.set_type(type);
        row.set_param2(param2);
        AddRow("Table_Chapter_task", tables_test::Entry(id, row));
    }

    // Call it before the action that should raise the pop-up, so that the class, its row and its
    // screen are known when the show is asked for.
    void UseLevelUpScreen() {
        LevelUpScreen::shows = 0;
        LevelUpScreen::data.clear();
        app::UIClassRegistry::Instance().Register<LevelUpScreen>("UIHeroLevelUp");
        SetRows({{"UIHeroLevelUp", 1, false}});
        AddScreen("UIHeroLevelUp");
        UsePack();
    }
    static int LevelUpShows() { return LevelUpScreen::shows; }
    static const std::vector<platform::ObjectPtr>& LevelUpData() { return LevelUpScreen::data; }
};

}  // namespace heroestest

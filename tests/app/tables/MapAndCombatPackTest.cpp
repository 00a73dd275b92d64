/*
 * Loads the built asset pack and checks the map, arena, hero and soldier tables together with the
 * scenery and area block files. Each test takes typed tables from the table manager, compares
 * chosen rows with known values and passes the tables to the row helpers that the game logic uses.
 * Several rows are deliberately irregular, with repeated keys, keys that differ from the Id,
 * absent fields or fields the schema does not know. Loops over whole tables check that ids used in
 * one table exist in another. The expected values mirror the pack's contents, so a change to that
 * data needs a matching change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/tables/ClientDataLoader.h"
#include "app/tables/TableManager.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Ai.pb.h"
#include "tables/combat/ArenaBornRows.h"
#include "tables/combat/ArenaRows.h"
#include "tables/combat/ArenaSoldierRows.h"
#include "tables/combat/Arena_npc.pb.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tables/combat/Arena_target_pos.pb.h"
#include "tables/combat/Assit_type.pb.h"
#include "tables/combat/HeroLevelRows.h"
#include "tables/combat/HeroRows.h"
#include "tables/combat/HeroSkillRows.h"
#include "tables/combat/Hero_tab.pb.h"
#include "tables/combat/Hero_type.pb.h"
#include "tables/combat/PropertyRows.h"
#include "tables/combat/Pub_buff.pb.h"
#include "tables/combat/Skill.pb.h"
#include "tables/combat/SoldierRows.h"
#include "tables/combat/Soldier_series.pb.h"
#include "tables/combat/Soldier_type.pb.h"
#include "tables/data/AreaBlockFile.h"
#include "tables/data/SceneryFile.h"
#include "tables/map/Map_unit_layer.pb.h"
#include "tables/map/Map_unit_type.pb.h"
#include "tables/map/Monster.pb.h"
#include "tables/map/Monster_refresh.pb.h"
#include "tables/map/MonsterRows.h"
#include "tables/map/Navmesh.pb.h"
#include "tables/map/TargetPriorityRows.h"
#include "tables/map/Unit_map_layer.pb.h"
#include "tables/map/Zone.pb.h"
#include "tables/map/Zone_type.pb.h"
#include "tables/system/Const.pb.h"
#include "tests/support/BuiltPackTables.h"

namespace {

using namespace ExcelToProtobuf;

// Protobuf keeps fields that the schema does not name and writes them out again. This looks only
// at the message itself, so a nested record has to be passed in on its own.
bool CarriesUnknownFields(const google::protobuf::Message& message) {
    return message.GetReflection()->GetUnknownFields(message).field_count() > 0;
}

// Takes a list of row pointers and keeps its order, so comparisons with the result also check the
// order.
template <class Rows>
std::vector<int> Ids(const Rows& rows) {
    std::vector<int> ids;
    for (const auto* row : rows) ids.push_back(row->id());
    return ids;
}

// Every table and data file of the map and combat sets, as the client loads them from the pack.
class MapAndCombatPack : public testsupport::BuiltPackTables {
protected:
    // The member shares its name with a namespace. A name before :: is looked up only among
    // namespaces, types and templates, so tables::MonsterRows still means the namespace inside the
    // tests.
    app::TableManager& tables = app::TableManager::Instance();
};

TEST_F(MapAndCombatPack, EveryTableLoadsUnderItsClassName) {
    const char* names[] = {
        "Table_Map_unit_layer", "Table_Map_unit_relation_type", "Table_Map_unit_type", "Table_Unit_map_layer",
        "Table_Unit_map_type", "Table_Unit_relation_type", "Table_Target_priority", "Table_Monster",
        "Table_Monster_refresh", "Table_Zone", "Table_Zone_item", "Table_Zone_type", "Table_Navmesh",
        "Table_Arena", "Table_Arena_born", "Table_Arena_npc", "Table_Ai", "Table_Arena_soldier",
        "Table_Arena_soldier_color", "Table_Arena_soldier_layout", "Table_Arena_skill", "Table_Arena_target_pos",
        "Table_Arena_zone", "Table_Hero", "Table_Hero_level", "Table_Hero_quality", "Table_Hero_sex",
        "Table_Assit_type", "Table_Hero_skill", "Table_Hero_tab", "Table_Hero_type", "Table_Hero_value_type",
        "Table_Property", "Table_Property_scope", "Table_Pub_buff", "Table_Skill", "Table_Soldier",
        "Table_Soldier_series", "Table_Soldier_type"};
    for (const char* name : names) {
        auto data = tables.GetTableData(name);
        // Stops at the first missing table, since the lines below use the pointer; the streamed
        // name tells which one it was.
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(data->Name(), name);
        EXPECT_GT(data->Count(), 0u) << name;
        // A count of zero means that the asset was released once its rows had been read.
        EXPECT_EQ(app::ResourceManager::Instance().FindAssetHandle(name)->RefCount(), 0) << name;
    }
}

TEST_F(MapAndCombatPack, MapTables) {
    std::unordered_map<std::int32_t, std::int32_t> priorities;
    tables::TargetPriorityRows::FillLookup(Get<Table_Target_priority>(), priorities);
    // Key 2 maps to 0 and key 5 is absent, so a priority of zero has to be told apart from having
    // no entry.
    EXPECT_EQ(priorities, (std::unordered_map<std::int32_t, std::int32_t>{{1, 20}, {2, 0}, {3, 10}, {4, 30}, {6, 40}}));
    EXPECT_EQ(Get<Table_Target_priority>().Get(3).id(), 7) << "the monster row is found by its key";

    auto monsters = Get<Table_Monster>();
    // Counts distinct keys: the repeated 1001 takes one place and not two.
    ASSERT_EQ(monsters.Count(), 4u);
    EXPECT_EQ(monsters.KeyAt(0), 1001) << "a repeated key keeps its first place";
    const Monster& wolf = monsters.Get(1001);
    EXPECT_EQ(wolf.asset(), "Monster_Wolf") << "and the later entry's content";
    EXPECT_TRUE(tables::MonsterRows::IsMoving(wolf.type()));
    EXPECT_EQ(std::vector<int>(wolf.equip_level().begin(), wolf.equip_level().end()), (std::vector<int>{1, 2, 3}))
        << "written unpacked";
    EXPECT_EQ(std::vector<int>(wolf.equip_quality().begin(), wolf.equip_quality().end()), (std::vector<int>{2, 3}));
    EXPECT_TRUE(CarriesUnknownFields(wolf));
    EXPECT_EQ(wolf.reward_size(), 2);
    // Type 0 is neither a moving kind nor one that uses the city radius, so a monster without a
    // type falls through both tests.
    const Monster& camp = monsters.Get(1003);
    EXPECT_EQ(camp.type(), 0);
    EXPECT_EQ(camp.level(), 0);
    EXPECT_FALSE(tables::MonsterRows::IsMoving(camp.type()));
    EXPECT_FALSE(tables::MonsterRows::UsesCityTargetRadius(camp.type()));
    EXPECT_TRUE(tables::MonsterRows::UsesCityTargetRadius(monsters.Get(1002).type()));
    EXPECT_EQ(Get<Table_Monster_refresh>().Get(3).level(), 0);

    auto zones = Get<Table_Zone>();
    // KeyAt takes a position counted from zero, while Get takes the key itself.
    EXPECT_EQ(zones.KeyAt(1), 2);
    EXPECT_EQ(zones.Get(2).x(), 1536);
    EXPECT_EQ(zones.Get(1).equip_level_size(), 2);
    EXPECT_EQ(zones.Get(1).soldier_level_size(), 2);
    ASSERT_EQ(zones.Get(3).monster_size(), 2);
    EXPECT_EQ(zones.Get(3).monster(0).lvmin(), 10);
    EXPECT_EQ(zones.Get(1).item_num(1).group(), 2);
    EXPECT_EQ(Get<Table_Zone_type>().Get(3).key(), "");

    auto navmesh = Get<Table_Navmesh>();
    ASSERT_EQ(navmesh.Count(), 3u);
    EXPECT_EQ(navmesh.KeyAt(1), "") << "an entry without key has the empty text";
    EXPECT_TRUE(CarriesUnknownFields(navmesh.Get("")));
    // The name is stored twice, and the missing unknown fields show that the second entry replaced
    // the first instead of being merged with it.
    EXPECT_FALSE(CarriesUnknownFields(navmesh.Get("navmesh_arena"))) << "the later entry wins";

    auto layers = Get<Table_Map_unit_layer>();
    EXPECT_FLOAT_EQ(layers.Get(1).scale(), 1.5f);
    ASSERT_EQ(layers.Get(1).unit_size(), 2);
    EXPECT_EQ(layers.Get(1).unit(1).type(), "monster");
    EXPECT_EQ(layers.Get(2).SerializeAsString(), std::string("\x08\x02", 2)) << "Scale 0 and no units: the Id alone";
    EXPECT_EQ(Get<Table_Map_unit_type>().Get(3).icon(), "");

    const Unit_map_layer& unitLayer = Get<Table_Unit_map_layer>().Get(1);
    ASSERT_EQ(unitLayer.unit_size(), 2);
    // The unknown fields sit in the nested record, so the round trip below also covers data
    // carried one level down.
    EXPECT_TRUE(CarriesUnknownFields(unitLayer.unit(0)));
    Unit_map_layer again;
    // Parsing the written bytes and writing them again must give the same bytes, which fails if
    // carried fields are lost on the way.
    ASSERT_TRUE(again.ParseFromString(unitLayer.SerializeAsString()));
    EXPECT_EQ(again.SerializeAsString(), unitLayer.SerializeAsString()) << "carried bytes go back out unchanged";
}

TEST_F(MapAndCombatPack, ArenaLadder) {
    auto arena = Get<Table_Arena>();
    // Level 1 and stage 2 match more than one row, so the answer depends on stored order; sorting
    // the table could change it.
    const Arena* current = tables::ArenaRows::Current(arena, 1, 2);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id(), 100102) << "stored before the row that repeats its level and stage";
    EXPECT_EQ(current->npc_num(), 0);
    EXPECT_EQ(current->npc_power_size(), 0);
    // There is no arena position at level 0 and stage 0, and the battle lookup answers with the
    // first rung instead of null.
    EXPECT_EQ(tables::ArenaRows::CurrentForBattle(arena, 0, 0)->id(), 100101);
    EXPECT_EQ(tables::ArenaRows::Previous(arena, *current)->id(), 100101);
    EXPECT_EQ(tables::ArenaRows::StarPlaces(arena, *current), 3);
    EXPECT_EQ(Ids(tables::ArenaRows::RewardList(arena)), (std::vector<int>{100101, 100103, 100999}));
    const Arena& seventh = arena.Get(100201);
    // The milestone is looked up from the row before, so a player who has just reached 100201 is
    // still given 100103.
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(arena, tables::ArenaRows::Previous(arena, seventh))->id(), 100103);
    EXPECT_EQ(tables::ArenaRows::PoisonFloor(seventh), -2147483647);
    // The text keys end in two digits, so a value below ten gets a leading zero, as 07 does beside
    // 12.
    EXPECT_EQ(tables::ArenaRows::RankKey(seventh.rank()), "ui_arena_level_txt_07");
    EXPECT_EQ(tables::ArenaRows::GradeKey(seventh.grade()), "ui_arena_stage_txt_12");
    EXPECT_TRUE(tables::ArenaRows::OffersNextLevel(arena.Get(100999)));
    EXPECT_TRUE(arena.Contains(tables::ArenaRows::kGuideRewardId));

    const Arena& first = arena.Get(100101);
    // Protobuf accepts repeated numbers both packed into one block and written one by one, and
    // this row has a field of each form.
    EXPECT_EQ(std::vector<int>(first.soldier_id().begin(), first.soldier_id().end()),
              (std::vector<int>{2011, 2021, 2031}))
        << "written unpacked";
    EXPECT_EQ(tables::ArenaRows::NpcPowerRange(first), std::make_pair(0.8f, 1.2f)) << "written packed";
    EXPECT_EQ(first.soldier_num_size(), 3);
    EXPECT_EQ(first.rankstar_reward(2).id(), 5);

    // What the duel set-up relies on: every soldier the ladder names, and every kind at its levels.
    auto soldiers = Get<Table_Arena_soldier>();
    // Rows with an order below 1 still have their soldier ids checked; they are left out only of
    // the check by kind that follows.
    for (const Arena& row : arena.Rows()) {
        for (int id : row.soldier_id()) EXPECT_TRUE(soldiers.Contains(id)) << row.id() << " names " << id;
        for (int id : row.refresh_soldier()) EXPECT_TRUE(soldiers.Contains(id)) << row.id() << " names " << id;
        if (row.order() < 1) continue;
        for (auto kind : {tables::SoldierKind::Infantry, tables::SoldierKind::Cavalry, tables::SoldierKind::Archers,
                          tables::SoldierKind::Mage}) {
            // The lookup gives null when a kind has no soldier at the row's level, so each of the
            // four kinds must be present at every level the ladder uses.
            EXPECT_NE(tables::ArenaSoldierRows::FirstOf(soldiers, kind, row.soldier_level()), nullptr) << row.id();
        }
    }
    EXPECT_EQ(tables::ArenaSoldierRows::FirstOf(soldiers, tables::SoldierKind::Infantry, 1)->id(), 2011);
    EXPECT_EQ(tables::ArenaSoldierRows::HeroFigure(soldiers)->id(), 2010);
    // Row 2098 is of the hero kind as well, although the hero figure is 2010, so the kind alone
    // does not single out that row.
    EXPECT_EQ(tables::ArenaSoldierRows::KindOf(soldiers.Get(2098).type()), tables::SoldierKind::Hero);
    // A model without a clip map would have nothing to animate it, so every model named in the
    // soldier table is looked up.
    for (const Arena_soldier& row : soldiers.Rows()) {
        EXPECT_NE(app::ResourceManager::Instance().GetAnimationClipMap(row.model()), nullptr) << row.model();
    }

    auto points = tables::ArenaBornRows::StartPoints(Get<Table_Arena_born>());
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], std::make_pair(48, 48));
    EXPECT_EQ(points[4], std::make_pair(80, 80));
    // A duel's troops start inside its first zone, which is centred on the floor's middle.
    auto constants = Get<Table_Const>();
    const auto* firstZone = constants.Find(119);
    // Stops here when the constant is missing, because the loop below reads through the pointer.
    ASSERT_TRUE(firstZone) << "the first zone's radius";
    // The distance is measured from (128, 128). The point (48, 48) is 80 away on both axes, about
    // 113.1 in all, and (80, 80) is about 67.9 away, so the radius has to exceed the largest of
    // these.
    for (const auto& [x, z] : points) {
        EXPECT_LT(std::hypot(x - 128.0, z - 128.0), firstZone->float_value()) << x << ", " << z;
    }

    auto colors = Get<Table_Arena_soldier_color>();
    for (int id = 1; id <= 9; ++id) EXPECT_TRUE(colors.Contains(id)) << id;
    // Position 3 is the fourth row, so the first four colors are stored without a gap.
    EXPECT_EQ(colors.KeyAt(3), 4);
    EXPECT_EQ(colors.Get(4).color(), "#F0F");

    const Arena_npc& npc = Get<Table_Arena_npc>().Get(2);
    EXPECT_EQ(npc.cavalry(), 0);
    EXPECT_EQ(npc.infantry(), 6);
    EXPECT_FLOAT_EQ(Get<Table_Arena_target_pos>().Get(2).offset_x(), 0.0f);

    auto ai = Get<Table_Ai>();
    EXPECT_TRUE(CarriesUnknownFields(ai.Get(2)));
    // Serialized bytes include unknown fields, so this comparison sees differences that the named
    // fields alone may not show.
    EXPECT_NE(ai.Get(2).SerializeAsString(), ai.Get(3).SerializeAsString()) << "carried data tells rows apart";
    // The row has no content at all, not even an Id, and can be reached only through its table
    // key.
    EXPECT_EQ(ai.Get(1).SerializeAsString(), "");
}

TEST_F(MapAndCombatPack, HeroTables) {
    auto heroes = Get<Table_Hero>();
    // Hero 10103 belongs to both groups, so one hero can appear in more than one limited list.
    EXPECT_EQ(Ids(tables::HeroRows::LimitedHeroes(heroes, 101)), (std::vector<int>{10103, 10104}));
    EXPECT_EQ(Ids(tables::HeroRows::LimitedHeroes(heroes, 102)), (std::vector<int>{10103}));
    EXPECT_TRUE(tables::HeroRows::HasOrangeLook(heroes.Get(10105).quality()));
    const Hero& bare = heroes.Get(10106);
    // Joining the texts checks them all at once, since the result is empty only when each part is.
    EXPECT_EQ(bare.name() + bare.prefix() + bare.avatar() + bare.card() + bare.iamge(), "");
    EXPECT_EQ(bare.quality() + bare.country() + bare.star_cost(), 0);
    EXPECT_TRUE(CarriesUnknownFields(heroes.Get(10101))) << "fields 12 to 15 and 17";
    EXPECT_FLOAT_EQ(heroes.Get(10101).value(0).value(), 12.5f);

    auto types = Get<Table_Hero_type>();
    // A hero's soldier value is used as a key into the type table, so a value without a row would
    // leave the hero without a type.
    for (const Hero& hero : heroes.Rows()) EXPECT_TRUE(types.Contains(hero.soldier())) << hero.id();
    EXPECT_EQ(types.Get(3).icon(), "UI_Hero_Type_3") << "found by key whatever its Id";

    EXPECT_EQ(tables::HeroLevelRows::HighestLevel(Get<Table_Hero_level>()), 10);
    // The highest level has no next one to pay for, so its experience is 0.
    EXPECT_EQ(Get<Table_Hero_level>().Get(10).exp(), 0);
    EXPECT_EQ(Get<Table_Assit_type>().Get(5).key(), "");
    EXPECT_TRUE(CarriesUnknownFields(Get<Table_Hero_tab>().Get(2)));

    auto skills = Get<Table_Hero_skill>();
    EXPECT_EQ(tables::HeroSkillRows::HighestStar(skills, 10101), 2);
    EXPECT_EQ(tables::HeroSkillRows::NextCost(skills, 10101, 1, 2), 30);
    EXPECT_TRUE(tables::HeroSkillRows::IsAtTop(skills, 10101, 2, 0));
    // A repeated step affects the two helpers differently: the stage count includes it, while the
    // search stops at the first match, row 6.
    EXPECT_EQ(tables::HeroSkillRows::HighestStage(skills, 10102, 1), 2) << "the copy is counted";
    EXPECT_EQ(tables::HeroSkillRows::Find(skills, 10102, 1, 1)->id(), 6) << "but never found";
    EXPECT_EQ(tables::HeroSkillRows::ShownBonuses(skills.Get(2)).size(), 2u);

    auto properties = Get<Table_Property>();
    // Every bonus of every skill step has to name a known property, or its value could not be
    // formatted or added to the totals.
    for (const Hero_skill& step : skills.Rows()) {
        for (const auto& bonus : step.property()) EXPECT_TRUE(properties.Contains(bonus.id())) << bonus.id();
    }
    // Fractions are shown as percentages for some properties and as plain numbers for others: 0.05
    // becomes 5%, while 12 stays 12.
    EXPECT_EQ(tables::PropertyRows::FormatValue(properties.Get(2004), 0.05f, false), "5%");
    EXPECT_EQ(tables::PropertyRows::FormatValue(properties.Get(2003), 12, false), "12");
    EXPECT_EQ(tables::PropertyRows::FormatValue(properties.Get(2006), 0.125f, false), "12.5%");
    // The last argument drops the decimals: 12.5 becomes 12 here, where rounding halves up would
    // give 13.
    EXPECT_EQ(tables::PropertyRows::FormatValue(properties.Get(2006), 0.125f, true), "12%");
    // The braces start every slot at zero, which matters because the helper adds to what is
    // already there.
    tables::PropertyRows::Totals totals{};
    for (int id : {2007, 2008, 2004}) tables::PropertyRows::AddToTotals(properties.Get(id).sum_type(), 10, totals);
    // Three properties of 10 each end up as 50 over the four slots, so at least one of them counts
    // in more than one slot.
    EXPECT_EQ(totals, (tables::PropertyRows::Totals{10, 20, 10, 10}));

    const Pub_buff& buff = Get<Table_Pub_buff>().Get(1);
    ASSERT_EQ(buff.property1_size(), 3);
    // The empty record keeps its place, so the property after it is at index 2 and not 1.
    EXPECT_EQ(buff.property1(1).id(), 0) << "an empty record is still an element";
    EXPECT_EQ(buff.property1(2).id(), 2005);
    EXPECT_EQ(Get<Table_Pub_buff>().Get(2).property1_size(), 0);
    EXPECT_FLOAT_EQ(Get<Table_Skill>().Get(2).target_range(), 0.0f);
}

TEST_F(MapAndCombatPack, SoldierTables) {
    auto soldiers = Get<Table_Soldier>();
    // The first match in stored order wins, so 305 is returned although 301 has the lower id.
    EXPECT_EQ(tables::SoldierRows::FirstOfClassAtLevelOne(soldiers, 3)->id(), 305) << "stored before 301";
    EXPECT_TRUE(CarriesUnknownFields(soldiers.Get(302))) << "fields 7 and 9";
    const Soldier& bare = soldiers.Get(309);
    EXPECT_EQ(bare.color() + bare.level() + bare.power(), 0);
    EXPECT_EQ(bare.card() + bare.icon(), "");

    auto series = Get<Table_Soldier_series>();
    auto types = Get<Table_Soldier_type>();
    // Each soldier is followed to its series and its type, so a row added without them fails here
    // with its id in the message.
    for (const Soldier& soldier : soldiers.Rows()) {
        EXPECT_TRUE(series.Contains(soldier.series())) << soldier.id();
        EXPECT_TRUE(types.Contains(soldier.type())) << soldier.id();
        // Comparing addresses asks for the very same row, so a second row with an equal Id would
        // fail even if its content were identical.
        EXPECT_EQ(soldiers.Find(soldier.id()), &soldier) << "the key is the Id";
    }
    // Type 4 is in both the superior and the inferior list, so the two lists cannot be treated as
    // exclusive.
    const Soldier_type& cavalry = types.Get(2);
    EXPECT_EQ(std::vector<int>(cavalry.superior().begin(), cavalry.superior().end()), (std::vector<int>{3, 4}))
        << "written unpacked";
    EXPECT_EQ(std::vector<int>(cavalry.inferior().begin(), cavalry.inferior().end()), (std::vector<int>{1, 4}));

    EXPECT_EQ(tables::SoldierRows::RecruitUnlockLevel(Get<Table_Player_level>(), 3), 4);
    // The result is an array with one slot per soldier kind, so the enum has to be cast to index
    // it: 101 appears under infantry and 305 under cavalry.
    auto power = tables::SoldierRows::ArenaPower(soldiers, {{101, 5}, {305, 2}});
    EXPECT_EQ(power[static_cast<int>(tables::SoldierKind::Infantry)], 50);
    EXPECT_EQ(power[static_cast<int>(tables::SoldierKind::Cavalry)], 18);
}

TEST_F(MapAndCombatPack, SceneryAndAreaBlockFiles) {
    // The capture starts before the load, so a limit broken by the shipped scenery would show up
    // as an entry.
    engine::LogCapture capture;
    auto world = app::ClientDataLoader::LoadScenery(app::ClientDataLoader::kWorldScenery);
    EXPECT_TRUE(capture.Entries().empty()) << "the shipped file keeps every limit";
    EXPECT_EQ(app::ResourceManager::Instance().FindAssetHandle("WorldObjs")->RefCount(), 0) << "released after parsing";
    ASSERT_EQ(world->assets_size(), 4);
    // An asset without instances has no entry in the map at all, so readers have to look for the
    // key before using it.
    EXPECT_EQ(world->objs().count(3), 0u) << "an asset without instances";
    EXPECT_FALSE(world->updateing());

    // A pass is opened around a position and selects the colliders near it; the instance queries
    // that follow belong to this pass until it is finished.
    tables::SceneryFile::StartLoadPass(*world, 10, 10);
    EXPECT_EQ(tables::SceneryFile::PassColliderIds(*world), (std::vector<std::int32_t>{0, 4}));
    // The area comes first and the asset second, so this asks for asset 2 in area 0.
    const auto grass = tables::SceneryFile::AreaInstances(*world, 0, 2);
    EXPECT_EQ(grass.size(), 3u);
    const auto near = tables::SceneryFile::AreaInstances(*world, 0, 0);
    ASSERT_EQ(near.size(), 1u);
    // The w part of a unit quaternion is the cosine of half the angle: 0.9238795 is cos 22.5°, a
    // turn of 45°.
    EXPECT_FLOAT_EQ(near[0]->rotatew(), 0.9238795f);
    const auto above = tables::SceneryFile::AreaInstances(*world, tables::SceneryFile::AreaId(0, 1), 0);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_FLOAT_EQ(above[0]->scalex(), 0.8f);
    EXPECT_FLOAT_EQ(above[0]->rotatew(), 1.0f);
    // Closes the first pass before another is opened far away, so the second result contains none
    // of the colliders 0 and 4.
    tables::SceneryFile::FinishLoadPass(*world);

    tables::SceneryFile::StartLoadPass(*world, 1000, 1000);
    EXPECT_EQ(tables::SceneryFile::PassColliderIds(*world), (std::vector<std::int32_t>{1, 2, 3}));
    // The area is worked out from a world position here, where the queries above passed an area
    // number.
    const auto raw = tables::SceneryFile::AreaInstances(*world, tables::SceneryFile::AreaIdAt(1090, 1050), 0);
    ASSERT_EQ(raw.size(), 1u);
    // A zero w is not replaced by 1, nor a zero scale by 1, so code that places such an instance
    // receives the zeros as stored.
    EXPECT_EQ(raw[0]->rotatew(), 0.0f) << "a placement stored without rotateW and scale keeps zeros";
    EXPECT_EQ(raw[0]->scaley(), 0.0f);
    const auto& capsule = world->colliders(3);
    EXPECT_EQ(capsule.type(), 8);
    EXPECT_FLOAT_EQ(capsule.radius(), 1.5f);

    // The arena file goes through the same loader and message type as the world file, with only
    // the name changed.
    auto arena = app::ClientDataLoader::LoadScenery(app::ClientDataLoader::kArenaScenery);
    EXPECT_EQ(arena->colliders_size(), 4);
    EXPECT_EQ(arena->assets(0).templatename(), "Arena_Pillar");

    auto block = app::ClientDataLoader::LoadAreaBlock();
    // The same capture has been running since the first load, so this covers the world, arena and
    // area block files together.
    EXPECT_TRUE(capture.Entries().empty());
    // The regions are those of Table_City; each rectangle's cells run row by row.
    ASSERT_NE(tables::AreaBlockFile::RegionCells(*block, 11), nullptr);
    // The size is the area of the rectangle, 1024 cells here and 32 × 48 = 1536 for region 12.
    EXPECT_EQ(tables::AreaBlockFile::RegionCells(*block, 11)->size(), 32 * 32);
    ASSERT_NE(tables::AreaBlockFile::RegionCells(*block, 12), nullptr);
    EXPECT_EQ(tables::AreaBlockFile::RegionCells(*block, 12)->size(), 32 * 48);
    // A region without cells gives null and not an empty list, which is why the other lookups are
    // asserted before use.
    EXPECT_EQ(tables::AreaBlockFile::RegionCells(*block, 1), nullptr);
    ASSERT_NE(tables::AreaBlockFile::RegionCells(*block, 41), nullptr);
    // With cells stored row by row, the first one is the corner where the rectangle starts, here
    // (192, 184).
    EXPECT_EQ(tables::AreaBlockFile::RegionCells(*block, 41)->Get(0), tables::AreaBlockFile::CellIndex(192, 184));
}

TEST_F(MapAndCombatPack, MissingFilesReadAsEmptyWithOneErrorLine) {
    engine::LogCapture capture;
    auto missing = app::ClientDataLoader::LoadScenery("NoSuchScenery");
    // A failed load still returns a message, so a caller can read its sizes without testing for
    // null first.
    EXPECT_EQ(missing->assets_size(), 0);
    auto wrongKind = app::ClientDataLoader::LoadScenery("HYWenHei_SDF");
    EXPECT_EQ(wrongKind->assets_size(), 0);
    // Two failed loads give exactly two lines, in the order of the calls, so neither failure is
    // reported twice or swallowed.
    ASSERT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].message, "NoSuchScenery is not in the asset pack; it reads as empty.");
    EXPECT_EQ(capture.Entries()[1].type, engine::LogType::Error);
}

}  // namespace

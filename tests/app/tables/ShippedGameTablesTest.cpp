/*
 * Checks the shipped rows against each other and against the readers: an id that one table names
 * must have a row in the table it points to, and a few known rows pin what the readers answer. The
 * tables come from the built pack through the fixture, and the readers look up the same data
 * through their own static calls. Three of the tests capture the log before their first lookup and
 * require it to be empty at the end, so a reader that reports a missing row fails the test even
 * where no expectation names that row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "app/tables/ButtonUnlock.h"
#include "app/tables/ChoiceRules.h"
#include "app/tables/CityRows.h"
#include "app/tables/DialogLines.h"
#include "app/tables/EquipRows.h"
#include "app/tables/ForgeRules.h"
#include "app/tables/ItemRows.h"
#include "app/tables/NpcRows.h"
#include "app/tables/PlantInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TaskRows.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/Table_Keys.h"
#include "tables/city/City.pb.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/city/City_function.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/item/Forge_goods.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Shop.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tables/task/Guide_red_point.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_action.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tables/task/Npc_type.pb.h"
#include "tables/task/Task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "tests/support/BuiltPackTables.h"
#include "tests/support/ShippedTables.h"

namespace {

using namespace ExcelToProtobuf;

// The task, item and city tables of the built pack, loaded through the table loader, and the
// readers' lookups on them.
class ShippedGameTables : public testsupport::BuiltPackTables {};

TEST_F(ShippedGameTables, EveryTableLoadsByItsClassName) {
    for (const char* name : testsupport::kTaskItemCityTables) {
        const auto table = app::TableManager::Instance().GetTableData(name);
        // The checks below dereference the table, so a null one has to end the test here.
        ASSERT_NE(table, nullptr) << name;
        EXPECT_GT(table->Count(), 0u) << name;
        EXPECT_EQ(table->Name(), name);
    }
}

TEST_F(ShippedGameTables, GuideChainsMarkersAndDialogues) {
    auto constants = Get<Table_Const>();
    auto guide = Get<Table_Guide>();
    // The chain from the first step reaches its end through rows that exist, in stored order per stage.
    std::int32_t step = static_cast<std::int32_t>(constants.Get(Table_Keys::Const_Player_init_guide).float_value());
    std::vector<std::int32_t> chain;
    // The size bound ends the walk if the rows form a loop. Such a chain would grow to the table's
    // row count and then fail the comparison below instead of running forever.
    while (step != 0 && chain.size() < guide.Count()) {
        ASSERT_TRUE(guide.Contains(step)) << step;
        chain.push_back(step);
        step = guide.Get(step).next_guide();
    }
    EXPECT_EQ(chain, (std::vector<std::int32_t>{1, 2, 4, 3, 9, 11, 12, 13}));
    // Stage 10 no step leads to: the server's progress past stage 9 makes it current, and its
    // chain stays in its stage, one step of each kind.
    std::vector<std::int32_t> reported;
    // The walk starts at the row after 90, because 90 itself still belongs to stage 9, as checked
    // below. It has the same bound against loops as the walk above.
    for (step = guide.Get(90).next_guide(); step != 0 && reported.size() < guide.Count(); step = guide.Get(step).next_guide()) {
        ASSERT_TRUE(guide.Contains(step)) << step;
        EXPECT_EQ(guide.Get(step).stage(), 10) << step;
        reported.push_back(step);
    }
    EXPECT_EQ(reported, (std::vector<std::int32_t>{91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101}));
    EXPECT_EQ(guide.Get(90).stage(), 9);
    for (const Guide& row : guide.Rows()) {
        // Rows of stage 9 are exempt, since row 90 is one of them and has to lead to 91. An
        // earlier stage pointing at 90 or beyond would skip the part of the guide in between.
        if (row.group() == 1 && row.stage() < 9) {
            EXPECT_LT(row.next_guide(), 90) << row.id() << " leads into the reported stage";
        }
    }
    // Both chains go through the arena checks together, so a step counts whether it is reached
    // from the first step or from row 90.
    chain.insert(chain.end(), reported.begin(), reported.end());
    // The arena steps: a soldier step's entries are soldier rows the duel can lay out, and a start
    // point lies inside the zone the duel opens with (outside it the zone takes the troop).
    auto soldiers = Get<Table_Arena_soldier>();
    const float zone = constants.Get(Table_Keys::Const_Arena_zone_init_range_radius).float_value();
    bool soldierStep = false;
    for (std::int32_t id : chain) {
        const Guide& row = guide.Get(id);
        if (row.enemy_type() == 3) {
            soldierStep = true;
            EXPECT_GT(row.enemy_id_size(), 0) << id;
            for (std::int32_t soldier : row.enemy_id()) EXPECT_TRUE(soldiers.Contains(soldier)) << id << " " << soldier;
        }
        // Steps without exactly three coordinates give no start point and are skipped, which
        // matches how GuidePoints::PointOf reads the same field.
        if (row.player_pos_size() == 3) {
            const float dx = row.player_pos(0) - 128.0f, dy = row.player_pos(1) - 10.0f, dz = row.player_pos(2) - 128.0f;
            // Squared distance is compared with the squared radius, so no root is needed. The
            // comparison is strict: a point exactly on the edge fails.
            EXPECT_LT(dx * dx + dy * dy + dz * dz, zone * zone) << id;
        }
    }
    // Without this the soldier checks above would pass unnoticed if no step in either chain had
    // enemy type 3.
    EXPECT_TRUE(soldierStep) << "no arena step lays out soldiers";

    auto paths = Get<Table_Guide_button_path>();
    for (const Guide& row : guide.Rows()) {
        // Values below 1 mean the step has no button here, so they are not looked up. The ids in
        // show_com have no such exception: each one needs a row.
        if (row.sign_com() >= 1) {
            EXPECT_TRUE(paths.Contains(row.sign_com())) << row.id();
        }
        for (std::int32_t id : row.show_com()) EXPECT_TRUE(paths.Contains(id)) << row.id();
    }
    for (const Guide_red_point& marker : Get<Table_Guide_red_point>().Rows()) {
        EXPECT_TRUE(paths.Contains(marker.button_path())) << marker.id();
    }
    // Every HUD feature button has a rule a player can meet: a task rule names a shipped chapter
    // task, and a player far along the road has them all.
    const auto chapterTasks = Get<Table_Chapter_task>();
    // Both numbers are 100 and each task counts as claimed. A button that asks for an arena order
    // or a player level above 100 therefore stays locked and fails below.
    app::ButtonUnlock::Progress veteran{100, 100, [](std::int32_t) { return true; }};
    for (std::int32_t id : {2002, 2004, 2005, 2008, 2009, 2010, 2011, 2012, 2013}) {
        ASSERT_TRUE(paths.Contains(id)) << id;
        const auto& row = paths.Get(id);
        EXPECT_TRUE(row.unlock_type() >= 1 && row.unlock_type() <= 3) << id;
        // The veteran's callback accepts any id, so the unlock check alone would pass for a task
        // that does not exist. This lookup is what ties the parameter to a real chapter task.
        if (row.unlock_type() == 3) {
            EXPECT_TRUE(chapterTasks.Contains(row.unlock_param())) << id;
        }
        EXPECT_TRUE(app::ButtonUnlock::IsUnlocked(row, veteran)) << id;
        EXPECT_FALSE(row.path().empty()) << id;
    }
    // The button chains the goto locator starts.
    for (std::int32_t id : {2001, 2004, 2005, 2007, 2008, 2009, 4001, 5002, 6001, 6005, 6006, 7001, 7002, 8001, 8002,
                            9001, 11001, 12001, 12002, 13001, 14001, 14002, 14004, 14005, 14006, 14011, 17004}) {
        // Contains comes first so that Get is not called for an id without a row; a missing row
        // and an empty path both fail with the id printed.
        EXPECT_TRUE(paths.Contains(id) && !paths.Get(id).path().empty()) << id;
    }

    ASSERT_NE(app::DialogLines::Find(1001, 2), nullptr);
    EXPECT_EQ(app::DialogLines::Find(1001, 2)->id(), 4) << "the first of two lines of order 2";
    EXPECT_TRUE(app::DialogLines::HasOpening(1));
    EXPECT_TRUE(app::DialogLines::HasOpening(1102));
    auto choices = Get<Table_Choice>();
    EXPECT_EQ(app::ChoiceRules::AskedTaskType(choices.Get(14)), std::nullopt) << "order 3 is never offered";
    EXPECT_EQ(app::ChoiceRules::AfterGoOn(choices.Get(15)).kind, app::ChoiceRules::Next::Kind::Nothing);
    for (const Dialog& line : Get<Table_Dialog>().Rows()) {
        for (std::int32_t id : line.choice()) EXPECT_TRUE(choices.Contains(id)) << line.id();
    }
}

TEST_F(ShippedGameTables, NpcsTasksAndTheirNamedRows) {
    engine::LogCapture log;
    auto dialogs = Get<Table_Dialog>();
    auto items = Get<Table_Item>();
    auto npcTypes = Get<Table_Npc_type>();
    for (const Npc& npc : Get<Table_Npc>().Rows()) EXPECT_TRUE(npcTypes.Contains(npc.type())) << npc.id();
    for (const Npc_action& action : Get<Table_Npc_action>().Rows()) {
        for (std::int32_t line : action.dialog()) EXPECT_TRUE(dialogs.Contains(line)) << action.id();
    }
    // The number picks a line by its remainder over the action's line count, and an action with no
    // lines gives no result.
    EXPECT_EQ(app::NpcRows::ActionLine(Get<Table_Npc_action>().Get(1003), 5), 7);
    EXPECT_EQ(app::NpcRows::ActionLine(Get<Table_Npc_action>().Get(2002), 5), std::nullopt);
    EXPECT_TRUE(app::NpcRows::IsCaptive(-7));
    // The two pointers are compared, not the contents: an id and its negation must reach the same
    // row object.
    EXPECT_EQ(app::NpcRows::Find(-3), app::NpcRows::Find(3));
    // The key is found in two steps, from id -12 to the Npc row 12 and from that row's type to the
    // name in Npc_type.
    EXPECT_EQ(app::NpcRows::MemberTypeNameKey(-12), "npc_type_name_2");

    for (const Npc_task& task : Get<Table_Npc_task>().Rows()) {
        for (const auto& need : task.require()) EXPECT_TRUE(items.Contains(need.id())) << task.id();
        for (const auto& reward : task.reward()) EXPECT_TRUE(items.Contains(reward.id())) << task.id();
    }
    // An npc task may ask for nothing, and the loop above then has no item to check for it.
    EXPECT_EQ(Get<Table_Npc_task>().Get(23).require_size(), 0);

    auto types = Get<Table_Task_type>();
    for (const Task& order : Get<Table_Task>().Rows()) {
        EXPECT_TRUE(types.Contains(order.type())) << order.id();
        for (const auto& reward : order.reward()) EXPECT_TRUE(items.Contains(reward.id())) << order.id();
    }
    EXPECT_EQ(app::TaskRows::RequireDescAt(Get<Table_Task>().Get(3003), 1), std::nullopt);
    auto chapters = Get<Table_Chapter_task>();
    std::vector<std::int32_t> stored;
    for (const Chapter_task& row : chapters.Rows()) {
        stored.push_back(row.id());
        // Rows with order 0 may carry a type that has no Task_type row; their rewards are still
        // checked.
        if (row.order() != 0) {
            EXPECT_TRUE(types.Contains(row.type())) << row.id();
        }
        for (const auto& reward : row.reward()) EXPECT_TRUE(items.Contains(reward.id())) << row.id();
    }
    // This is the stored order and not the id order: 10102 stands before 10101. Sorting the rows
    // on export would change what code that scans them meets first.
    EXPECT_EQ(stored, (std::vector<std::int32_t>{10100, 10102, 10101, 10103, 10200, 10201}));
    EXPECT_EQ(chapters.Get(10201).param1(), 1) << "a rank is reached once";
    // The chain number is the type's assist panel less 6, for panels 6 to 11. A result of 0 thus
    // means panel 6, 1 means panel 7, and other panels give no chain.
    EXPECT_EQ(app::TaskRows::GuideChainOfType(7101), 0);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(8001), 1);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(7001), std::nullopt);
    EXPECT_TRUE(log.Entries().empty()) << "every row the shipped tables name exists";
}

TEST_F(ShippedGameTables, ItemsShopAndForge) {
    engine::LogCapture log;
    auto items = Get<Table_Item>();
    for (std::int32_t id : {Table_Keys::Item_Diamond, Table_Keys::Item_Coin, 1043001}) EXPECT_TRUE(items.Contains(id));
    // The second argument turns a hero id into a name. It can be null here because item 1041001
    // has function 41, whose argument is a plain number, so the callback is not used.
    EXPECT_EQ(app::ItemRows::NameArgument(items.Get(1041001), nullptr), "50");
    EXPECT_EQ(app::ItemRows::WithFunction(41), (std::vector<std::int32_t>{1041001, 1041002}));
    ASSERT_NE(app::ItemRows::OpeningTab(), nullptr);
    EXPECT_EQ(app::ItemRows::OpeningTab()->id(), Table_Keys::Item_type_Plant);
    for (const Shop& goods : Get<Table_Shop>().Rows()) EXPECT_TRUE(items.Contains(goods.item())) << goods.id();

    // Nine slots and six parts at level 100 make 54 previews. Each one needs its slot, position,
    // level, quality and prefix rows, so a gap in any of those tables shows up as an empty result.
    for (std::int32_t slot = 1001; slot <= 1009; ++slot) {
        for (std::int32_t part = 1; part <= 6; ++part) {
            const auto range = app::ForgeRules::Preview(slot, 100, part);
            ASSERT_TRUE(range) << slot << " " << part;
            EXPECT_LE(range->lowPower, range->highPower);
        }
    }
    for (const Forge_goods& goods : Get<Table_Forge_goods>().Rows()) EXPECT_TRUE(items.Contains(goods.id()));
    for (std::int32_t part = 1; part <= 6; ++part) {
        // The step visits the levels that have goods: 1, then 1 + 9 = 10, then every ten up to
        // 100, eleven levels for each part.
        for (std::int32_t level = 1; level <= 100; level += (level == 1 ? 9 : 10)) {
            EXPECT_TRUE(app::ForgeRules::OrderGoods(part, level)) << part << " " << level;
            // A cost of 0 is how the reader says that no goods of this part and level exist, so a
            // positive cost proves the pair of rows.
            EXPECT_GT(app::ForgeRules::Cost(part, level), 0) << part << " " << level;
        }
        EXPECT_FALSE(app::EquipRows::PositionIcon(part).empty());
    }
    EXPECT_EQ(app::ForgeRules::OrderGoods(1, 1), 2021001) << "the first of two head goods of level 1";
    // The cost looks for goods of exactly the given level and does not round 35 down to 30, so a
    // level between the steps costs 0. The empty log below shows that this is not reported as a
    // missing row.
    EXPECT_EQ(app::ForgeRules::Cost(1, 35), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ShippedGameTables, CitiesTheirTypesServicesAndPlants) {
    engine::LogCapture log;
    auto cities = Get<Table_City>();
    auto types = Get<Table_City_type>();
    auto functions = Get<Table_City_function>();
    auto items = Get<Table_Item>();
    for (std::int32_t type = 1; type <= 5; ++type) EXPECT_TRUE(types.Contains(type)) << type;
    // These are the six services for which ServiceButtons lays out buttons.
    for (std::int32_t id : {4, 6, 7, 8, 10, 11}) EXPECT_TRUE(functions.Contains(id)) << id;
    for (std::size_t i = 0; i < cities.Count(); ++i) {
        const City& city = cities.RowAt(i);
        // The key in the table's index and the id inside the row are stored separately, so a row
        // filed under another city's id would be caught here.
        EXPECT_EQ(cities.KeyAt(i), city.id());
        EXPECT_TRUE(types.Contains(city.type())) << city.id();
        if (city.type() >= 2) {
            EXPECT_LT(city.region(), 96) << city.id();
        }
        for (std::int32_t item : city.spec_show()) EXPECT_TRUE(items.Contains(item)) << city.id();
    }
    for (const Kingdom& kingdom : Get<Table_Kingdom>().Rows()) {
        // Only kingdoms marked as joined need a capital. The others are skipped, because asking
        // for theirs could log a line and fail the final check.
        if (kingdom.join()) {
            EXPECT_NE(app::CityRows::CapitalOf(kingdom.id()), nullptr) << kingdom.id();
        }
    }
    EXPECT_EQ(app::CityRows::CapitalOf(101)->id(), 1001) << "1009 stands later";
    // The first stored city that lists the item wins. An item that no city lists gives null
    // without a log line, as the next check and the empty log together require.
    EXPECT_EQ(app::CityRows::CityOfItem(1001001)->id(), 1002);
    EXPECT_EQ(app::CityRows::CityOfItem(1043001), nullptr);
    // The buttons come in the fixed order 4, 6, 8, 10, 7, 11, so index 3 is service 10, which
    // stays hidden.
    EXPECT_FALSE(app::CityRows::ServiceButtons(cities.Get(1004))[3].shown);

    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 3), "plant_wheat_3");
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace

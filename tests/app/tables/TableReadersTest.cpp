/*
 * Drives the table readers with small tables written row by row, to pin which row wins when
 * several match, what a missing row gives, and where numbers are truncated or held in range. A
 * case stores rows with Add, which appends them to the in-memory source and drops the cached
 * table, and the readers then load that table through the shared TableManager. Writes and lookups
 * can therefore be mixed within a test. The manager and the record of missing rows are shared
 * state, so each test runs between two registry resets. ForgeTest builds on the same fixture with
 * a standing set of forge rows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/ButtonUnlock.h"
#include "app/tables/ChoiceRules.h"
#include "app/tables/CityRows.h"
#include "app/tables/DialogLines.h"
#include "app/tables/EquipRows.h"
#include "app/tables/ForgeRules.h"
#include "app/tables/GuidePoints.h"
#include "app/tables/ItemRows.h"
#include "app/tables/NpcRows.h"
#include "app/tables/PlantInstance.h"
#include "app/tables/ShopRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/tables/TaskRows.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/city/City.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/city/Plant.pb.h"
#include "tables/item/Equip_attacher.pb.h"
#include "tables/item/Equip_level.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Equip_prefix.pb.h"
#include "tables/item/Equip_quality.pb.h"
#include "tables/item/Forge_goods.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tables/item/Shop.pb.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Npc_action.pb.h"
#include "tables/task/Npc_type.pb.h"
#include "tables/task/Task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "tests/app/tables/MemoryTableSource.h"
#include "tests/tables/TableBytes.h"

namespace {

using namespace ExcelToProtobuf;

// Readers over tables written in the test, in the order each case stores its rows.
class TableReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        source = std::make_shared<tables_test::MemoryTableSource>();
        app::TableManager::Instance().SetAssetSource(source);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    template <class Row>
    void Add(std::int32_t key, const Row& row) {
        // The asset name follows from the row class, so a City row goes to Table_City without the
        // test naming the table.
        const std::string name = "Table_" + Row::descriptor()->name();
        // Entries are appended, so the order of the Add calls is the stored order that the
        // scanning readers depend on.
        source->assets[name] += tables_test::Entry(key, row);
        // A table parsed earlier would not see the new bytes. Dropping it makes the next lookup
        // parse them all again, so a row pointer taken before this call should not be used after
        // it.
        app::TableManager::Instance().ReleaseTable(name);
    }

    std::shared_ptr<tables_test::MemoryTableSource> source;
};

Dialog Line(int id, int group, int order) {
    Dialog row;
    row.set_id(id);
    row.set_group(group);
    row.set_order(order);
    return row;
}

City CityRow(int id, int type, int kingdom, std::vector<int> specShow = {}, std::vector<int> services = {}) {
    City row;
    row.set_id(id);
    row.set_type(type);
    row.set_kingdom(kingdom);
    for (int item : specShow) row.add_spec_show(item);
    for (int service : services) row.add_building_type(service);
    return row;
}

TEST_F(TableReadersTest, MissingRowsAndTablesAreLoggedOncePerIdAndReadAsNone) {
    Add(1001, CityRow(1001, 5, 101));
    engine::LogCapture log;
    EXPECT_NE(app::CityRows::Find(1001), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // Three rounds over two ids are six misses but only two log lines, because an id is reported
    // the first time only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app::CityRows::Find(77), nullptr);
        EXPECT_EQ(app::CityRows::Find(78), nullptr);
    }
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_TRUE(log.Contains("Table_City has no row 77"));

    // A table whose asset is missing: every lookup reads as none, one line for the table.
    log.Clear();
    // The manager raises an exception for a table without an asset. The readers turn it into null
    // or an empty result, and both ways of asking share the one line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app::TableRows::Find<Table_Task_type>(i), nullptr);
        EXPECT_FALSE(app::TableRows::TryGet<Table_Task_type>());
    }
    EXPECT_EQ(log.Entries().size(), 1u);

    // Once the asset exists it is read.
    Task_type type;
    type.set_id(7101);
    type.set_assist_panel(6);
    // The earlier failures must not be remembered as a final answer: the next lookup has to try
    // the table again.
    Add(7101, type);
    // Assist panel 6 is the first that has a chain, so it gives chain 0.
    EXPECT_EQ(app::TaskRows::GuideChainOfType(7101), 0);
}

// A server naming ids without rows by the hundred thousand: the record keeps a bounded number of
// them per table, the log a few lines per table and interval, and one line per table gives how
// many more were missed.
TEST_F(TableReadersTest, ManyMissingIdsKeepABoundedRecordAndSumUpTheirLines) {
    // Each of the three tables gets one real row, so the misses below are missing rows and not
    // missing tables, which would be reported differently.
    Add(1001, CityRow(1001, 5, 101));
    Kingdom kingdom;
    kingdom.set_id(101);
    Add(101, kingdom);
    Item item;
    item.set_color(2);
    Add(1, item);
    const struct {
        const char* table;
        std::function<bool(int)> find;  // true when the row was found
    } cases[] = {
        {"Table_City", [](int id) { return app::TableRows::Find<Table_City>(id) != nullptr; }},
        {"Table_Kingdom", [](int id) { return app::TableRows::Find<Table_Kingdom>(id) != nullptr; }},
        {"Table_Item", [](int id) { return app::TableRows::Find<Table_Item>(id) != nullptr; }},
    };
    constexpr int kIds = 20000;
    engine::LogCapture log;
    for (const auto& c : cases) {
        // The ids start at 2000, clear of the real rows 1001, 101 and 1, so each lookup is a new
        // miss.
        for (int id = 2000; id < 2000 + kIds; ++id) ASSERT_FALSE(c.find(id)) << c.table;
        // The same ids again add nothing to the record.
        for (int id = 2000; id < 2010; ++id) c.find(id);
    }
    // Each table has its own limit. If they shared one, the first table would use up the record
    // and the total would be a third of this.
    EXPECT_EQ(app::TableRows::RecordedMisses(), std::size(cases) * app::TableRows::kKeysKept);
    ASSERT_EQ(log.Entries().size(), std::size(cases) * static_cast<std::size_t>(engine::Debug::kRepeatLines));
    EXPECT_TRUE(log.Contains("Table_City has no row 2000; it reads as none."));
    // Ids 2000, 2001 and 2002 are a table's first three misses, so this relies on at least three
    // lines being let through for each table.
    EXPECT_TRUE(log.Contains("Table_Item has no row 2002"));
    log.Clear();
    // Moving the clock just past the interval makes the log write its summaries, which is why they
    // speak of one second more than the interval.
    engine::Debug::Tick(engine::Debug::kRepeatSeconds + 1.0);
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.message);
    // Of 20000 misses per table, the lines already written are taken off. The ten ids asked twice
    // are not counted again, since a known miss does not reach the log.
    const std::string more = std::to_string(kIds - engine::Debug::kRepeatLines) + " more lines of this kind in the last 11 s";
    // The summaries are sorted by name, so Item comes before Kingdom although Kingdom was missed
    // first.
    EXPECT_EQ(lines, (std::vector<std::string>{"Table_City.missingRow: " + more, "Table_Item.missingRow: " + more,
                                               "Table_Kingdom.missingRow: " + more}));
    // Rows that exist are still found.
    EXPECT_TRUE(cases[0].find(1001));
    EXPECT_TRUE(cases[1].find(101));
    EXPECT_TRUE(cases[2].find(1));
}

TEST_F(TableReadersTest, DialogueLinesAreFoundByGroupAndOrderInStoredOrder) {
    // Id 9 is stored before id 4, so a reader that preferred the lower id would fail here.
    Add(9, Line(9, 1001, 2));
    Add(4, Line(4, 1001, 2));  // same group and order, stored later: never shown
    Add(5, Line(5, 1001, 1));
    Add(6, Line(6, 1001, 0));
    ASSERT_NE(app::DialogLines::Find(1001, 2), nullptr);
    EXPECT_EQ(app::DialogLines::Find(1001, 2)->id(), 9);
    EXPECT_EQ(app::DialogLines::Find(1001, 1)->id(), 5);
    // A row with order 0 exists in the group, yet order 0 is not a line that can be looked up.
    EXPECT_EQ(app::DialogLines::Find(1001, 0), nullptr);
    EXPECT_EQ(app::DialogLines::Find(1001, 3), nullptr);
    // Group 1001 has a line of order 1 to open with; group 1002 has no lines.
    EXPECT_TRUE(app::DialogLines::HasOpening(1001));
    EXPECT_FALSE(app::DialogLines::HasOpening(1002));
}

TEST_F(TableReadersTest, NpcRowsByNegatedIdsTypesAndActionLines) {
    Npc lord;
    lord.set_id(3);
    lord.set_type(1);
    Npc captive;
    captive.set_id(7);
    captive.set_type(5);
    Add(3, lord);
    Add(7, captive);
    Npc_type lordType;
    lordType.set_id(1);
    lordType.set_name("npc_type_name_1");
    Add(1, lordType);

    ASSERT_NE(app::NpcRows::Find(-3), nullptr);
    EXPECT_EQ(app::NpcRows::Find(-3), app::NpcRows::Find(3));
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow. It has
    // to be refused before that happens.
    EXPECT_EQ(app::NpcRows::KeyOf(std::numeric_limits<std::int64_t>::min()), std::nullopt);
    // Negated, this is 2147483648, one more than a 32-bit key can hold. The next value,
    // 2147483647, just fits.
    EXPECT_EQ(app::NpcRows::KeyOf(-2147483648LL), std::nullopt);
    EXPECT_EQ(app::NpcRows::KeyOf(-2147483647LL), 2147483647);
    EXPECT_EQ(app::NpcRows::Find(std::numeric_limits<std::int64_t>::min()), nullptr);

    EXPECT_TRUE(app::NpcRows::IsCaptive(-7));
    EXPECT_FALSE(app::NpcRows::IsCaptive(-3));
    // An id without an Npc row counts as not captive, the same answer as for row 3, whose type is
    // 1 and not 5.
    EXPECT_FALSE(app::NpcRows::IsCaptive(-99));

    EXPECT_EQ(app::NpcRows::MemberTypeNameKey(-3), "npc_type_name_1");
    // Ids of 0 and above belong to players and get a fixed key, so id 3 does not pick up the name
    // of Npc row 3.
    EXPECT_EQ(app::NpcRows::MemberTypeNameKey(3), "player_type_name_1001");
    EXPECT_EQ(app::NpcRows::MemberTypeNameKey(0), "player_type_name_1001");
    EXPECT_EQ(app::NpcRows::MemberTypeNameKey(-7), std::nullopt) << "type 5 has no Npc_type row here";

    Npc_action action;
    EXPECT_EQ(app::NpcRows::ActionLine(action, 12345), std::nullopt) << "no line, no division by zero";
    action.add_dialog(70);
    EXPECT_EQ(app::NpcRows::ActionLine(action, 0), 70);
    // With a single line each number has remainder 0, and the largest unsigned value must not turn
    // into a negative index on the way.
    EXPECT_EQ(app::NpcRows::ActionLine(action, 4294967295u), 70);
    action.add_dialog(80);
    action.add_dialog(90);
    std::vector<int> seen;
    for (std::uint32_t r = 0; r < 6; ++r) seen.push_back(*app::NpcRows::ActionLine(action, r));
    EXPECT_EQ(seen, (std::vector<int>{70, 80, 90, 70, 80, 90})) << "each line equally likely";
}

TEST_F(TableReadersTest, TaskRequirementTextsAndGuideChains) {
    Task task;
    // Two requirements but one text: the two lists are separate, so an index that is valid for one
    // may lie past the end of the other.
    task.add_require()->set_id(1);
    task.add_require()->set_id(2);
    task.add_require_desc("task_need_1");
    EXPECT_EQ(app::TaskRows::RequireDescAt(task, 0), "task_need_1");
    EXPECT_EQ(app::TaskRows::RequireDescAt(task, 1), std::nullopt) << "fewer texts than requirements";
    EXPECT_EQ(app::TaskRows::RequireDescAt(task, -1), std::nullopt);

    // The panels sit on both sides of each limit. Panels 6 to 11 map to chains 0 to 5, so 5 and 12
    // are the nearest values that must give none.
    for (auto [id, panel] : {std::pair{1, 0}, std::pair{2, 5}, std::pair{3, 6}, std::pair{4, 11}, std::pair{5, 12}}) {
        Task_type type;
        type.set_id(id);
        type.set_assist_panel(panel);
        Add(id, type);
    }
    EXPECT_EQ(app::TaskRows::GuideChainOfType(1), std::nullopt);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(2), std::nullopt);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(3), 0);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(4), 5);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(5), std::nullopt);
    EXPECT_EQ(app::TaskRows::GuideChainOfType(6), std::nullopt) << "no row";

    Guide step;
    // A point needs exactly three coordinates; the steps below go through two, three and four
    // values, and only three give a result.
    for (float v : {1.0f, 2.0f}) step.add_player_pos(v);
    EXPECT_EQ(app::GuidePoints::PointOf(step.player_pos()), std::nullopt);
    step.add_player_pos(3.0f);
    EXPECT_EQ(app::GuidePoints::PointOf(step.player_pos()), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    step.add_player_pos(4.0f);
    EXPECT_EQ(app::GuidePoints::PointOf(step.player_pos()), std::nullopt);
}

TEST_F(TableReadersTest, FeatureButtonUnlockRules) {
    app::ButtonUnlock::Progress progress;
    progress.arenaOrder = 3;
    progress.playerLevel = 5;
    progress.rewardClaimed = [](std::int32_t task) { return task == 10101; };  // 10102 finished, waiting
    struct Case {
        int type;
        int param;
        bool unlocked;
    };
    // Types 1 and 2 unlock once the progress reaches the parameter, so 3 against 3 passes and 4
    // does not. Types 0 and 4 stay locked whatever the parameter: -5 would pass a plain comparison
    // and still must not unlock.
    for (const Case& c : {Case{1, 3, true}, Case{1, 4, false}, Case{2, 5, true}, Case{2, 6, false},
                          Case{3, 10101, true}, Case{3, 10102, false}, Case{0, 0, false}, Case{0, -5, false},
                          Case{4, 0, false}}) {
        Guide_button_path button;
        button.set_unlock_type(c.type);
        button.set_unlock_param(c.param);
        EXPECT_EQ(app::ButtonUnlock::IsUnlocked(button, progress), c.unlocked) << c.type << " " << c.param;
    }
    Guide_button_path byTask;
    byTask.set_unlock_type(3);
    byTask.set_unlock_param(10101);
    // A default Progress has no callback to ask. A button tied to a task then has to read as
    // locked without the callback being called.
    EXPECT_FALSE(app::ButtonUnlock::IsUnlocked(byTask, app::ButtonUnlock::Progress{})) << "no chapter state yet";
}

TEST_F(TableReadersTest, ChoiceKindsFollowUpsAndTraces) {
    Choice goOn;
    // An empty follow-up list ends the conversation, which differs from a list that starts with 0,
    // where nothing happens.
    EXPECT_EQ(app::ChoiceRules::AfterGoOn(goOn).kind, app::ChoiceRules::Next::Kind::EndConversation);
    goOn.add_success_dialog(0);
    // Only the first entry counts: group 2001 behind the 0 is not taken as the next one.
    goOn.add_success_dialog(2001);
    EXPECT_EQ(app::ChoiceRules::AfterGoOn(goOn).kind, app::ChoiceRules::Next::Kind::Nothing);
    goOn.set_success_dialog(0, 1102);
    EXPECT_EQ(app::ChoiceRules::AfterGoOn(goOn).kind, app::ChoiceRules::Next::Kind::Group);
    EXPECT_EQ(app::ChoiceRules::AfterGoOn(goOn).group, 1102);

    Choice ask;
    ask.set_triger_type(6);
    // With trigger type 6 the order selects the task type, 1 or 2, and other orders give none. The
    // same order under trigger type 7, below, asks for no task either.
    for (auto [order, type] : {std::pair{1, std::optional<int>(1)}, std::pair{2, std::optional<int>(2)},
                               std::pair{3, std::optional<int>()}, std::pair{0, std::optional<int>()}}) {
        ask.set_order(order);
        EXPECT_EQ(app::ChoiceRules::AskedTaskType(ask), type) << order;
    }
    ask.set_triger_type(7);
    ask.set_order(1);
    EXPECT_EQ(app::ChoiceRules::AskedTaskType(ask), std::nullopt);

    Choice trace;
    // The roll succeeds up to and including three times the weight: 3 x 2500 = 7500, so 7500
    // passes and 7501 fails.
    trace.set_weight(2500);
    EXPECT_TRUE(app::ChoiceRules::TraceSucceeds(trace, 7500));
    EXPECT_FALSE(app::ChoiceRules::TraceSucceeds(trace, 7501));
    // Three times this weight does not fit in 32 bits. A wrapped product could turn out smaller
    // than the roll and make a certain success fail.
    trace.set_weight(std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(app::ChoiceRules::TraceSucceeds(trace, 9999)) << "3 x Weight does not wrap";
    trace.set_weight(0);
    // The limit is included, so even a weight of 0 succeeds on a roll of 0.
    EXPECT_TRUE(app::ChoiceRules::TraceSucceeds(trace, 0));
    EXPECT_FALSE(app::ChoiceRules::TraceSucceeds(trace, 1));
}

Item ItemRow(int type, int color, int function, float value, float dimond = 0, int price = 0) {
    Item row;
    row.set_type(type);
    row.set_color(color);
    row.set_function(function);
    row.set_func_value1(value);
    row.set_dimond(dimond);
    row.set_price(price);
    return row;
}

TEST_F(TableReadersTest, ItemNamesPricesAndFunctions) {
    // Function 41 shows its value as a number and function 51 as a hero's name. Both cut the
    // fraction off first, so 50.9 reads as 50 and 1101.7 as hero 1101.
    const Item potion = ItemRow(4, 2, 41, 50.9f, 0.5f, 25);
    const Item soul = ItemRow(5, 5, 51, 1101.7f);
    const Item plain = ItemRow(1, 1, 12, 3.0f, 0.0f, 7);
    auto heroName = [](std::int32_t id) { return "Hero" + std::to_string(id); };
    EXPECT_EQ(app::ItemRows::NameArgument(potion, heroName), "50");
    EXPECT_EQ(app::ItemRows::NameArgument(soul, heroName), "Hero1101");
    EXPECT_EQ(app::ItemRows::NameArgument(plain, heroName), std::nullopt);

    EXPECT_EQ(app::ItemRows::DiamondCost(potion, 3), 1) << "0.5 x 3 truncated";
    EXPECT_EQ(app::ItemRows::DiamondCost(plain, 3), std::nullopt) << "only the not-enough tip";
    Item broken = plain;
    // NaN compares false with each number, so a check that only turns away prices of zero or less
    // would let it through to the integer conversion.
    broken.set_dimond(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(app::ItemRows::DiamondCost(broken, 3), std::nullopt);
    // 25 x 0.5 is 12.5, and the half is dropped and not rounded up.
    EXPECT_EQ(app::ItemRows::SellPrice(potion, 0.5f), 12);

    Add(1041002, potion);
    Add(1001001, plain);
    Add(1041001, potion);
    // The ids come back in stored order, 1041002 first, and not sorted by number.
    EXPECT_EQ(app::ItemRows::WithFunction(41), (std::vector<std::int32_t>{1041002, 1041001}));
    EXPECT_TRUE(app::ItemRows::WithFunction(42).empty());
}

TEST_F(TableReadersTest, BagTabsByTabOrderWithTheFirstStoredOpeningTab) {
    struct Case {
        int id;
        bool show;
        int order;
    };
    // Types 2, 10 and 6 all have order 1. Type 10 is hidden, and 2 is stored before 6, so the sort
    // has to keep equal orders as they stand for the opening tab to be 2.
    for (const Case& c : {Case{4, true, 3}, Case{2, true, 1}, Case{10, false, 1}, Case{6, true, 1}, Case{1, true, 2}}) {
        Item_type row;
        row.set_id(c.id);
        row.set_tab_show(c.show);
        row.set_tab_order(c.order);
        Add(c.id, row);
    }
    std::vector<int> ids;
    for (const Item_type* tab : app::ItemRows::Tabs()) ids.push_back(tab->id());
    EXPECT_EQ(ids, (std::vector<int>{2, 6, 1, 4})) << "hidden type 10 has no tab; equal orders keep stored order";
    ASSERT_NE(app::ItemRows::OpeningTab(), nullptr);
    EXPECT_EQ(app::ItemRows::OpeningTab()->id(), 2);
}

Equip_position Position(int part, int itemFunction, float ratio, const std::string& icon) {
    Equip_position row;
    row.set_id(part);
    row.set_item_function(itemFunction);
    row.set_ratio(ratio);
    row.set_icon(icon);
    row.set_name("name_" + icon);
    return row;
}

TEST_F(TableReadersTest, EquipmentPositionsTakeTheShortFormAndTheFirstStoredRow) {
    Add(5, Position(5, 25, 0.9f, "leg"));
    // This row shares item function 25 with the one before it. Being stored later, it must not be
    // the one found.
    Add(6, Position(6, 25, 0.5f, "leg_shadow"));
    Add(1, Position(1, 21, 0.8f, "head"));
    struct Case {
        std::int32_t position;
        const char* icon;
    };
    // Both 5 and 25 reach the leg row, but 15 and 11 reach none, so the last digit alone does not
    // select a position. The smallest integer checks that turning the short form into the long one
    // does not overflow.
    for (const Case& c : {Case{5, "leg"}, Case{25, "leg"}, Case{1, "head"}, Case{15, ""}, Case{11, ""},
                          Case{std::numeric_limits<std::int32_t>::min(), ""}}) {
        EXPECT_EQ(app::EquipRows::PositionIcon(c.position), c.icon) << c.position;
    }
    EXPECT_EQ(app::EquipRows::PositionNameKey(5), "name_leg");

    Equip_attacher attacher;
    attacher.set_id(2003);
    attacher.set_name("equip_attacher_power");
    Add(2003, attacher);
    const auto line = app::EquipRows::Attribute(2003, 12.7f);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->nameKey, "equip_attacher_power");
    EXPECT_EQ(line->value, 12);
    // Truncation goes toward zero: -3.9 becomes -3, where rounding down would give -4.
    EXPECT_EQ(app::EquipRows::Attribute(2003, -3.9f)->value, -3);
    EXPECT_FALSE(app::EquipRows::Attribute(9999, 1.0f));
}

class ForgeTest : public TableReadersTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first, since it resets the shared state and creates the source
        // that Add writes to.
        TableReadersTest::SetUp();
        Add(1, Position(1, 21, 1.5f, "head"));
        Add(2, Position(2, 22, 0.5f, "amulet"));
        Level(1, 200);
        Level(10, 100);
        Quality(1, 1.2f, 1);
        Quality(2, 2.0f, 3);
        Quality(3, 1.0f, 2);
        Prefix(1, 1.0f);
        Prefix(2, 1.5f);
        Prefix(3, 2.1f);
        // Slot 1001 spans qualities 1 to 2 and prefixes 1 to 2, which gives a wide range. Slot
        // 1002 has equal limits, so its low and high ends must agree.
        Slot(1001, 1, 2, 1, 2);
        Slot(1002, 3, 3, 3, 3);
        // Goods: two head rows of level 1 (the first counts), a head row of level 35.
        Goods(2021001, 21, 1, 300);
        Goods(2021002, 21, 1, 999);
        Goods(2021035, 21, 35, 450);
        Goods(2021030, 21, 30, 400);
        Goods(2022010, 22, 10, 500);
    }

    void Level(int id, int power) {
        Equip_level row;
        row.set_id(id);
        row.set_power_ratio(power);
        Add(id, row);
    }
    // The row carries no id of its own here, so it can be found only by the key it is stored
    // under.
    void Quality(int key, float ratio, int attachers) {
        Equip_quality row;
        row.set_ratio(ratio);
        row.set_attacher_num(attachers);
        Add(key, row);
    }
    void Prefix(int id, float ratio) {
        Equip_prefix row;
        row.set_id(id);
        row.set_ratio(ratio);
        Add(id, row);
    }
    void Slot(int id, int qLow, int qHigh, int pLow, int pHigh) {
        Forge_queue row;
        row.set_id(id);
        row.set_quality_limit(qLow);
        row.set_quality_max(qHigh);
        row.set_prefix_limit(pLow);
        row.set_prefix_max(pHigh);
        Add(id, row);
    }
    // Writes two rows under one id, because the position and level come from Forge_goods while the
    // price comes from Item.
    void Goods(int id, int position, int level, int price) {
        Forge_goods row;
        row.set_id(id);
        row.set_position(position);
        row.set_level(level);
        Add(id, row);
        Item item;
        item.set_price(price);
        Add(id, item);
    }
};

TEST_F(ForgeTest, LevelKeysCostsAndOrderGoods) {
    // Levels below 10 use key 1, and the others round down to a multiple of ten: 19 gives 10, and
    // 35 gives 30. Zero and negative levels fall in the first group.
    for (auto [chosen, key] : {std::pair{7, 1}, std::pair{0, 1}, std::pair{10, 10}, std::pair{19, 10},
                               std::pair{35, 30}, std::pair{100, 100}, std::pair{-5, 1}}) {
        EXPECT_EQ(app::ForgeRules::LevelKey(chosen), key) << chosen;
    }
    // The cost takes the chosen level as it is; the order takes its level key.
    EXPECT_EQ(app::ForgeRules::Cost(1, 1), 300) << "the first of two equal rows";
    // The row of level 35 is used, at 450, and not the one of level 30 at 400. Level 36 has no row
    // of its own and costs 0.
    EXPECT_EQ(app::ForgeRules::Cost(1, 35), 450);
    EXPECT_EQ(app::ForgeRules::Cost(1, 36), 0);
    EXPECT_EQ(app::ForgeRules::Cost(3, 1), 0) << "no goods of the part";
    // The largest part number must give no goods, without overflowing on the way to the item
    // position.
    EXPECT_EQ(app::ForgeRules::Cost(std::numeric_limits<std::int32_t>::max(), 1), 0);
    // Level 7 has key 1, and of the two level 1 rows the first stored is ordered.
    EXPECT_EQ(app::ForgeRules::OrderGoods(1, 7), 2021001);
    // Goods 2021035 has exactly this level but is passed over, since the order looks for key 30.
    EXPECT_EQ(app::ForgeRules::OrderGoods(1, 35), 2021030);
    EXPECT_EQ(app::ForgeRules::OrderGoods(2, 10), 2022010);
    EXPECT_EQ(app::ForgeRules::OrderGoods(2, 20), std::nullopt) << "the slot is left out of the order";
    EXPECT_EQ(app::ForgeRules::OrderGoods(9, 10), std::nullopt) << "no position row";
}

TEST_F(ForgeTest, PreviewIsComputedInSinglePrecisionAndTruncated) {
    const auto range = app::ForgeRules::Preview(1001, 1, 1);
    ASSERT_TRUE(range);
    // Position ratio x level power x quality ratio x prefix ratio: 1.5 x 200 x 1.2 x 1.0 = 360 at
    // the low end and 1.5 x 200 x 2.0 x 1.5 = 900 at the high end. The numbers of attachers come
    // from quality rows 1 and 2.
    EXPECT_EQ(range->lowPower, 360);
    EXPECT_EQ(range->highPower, 900);
    EXPECT_EQ(range->lowAttachers, 1);
    EXPECT_EQ(range->highAttachers, 3);

    // 0.5 x 100 x 1.0 x 2.1 is 104.99999 in single precision.
    const auto narrow = app::ForgeRules::Preview(1002, 10, 2);
    ASSERT_TRUE(narrow);
    // Exact arithmetic would give 105, so this value catches a change to double precision or to
    // rounding.
    EXPECT_EQ(narrow->lowPower, 104);
    EXPECT_EQ(narrow->highPower, 104);
    EXPECT_EQ(narrow->lowAttachers, narrow->highAttachers);

    EXPECT_FALSE(app::ForgeRules::Preview(1009, 1, 1)) << "no slot row";
    EXPECT_FALSE(app::ForgeRules::Preview(1001, 50, 1)) << "no level row";
    // The low end of this slot has all its rows and only the upper quality is missing. No half
    // range is given: the whole preview is empty.
    Slot(1003, 1, 4, 1, 1);
    EXPECT_FALSE(app::ForgeRules::Preview(1003, 1, 1)) << "no quality row 4";
}

TEST_F(TableReadersTest, ShopGoodsStillForSale) {
    Shop goods;
    goods.set_num(5);
    goods.set_type(3);
    // What remains is the stock less the number already bought: 5 - 5 = 0, and 5 - 4 = 1.
    EXPECT_EQ(app::ShopRows::Remaining(goods, 5), 0);
    EXPECT_TRUE(app::ShopRows::IsSoldOut(goods, 5));
    EXPECT_EQ(app::ShopRows::Remaining(goods, 4), 1);
    EXPECT_FALSE(app::ShopRows::IsSoldOut(goods, 4));
    // Subtracting the smallest 64-bit value would overflow, so the result is held at the largest
    // one.
    EXPECT_EQ(app::ShopRows::Remaining(goods, std::numeric_limits<std::int64_t>::min()),
              std::numeric_limits<std::int64_t>::max());
    // More bought than were for sale also counts as sold out, not just an exact 0.
    EXPECT_TRUE(app::ShopRows::IsSoldOut(goods, std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(app::ShopRows::IsSpecial(goods));
    goods.set_type(2);
    EXPECT_FALSE(app::ShopRows::IsSpecial(goods));
}

TEST_F(TableReadersTest, CityScansTakeTheFirstStoredMatch) {
    // City 1002 belongs to kingdom 101 and is stored first, but its type is 3, so the search for a
    // capital has to pass over it.
    Add(1002, CityRow(1002, 3, 101, {1001001}));
    Add(1009, CityRow(1009, 5, 101));
    Add(1001, CityRow(1001, 5, 101));
    Add(2002, CityRow(2002, 4, 102, {1001001, 1042001}));
    Add(3003, CityRow(3003, 1, 103));

    ASSERT_NE(app::CityRows::CapitalOf(101), nullptr);
    EXPECT_EQ(app::CityRows::CapitalOf(101)->id(), 1009) << "the first of two type-5 rows as stored";
    engine::LogCapture log;
    // Kingdom 103 has a city, but none of type 5. The search gives null, and asking a second time
    // adds no second line.
    EXPECT_EQ(app::CityRows::CapitalOf(103), nullptr);
    EXPECT_EQ(app::CityRows::CapitalOf(103), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);

    // Cities 1002 and 2002 both list this item, and the one stored first is returned. The second
    // item of city 2002's list is found as well.
    EXPECT_EQ(app::CityRows::CityOfItem(1001001)->id(), 1002);
    EXPECT_EQ(app::CityRows::CityOfItem(1042001)->id(), 2002);
    EXPECT_EQ(app::CityRows::CityOfItem(5), nullptr);
}

TEST_F(TableReadersTest, CityPanelButtonsAndRefreshPrices) {
    // The services are given in reverse, so the expected ids show that the panel's order is fixed
    // and does not follow the city row.
    const auto all = app::CityRows::ServiceButtons(CityRow(1, 5, 101, {}, {11, 10, 8, 7, 6, 4}));
    std::vector<int> ids;
    std::vector<bool> shown;
    for (const auto& button : all) {
        ids.push_back(button.functionId);
        shown.push_back(button.shown);
    }
    EXPECT_EQ(ids, (std::vector<int>{4, 6, 8, 10, 7, 11}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true, true})) << "service 10 never shows";
    for (const auto& button : app::CityRows::ServiceButtons(CityRow(2, 1, 101))) EXPECT_FALSE(button.shown);

    // The result matches 1.5 x 20 x 3: the fraction of 20.9 is dropped before multiplying, and a
    // count of 2 prices the third refresh. Keeping the fraction would give about 94.
    EXPECT_EQ(app::CityRows::PaidRefreshPrice(1.5f, 20.9f, 2, true), 90);
    EXPECT_EQ(app::CityRows::PaidRefreshPrice(1.5f, 20.0f, 2, false), 0) << "the day's free refresh";
    EXPECT_EQ(app::CityRows::PaidRefreshPrice(0.0f, 20.0f, 2, true), 0) << "a type without Soldier_param";
    EXPECT_EQ(app::CityRows::PaidRefreshPrice(1.0f, 1.0f, std::numeric_limits<std::int32_t>::max(), true),
              std::numeric_limits<std::int32_t>::min())
        << "beyond int32: the checked truncation's stated result, no overflow";
}

TEST_F(TableReadersTest, PlantModelsByGrowthStage) {
    engine::LogCapture log;
    // Only stages 1 to 3 have a model. Stages 0 and 4 return an empty name before the table is
    // touched, and since no Plant asset exists yet, a lookup would have left a log line.
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 0), "");
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 4), "");
    EXPECT_TRUE(log.Entries().empty()) << "other stages do not look the plant up";

    Plant plant;
    plant.set_id(1);
    plant.set_asset_stage1("s1");
    plant.set_asset_stage2("s2");
    plant.set_asset_stage3("s3");
    Add(1, plant);
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 1), "s1");
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 2), "s2");
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(1, 3), "s3");
    // A plant without a row gives the same empty name as a stage without a model.
    EXPECT_EQ(app::PlantInstance::Instance().GetPanelModelStr(2, 1), "");
}

}  // namespace

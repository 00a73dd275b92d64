#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "tables/city/City.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/data/client.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/system/Localde.pb.h"
#include "tables/system/Localen.pb.h"
#include "tables/system/Localfr.pb.h"
#include "tables/system/Localzh.pb.h"
#include "tables/system/Ui.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Choice.pb.h"
#include "tables/task/Dialog.pb.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/content/ContentCheck.h"

namespace {

using contentcheck::CodeName;
using contentcheck::Content;

std::shared_ptr<const tables::TableData> Rows(const google::protobuf::Message& table) {
    const std::string bytes = table.SerializeAsString();
    return tables::TableData::Decode(*table.GetDescriptor(), *google::protobuf::MessageFactory::generated_factory(),
                                     std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// A pack of one screen and one scene, a few tables and a few names in code, with one fault of each
// kind the check knows beside a name that resolves.
Content SmallGame() {
    Content c;
    c.pack["UIMain"] = {"prefab", {}};
    c.pack["Mesh_A"] = {"mesh", {}};
    c.pack["S"] = {"scene", {}};
    c.builtin["Materials/M"] = {"material", {}};
    c.templates["UIMain"] = nlohmann::json::parse(R"({
      "name": "UIMain",
      "components": [{"type": "Image"}, {"type": "Unknown"}, {"type": "UIPanelBinding", "fields": {"ClassName": "Nope"}}],
      "children": [{"name": "Root", "children": [
        {"name": "mOuterCity", "children": [{"name": "mBtn"}]},
        {"name": "mList", "components": [{"type": "ScrollRect", "fields": {"viewport": "Viewport", "content": "Viewport/Content"}}],
         "children": [{"name": "Viewport"}]},
        {"name": "Ground", "components": [{"type": "MeshFilter", "fields": {"mesh": "Mesh_B"}},
                                          {"type": "MeshRenderer", "fields": {"materials": ["Materials/M", "Mat_X"]}}]}]}]
    })");
    c.templates["S"] = nlohmann::json::parse(R"({"roots": [{"name": "Cam", "components": [{"type": "Camera"}]}]})");

    ExcelToProtobuf::Table_Localen en;
    for (const char* k : {"k_en", "k_both", "unlock_t"}) (*en.mutable_data())[k].set_en("text");
    ExcelToProtobuf::Table_Localde de;
    for (const char* k : {"k_both", "unlock_t"}) (*de.mutable_data())[k].set_de("Text");
    c.tables["Table_Localen"] = Rows(en);
    c.tables["Table_Localde"] = Rows(de);

    ExcelToProtobuf::Table_Guide_button_path paths;
    auto& ok = (*paths.mutable_data())[2002];
    ok.set_path("UIRoot/UIMain/Root/mOuterCity/mBtn");
    ok.set_unlock_type(3);
    ok.set_unlock_param(1001);
    ok.set_unlock_title("unlock_t");
    auto& gone = (*paths.mutable_data())[2004];
    gone.set_path("UIRoot/UIMain/Root/mOuterCity/mGone");
    gone.set_unlock_type(3);
    gone.set_unlock_param(1002);
    // Without "UIRoot/" a path is found by its trailing names in any screen.
    (*paths.mutable_data())[2006].set_path("mOuterCity/mBtn");
    (*paths.mutable_data())[2007].set_path("Root/mBtn");
    c.tables["Table_Guide_button_path"] = Rows(paths);
    ExcelToProtobuf::Table_Chapter_task tasks;
    (*tasks.mutable_data())[1001].set_desc("k_both");
    c.tables["Table_Chapter_task"] = Rows(tasks);
    ExcelToProtobuf::Table_Ui ui;
    for (const char* s : {"UIMain", "UIGhost"}) (*ui.mutable_data())[s].set_screen_type(0);
    c.tables["Table_Ui"] = Rows(ui);
    ExcelToProtobuf::Table_City cities;
    (*cities.mutable_data())[1001].set_region(1);
    (*cities.mutable_data())[1002].set_region(7);
    c.tables["Table_City"] = Rows(cities);
    c.areaRegions = std::set<std::int32_t>{1};

    c.code = {{{CodeName::Kind::TextKey, "k_en", 3}, "a.cpp"},
              {{CodeName::Kind::TextKey, "k_both", 4}, "a.cpp"},
              {{CodeName::Kind::TextKey, "k_none", 5}, "a.cpp"},
              {{CodeName::Kind::Screen, "UIMain", 6}, "b.cpp"},
              {{CodeName::Kind::Screen, "UIOther", 7}, "b.cpp"},
              {{CodeName::Kind::Asset, "Mesh_A", 8}, "b.cpp"},
              {{CodeName::Kind::BuiltinAsset, "Mesh_A", 9}, "b.cpp"},
              {{CodeName::Kind::Scene, "S", 10}, "b.cpp"},
              // UIMain has the frame's Root, not its BG and arrows.
              {{CodeName::Kind::FramedScreen, "UIMain", 11}, "d.cpp"}};
    c.codeRows = {{"Table_Guide_button_path", 2002, "c.h"}, {"Table_Guide_button_path", 2010, "c.h"}};
    c.sceneNeeds = {{"S", "module.cpp", {"Cam", "Environment"}}};
    c.componentRegistered = [](const std::string& type) { return type != "Unknown"; };
    c.uiClassRegistered = [](const std::string& name) { return name != "Nope"; };
    return c;
}

TEST(ContentCheckRules, ReportsEachUnresolvedNameWithWhereItWasNamed) {
    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(SmallGame())) lines.insert(miss.Line());
    const std::set<std::string> expected = {
        "asset Mat_X @ UIMain",
        "asset Mesh_B @ UIMain",
        "asset UIGhost @ Table_Ui UIGhost",
        "asset UIOther @ b.cpp",
        "builtin Mesh_A @ b.cpp",
        "component Unknown @ UIMain",
        "main-camera S @ module.cpp",
        "node-path S:Environment @ module.cpp",
        "node-path Root/mList/Viewport/Content @ UIMain ScrollRect content",
        "node-path UIRoot/UIMain/Root/mOuterCity/mGone @ Table_Guide_button_path 2004 Path",
        "node-path Root/mBtn @ Table_Guide_button_path 2007 Path",
        "node-path UIRoot/UIMain/Root/BG @ d.cpp",
        "node-path UIRoot/UIMain/Root/BG/Arrow1 @ d.cpp",
        "node-path UIRoot/UIMain/Root/BG/Arrow2 @ d.cpp",
        "node-path UIRoot/UIMain/Root/BG/Arrow3 @ d.cpp",
        "node-path UIRoot/UIMain/Root/BG/Arrow4 @ d.cpp",
        "screen-row UIOther @ b.cpp",
        "table-row AreaBlock region 7 @ Table_City 1002 Region",
        "table-row Table_Chapter_task 1002 @ Table_Guide_button_path 2004 Unlock_param",
        "table-row Table_Guide_button_path 2010 @ c.h",
        "text-key k_en in de @ a.cpp",
        "text-key k_none @ a.cpp",
        "ui-class Nope @ UIMain",
    };
    EXPECT_EQ(lines, expected);
}

// A scene whose camera is marked main, on an active object, satisfies its module; a switched-off one
// does not.
TEST(ContentCheckRules, AMainCameraOnAnInactiveObjectDoesNotCount) {
    Content c;
    c.pack["S"] = {"scene", {}};
    c.sceneNeeds = {{"S", "m.cpp", {}}};
    c.templates["S"] = nlohmann::json::parse(
        R"({"roots": [{"name": "A", "children": [{"name": "Cam", "components": [{"type": "Camera", "fields": {"main": true}}]}]}]})");
    EXPECT_TRUE(contentcheck::Check(c).empty());
    c.templates["S"]["roots"][0]["active"] = false;
    ASSERT_EQ(contentcheck::Check(c).size(), 1u);
    EXPECT_EQ(contentcheck::Check(c)[0].Line(), "main-camera S @ m.cpp");
}

}  // namespace

// A choice's dialogue columns name groups of Table_Dialog, not its row ids: a group resolves through
// any row of that group, and a row id that is no group's does not.
TEST(ContentCheckRules, DialogueColumnsNameGroupsNotRows) {
    Content c;
    ExcelToProtobuf::Table_Dialog dialogs;
    auto& line = (*dialogs.mutable_data())[12];
    line.set_id(12);
    line.set_group(2001);
    c.tables["Table_Dialog"] = Rows(dialogs);
    ExcelToProtobuf::Table_Choice choices;
    auto& choice = (*choices.mutable_data())[15];
    choice.add_success_dialog(0);
    choice.add_success_dialog(2001);
    choice.add_fail_dialog(12);
    c.tables["Table_Choice"] = Rows(choices);
    const auto misses = contentcheck::Check(c);
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0].Line(), "table-row Table_Dialog group 12 @ Table_Choice 15 Fail_dialog");
}

// A button path without "UIRoot/<screen>" names a control from its screen's Root down: it resolves
// when a shipped template holds it, whole or at the end of a deeper path, and only at a name boundary.
TEST(ContentCheckRules, AScreenRelativeButtonPathResolvesThroughAnyTemplate) {
    Content c;
    c.pack["UIMain"] = {"prefab", {}};
    c.templates["UIMain"] = nlohmann::json::parse(
        R"({"name": "UIMain", "children": [{"name": "Root", "children": [{"name": "Grid", "children": [{"name": "mBagBtn"}]},
            {"name": "Page", "children": [{"name": "Root", "children": [{"name": "mUpBtn"}]}]}]}]})");
    ExcelToProtobuf::Table_Guide_button_path paths;
    (*paths.mutable_data())[1].set_path("Root/Grid/mBagBtn");
    (*paths.mutable_data())[2].set_path("Root/mUpBtn");
    (*paths.mutable_data())[3].set_path("Root/mGone");
    (*paths.mutable_data())[4].set_path("id/mBagBtn");
    c.tables["Table_Guide_button_path"] = Rows(paths);
    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"node-path Root/mGone @ Table_Guide_button_path 3 Path",
                                            "node-path id/mBagBtn @ Table_Guide_button_path 4 Path"}));
}

// Names the code builds from a table's numbers, the sprites a kingdom row names and the heroes it
// grants are held against the tables and the pack through the rows that give them.
TEST(ContentCheckRules, NamesBuiltFromRowsAreCheckedThroughTheirTables) {
    Content c;
    c.pack["flag_a"] = {"texture", {}};
    ExcelToProtobuf::Table_Arena arena;
    (*arena.mutable_data())[1].set_id(1);  // the unranked row: rank and grade 0
    auto& gold = (*arena.mutable_data())[2];
    gold.set_rank(7);
    gold.set_grade(3);
    c.tables["Table_Arena"] = Rows(arena);
    ExcelToProtobuf::Table_Localen en;
    for (const char* k : {"ui_arena_level_txt_00", "ui_arena_only_level_txt_00", "ui_arena_stage_txt_00",
                          "ui_arena_level_txt_07", "ui_arena_stage_txt_03"}) {
        (*en.mutable_data())[k].set_en("text");
    }
    c.tables["Table_Localen"] = Rows(en);
    ExcelToProtobuf::Table_Kingdom kingdoms;
    auto& k = (*kingdoms.mutable_data())[101];
    k.set_flag("flag_a");
    k.set_badge("badge_gone");
    k.set_hero(1101);
    (*kingdoms.mutable_data())[102].set_hero(10101);
    c.tables["Table_Kingdom"] = Rows(kingdoms);
    ExcelToProtobuf::Table_Hero heroes;
    (*heroes.mutable_data())[10101].set_id(10101);
    c.tables["Table_Hero"] = Rows(heroes);

    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"text-key ui_arena_only_level_txt_07 @ Table_Arena 2 Rank",
                                            "asset badge_gone @ Table_Kingdom 101 Badge",
                                            "table-row Table_Hero 1101 @ Table_Kingdom 101 Hero"}));
}

// A column that names another table's row is held against that table: a hero's star item, and the
// arena soldiers a guide step lays out (its Enemy_id holds arena troop ids for the other types).
TEST(ContentCheckRules, IdColumnsAreHeldAgainstTheTablesTheyName) {
    Content c;
    ExcelToProtobuf::Table_Item items;
    (*items.mutable_data())[301].set_icon("icon_soul");
    c.tables["Table_Item"] = Rows(items);
    ExcelToProtobuf::Table_Hero heroes;
    (*heroes.mutable_data())[10101].set_star_cost(301);
    (*heroes.mutable_data())[10102].set_star_cost(302);
    (*heroes.mutable_data())[10106].set_id(10106);  // no star item
    c.tables["Table_Hero"] = Rows(heroes);
    ExcelToProtobuf::Table_Hero_skill steps;
    for (std::int32_t hero : {10101, 10102}) {
        auto& step = (*steps.mutable_data())[hero];
        step.set_hero(hero);
        step.set_star(1);
    }
    c.tables["Table_Hero_skill"] = Rows(steps);
    ExcelToProtobuf::Table_Arena_soldier soldiers;
    (*soldiers.mutable_data())[2011].set_id(2011);
    c.tables["Table_Arena_soldier"] = Rows(soldiers);
    ExcelToProtobuf::Table_Guide guide;
    auto& pick = (*guide.mutable_data())[1];
    pick.set_enemy_type(3);
    pick.add_enemy_id(2011);
    pick.add_enemy_id(2099);
    auto& troops = (*guide.mutable_data())[2];
    troops.set_enemy_type(2);
    troops.add_enemy_id(7);
    c.tables["Table_Guide"] = Rows(guide);

    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"table-row Table_Item 302 @ Table_Hero 10102 Star_cost",
                                            "table-row Table_Arena_soldier 2099 @ Table_Guide 1 Enemy_id"}));

    // A rule for a column the table's schema lacks holds nothing, and says so.
    c.tables["Table_Tips"] = Rows(heroes);
    lines.clear();
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_TRUE(lines.count("table-column Table_Tips Type @ the content check's id columns"));
}

// A hero with a star item must have the step after its start: stage 1 of star 0 where star 0 has
// more than one row, else stage 0 of star 1. A hero without a star item needs none.
TEST(ContentCheckRules, AHeroWithAStarItemHasTheStepAfterItsStart) {
    struct Step {
        std::int32_t hero, star, stage;
    };
    const Step rows[] = {
        {10101, 0, 0}, {10101, 1, 0},                 // starts and rises to star 1
        {10102, 0, 0}, {10102, 0, 1},                 // rises within star 0
        {10103, 0, 0},                                // only its start
        {10104, 0, 0}, {10104, 0, 2}, {10104, 1, 0},  // star 0 has two rows but no stage 1
        {10106, 0, 0},                                // no star item
        {10107, 1, 0},                                // no start row, star 1 all the same
    };
    Content c;
    ExcelToProtobuf::Table_Hero heroes;
    for (std::int32_t id : {10101, 10102, 10103, 10104, 10105, 10107}) (*heroes.mutable_data())[id].set_star_cost(id - 9800);
    (*heroes.mutable_data())[10106].set_id(10106);
    c.tables["Table_Hero"] = Rows(heroes);
    ExcelToProtobuf::Table_Hero_skill steps;
    std::int32_t key = 1;
    for (const Step& r : rows) {
        auto& row = (*steps.mutable_data())[key++];
        row.set_hero(r.hero);
        row.set_star(r.star);
        row.set_stage(r.stage);
    }
    c.tables["Table_Hero_skill"] = Rows(steps);

    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) {
        if (miss.name.find("star-up") != std::string::npos) lines.insert(miss.Line());
    }
    EXPECT_EQ(lines, (std::set<std::string>{"table-row Table_Hero_skill star-up of hero 10103 @ Table_Hero 10103 Star_cost",
                                            "table-row Table_Hero_skill star-up of hero 10104 @ Table_Hero 10104 Star_cost",
                                            "table-row Table_Hero_skill star-up of hero 10105 @ Table_Hero 10105 Star_cost"}));
    // Without the table no hero with a star item can rise.
    c.tables.erase("Table_Hero_skill");
    std::size_t missing = 0;
    for (const auto& miss : contentcheck::Check(c)) missing += miss.name.find("star-up") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 6u);
}

// A table of the class `name` whose rows, by key, hold the value in `column` (as its one entry when
// the column is a list); with no column the rows are left empty.
std::shared_ptr<const tables::TableData> TableOf(const std::string& name, const std::vector<std::pair<std::int32_t, std::int32_t>>& rows,
                                                 const std::string& column = {}) {
    using google::protobuf::FieldDescriptor;
    const auto* d = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("ExcelToProtobuf." + name);
    const FieldDescriptor* data = d ? d->FindFieldByName("Data") : nullptr;
    if (!data || !data->is_map() || data->message_type()->map_key()->cpp_type() != FieldDescriptor::CPPTYPE_INT32) {
        ADD_FAILURE() << name << " is no table keyed by numbers";
        return nullptr;
    }
    std::unique_ptr<google::protobuf::Message> table(google::protobuf::MessageFactory::generated_factory()->GetPrototype(d)->New());
    for (const auto& [key, value] : rows) {
        auto* entry = table->GetReflection()->AddMessage(table.get(), data);
        const auto* e = entry->GetDescriptor();
        entry->GetReflection()->SetInt32(entry, e->map_key(), key);
        auto* row = entry->GetReflection()->MutableMessage(entry, e->map_value());
        if (column.empty()) continue;
        const FieldDescriptor* field = row->GetDescriptor()->FindFieldByName(column);
        if (!field || field->cpp_type() != FieldDescriptor::CPPTYPE_INT32) {
            ADD_FAILURE() << name << " has no number column " << column;
            return nullptr;
        }
        if (field->is_repeated()) {
            row->GetReflection()->AddInt32(row, field, value);
        } else {
            row->GetReflection()->SetInt32(row, field, value);
        }
    }
    return Rows(*table);
}

// Each column that names another table's row, in a table of two rows: the one naming a row that
// is there passes, the one naming a row that is not is a miss at its row and column.
TEST(ContentCheckRules, EachIdColumnMissesTheRowItNamesWhenItIsNotThere) {
    struct Case {
        const char* table;
        const char* column;
        const char* target;
    };
    const Case cases[] = {
        {"Table_Hero", "Soldier", "Table_Hero_type"},
        {"Table_City", "Spec_show", "Table_Item"},
        {"Table_Kingdom", "Banner", "Table_Kingdom_flag"},
        {"Table_Dialog", "Npc_limit", "Table_Npc"},
        {"Table_Npc", "Type", "Table_Npc_type"},
        {"Table_Soldier", "Type", "Table_Soldier_type"},
        {"Table_Soldier", "Series", "Table_Soldier_series"},
        {"Table_Chapter_task", "Assist_target", "Table_Target_priority"},
        {"Table_Tips", "Type", "Table_Tips_type"},
        {"Table_Building", "Type", "Table_Building_type"},
        {"Table_Building", "Buttons", "Table_Building_button"},
    };
    constexpr std::int32_t kThere = 7, kGone = 99;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.table) + " " + k.column);
        Content c;
        c.tables[k.table] = TableOf(k.table, {{1, kThere}, {2, kGone}}, k.column);
        c.tables[k.target] = TableOf(k.target, {{kThere, 0}});
        ASSERT_TRUE(c.tables[k.table] && c.tables[k.target]);
        std::set<std::string> lines;
        for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
        const std::string target = std::string("table-row ") + k.target + " ";
        const std::string at = std::string(" @ ") + k.table + " ";
        EXPECT_TRUE(lines.count(target + std::to_string(kGone) + at + "2 " + k.column)) << "the row that is not there passed";
        EXPECT_FALSE(lines.count(target + std::to_string(kThere) + at + "1 " + k.column)) << "the row that is there missed";
    }
}

// A built tree with a scenery file and a clip index: the scenery's templates, meshes and materials,
// its mesh colliders' meshes and every baked part of a listed model must be in the pack as what
// their readers take them for; a box collider's unused mesh name is no one's.
TEST(ContentCheckRules, TheSceneryFileAndTheClipIndexNameTheirAssets) {
    namespace fs = std::filesystem;
    std::string made = (fs::temp_directory_path() / "content-check-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const fs::path build = made;
    fs::create_directories(build / "asset_base");
    fs::create_directories(build / "builtin");
    fs::create_directories(build / "src");

    msg::client::TheWorldObjects scenery;
    auto* tree = scenery.add_assets();
    tree->set_templatename("Tree");
    tree->set_meshname("Tree_Mesh");
    tree->set_matname("Tree_Mat");
    auto* box = scenery.add_colliders();
    box->set_type(1);
    box->set_mesh("Unused");
    auto* wall = scenery.add_colliders();
    wall->set_type(4);
    wall->set_mesh("Wall_Mesh");
    msg::client::AnimationClipData clips;
    (*clips.mutable_anims())["Knight"].set_submeshcount(2);
    std::ofstream(build / "asset_base/WorldObjs.bytes", std::ios::binary) << scenery.SerializeAsString();
    std::ofstream(build / "asset_base/acd.bytes", std::ios::binary) << clips.SerializeAsString();
    std::ofstream(build / "asset_base/Tree.json") << R"({"name": "Tree"})";
    std::ofstream(build / "asset_base/pack_index.txt")
        << "world|WorldObjs|text|WorldObjs.bytes\n"
           "data|acd|text|acd.bytes\n"
           "scenery|Tree|prefab|Tree.json\n"
           "world|Tree_Mat|material|x\n"
           "world|Tree_Mesh|texture|x\n"  // there, but not a mesh
           "crowd|Knight.animMap_Mesh_0|mesh|x\n"
           "crowd|Knight.animMap_0|texture|x\n"
           "crowd|Knight.animMap_Mesh_1|mesh|x\n";
    std::ofstream(build / "builtin/builtin_index.txt") << "";

    const Content c = contentcheck::LoadBuilt(build / "src", build);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"asset Tree_Mesh @ WorldObjs asset 0",
                                            "asset Wall_Mesh @ WorldObjs collider 1",
                                            "asset Knight.animMap_1 @ acd Knight"}));
    fs::remove_all(build);
}

// A template's literal with words shows them in every language, whether or not it is some key's
// English text; a caption keyed through UILocalText names a key every language has. Figures are no
// words; a text the code fills is empty in the template.
TEST(ContentCheckRules, EnglishLiteralsInTemplatesAreFaults) {
    Content c;
    ExcelToProtobuf::Table_Localen en;
    (*en.mutable_data())["ui_claim"].set_en("Claim");
    (*en.mutable_data())["ui_three"].set_en("3");
    (*en.mutable_data())["ui_half"].set_en("Half");
    c.tables["Table_Localen"] = Rows(en);
    ExcelToProtobuf::Table_Localfr fr;
    (*fr.mutable_data())["ui_claim"].set_fr("Récupérer");
    (*fr.mutable_data())["ui_three"].set_fr("3");
    c.tables["Table_Localfr"] = Rows(fr);
    c.pack["UIX"] = {"prefab", {}};
    c.templates["UIX"] = nlohmann::json::parse(R"({"name": "UIX", "children": [
        {"name": "mClaim", "components": [{"type": "Text", "fields": {"text": "Claim"}}]},
        {"name": "mCount", "components": [{"type": "Text", "fields": {"text": "3"}}]},
        {"name": "mName", "components": [{"type": "Text", "fields": {"text": "Bram"}}]},
        {"name": "mLevel", "components": [{"type": "Text", "fields": {"text": "Lv. 12"}}]},
        {"name": "mFilled", "components": [{"type": "Text", "fields": {"text": ""}}]},
        {"name": "mSign", "components": [{"type": "Text", "fields": {"text": "x2 / +5%"}}]},
        {"name": "mKeyed", "components": [{"type": "Text", "fields": {"text": "Claim"}},
                                          {"type": "UILocalText", "fields": {"key": "ui_claim"}}]},
        {"name": "mHalf", "components": [{"type": "Text"}, {"type": "UILocalText", "fields": {"key": "ui_half"}}]}]})");
    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"en-text Claim @ UIX mClaim", "en-text Bram @ UIX mName",
                                            "en-text Lv. 12 @ UIX mLevel", "text-key ui_half in fr @ UIX"}));
}

// A Chinese text a player of another language would meet is a fault wherever it stands: a code
// literal, a template's text or another language's entry; the Chinese table is where it belongs.
TEST(ContentCheckRules, ChineseOutsideTheChineseTableIsAFault) {
    Content c;
    ExcelToProtobuf::Table_Localen en;
    (*en.mutable_data())["ui_ok"].set_en("Done");
    (*en.mutable_data())["ui_left"].set_en("军团");
    c.tables["Table_Localen"] = Rows(en);
    ExcelToProtobuf::Table_Localzh zh;
    (*zh.mutable_data())["ui_ok"].set_zh("完成");
    (*zh.mutable_data())["ui_left"].set_zh("军团");
    c.tables["Table_Localzh"] = Rows(zh);
    c.pack["UIX"] = {"prefab", {}};
    c.templates["UIX"] = nlohmann::json::parse(R"({"name": "UIX", "children": [{"name": "mTitle",
        "components": [{"type": "Text", "fields": {"text": "王国"}}]}, {"name": "mPlain",
        "components": [{"type": "Text", "fields": {"text": "3 × 4 – 1…"}}]}]})");
    c.code = {{{CodeName::Kind::TextKey, "ui_ok", 2}, "a.cpp"}, {{CodeName::Kind::CjkText, "数量：{0}", 3}, "a.cpp"}};
    std::set<std::string> lines;
    for (const auto& miss : contentcheck::Check(c)) lines.insert(miss.Line());
    EXPECT_EQ(lines, (std::set<std::string>{"cjk-text ui_left @ Table_Localen", "cjk-text 王国 @ UIX", "cjk-text 数量：{0} @ a.cpp"}));
}

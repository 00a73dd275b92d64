/*
 * Enters the world map with the shipped HUD on it and drives the outer-city panel by touch events,
 * button presses and stepped time. Results are read from the selection ring, the cards, the open
 * screens, the tips and the requests the test server recorded. SetUp has to add templates,
 * constants and rows before it travels, and takes the panel once the map is up. The longest path
 * is that of a chest: opening it releases pieces, the pieces fly to the own troop, and the arrival
 * of the last one sends the request. Much of the state sits in singletons, which the tests set
 * just before the step that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/items/HUDRewardTips.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BottomResource.h"
#include "features/items/ui/TopResource.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_function.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/world/hud/HudFixture.h"
#include "ui/UIFind.h"
#include "ui/UIMain.h"
#include "ui/UIMessagePop.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CityData.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PickUpItem.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/screens/MapRandomRewardPanel.h"
#include "world/screens/MonsterTips.h"
#include "world/screens/Stronghold.h"

namespace {

using engine::Vector3;
using msg::enums::SpriteType;
using world::WorldObjects;
using world::hud::OuterCity;
using world::hud::RightBtnType;
using Code = msg::MsgCode;

// A small scene for the map to run in. Movable finds the MovableObject root by this name, and the
// scene objects of chests are parented under it.
constexpr const char* kWorld = R"({"roots": [
  {"name": "CameraManager", "children": [
    {"name": "Main Camera", "position": [0, 30, -20], "components": [{"type": "Camera", "fields": {"main": true}}]}]},
  {"name": "MovableObject"},
  {"name": "Environment", "children": [{"name": "Terrain"}]}
]})";
// These are added by name through AddScreen, so a test can ask whether a press opened one. The
// city page test looks for the first and the third.
constexpr const char* kScreens[] = {"UIPlantTaskOrder_New", "UIRecruitSoldier", "UIBlacksmithShop", "UIShop",
                                    "UISetting", "UIChapterTask"};
// All of these ids go into one object registry, so they must differ. 501 and 502 are used both as
// sprite ids and as table ids of the cities.
constexpr std::int64_t kOwn = 1, kTroop = 2, kCamp = 3, kWolf = 4, kTown = 501, kFort = 502;
// Fed to constants 38 and 39. The ring is scaled by the diameter, so a radius of 1.5 is expected
// back as 3 and a radius of 4 as 8.
constexpr float kMoveable = 1.5f, kCityRadius = 4.0f;

// Reads a shipped UI template from the source tree by its name without extension. The stream's
// state is not looked at, so a file that cannot be opened gives an empty string.
std::string ShippedPart(const std::string& name) {
    std::ifstream in(std::string(UIKIT_SOURCE_DIR) + "/assets/templates/ui/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The map entered with the shipped HUD on it: the own troop at (100, 10, 100), another troop, a
// fixed and a walking monster, and two cities (501: type 1 with the forge and the plant orders;
// 502: type 2 with no building). Const 138 (auto battle cost) 50, 140 (its length) 600 s.
class OuterCityActionsTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        world::InstallWorldMap();
        world::hud::InstallHud();
        AddTemplate("Check_annulus01", R"({"name": "Check_annulus01", "components": [{"type": "CampJudgment"}]})");
        AddTemplate("UICityLife", R"({"name": "UICityLife"})");
        AddTemplate(OuterCity::kPieceName, ShippedPart(OuterCity::kPieceName));
        for (const char* n : kScreens) AddScreen(n);
        RegisterScreens({std::begin(kScreens), std::end(kScreens)});
        AddConst(33, "player_collect_distance", 2.0f);
        AddConst(35, "player_search_distance", 10.0f);
        AddConst(38, "target_radius", kMoveable);
        AddConst(39, "city_radius", kCityRadius);
        // The fraction is dropped in use: the auto battle test expects the question to name 50,
        // and 50 diamonds to be enough.
        AddConst(138, "auto_cost", 50.9f);
        AddConst(140, "auto_length", 600.0f);
        for (auto [id, desc] : {std::pair{2, "desc_pickup"}, {3, "desc_monster"}, {4, "desc_city"}}) {
            ExcelToProtobuf::Target_priority row;
            row.set_id(id);
            row.set_desc(desc);
            AddRow("Table_Target_priority", tables_test::Entry(id, row));
            // The text differs from its key by the exclamation mark, so a label that shows the raw
            // key fails the comparison.
            AddText(desc, std::string(desc) + "!");
        }
        for (auto [id, type, buildings] : {std::tuple{kTown, 1, std::vector<int>{7, 4}}, {kFort, 2, std::vector<int>{}}}) {
            ExcelToProtobuf::City row;
            row.set_id(static_cast<std::int32_t>(id));
            row.set_type(type);
            row.set_name("city_" + std::to_string(id));
            for (int b : buildings) row.add_building_type(b);
            AddRow("Table_City", tables_test::Entry(static_cast<std::int32_t>(id), row));
            ExcelToProtobuf::City_type kind;
            kind.set_id(type);
            kind.set_wall(300 * type);
            // Type 1 gets a wall of 300, which the city page test reads back as 300/300; type 2
            // gets 600.
            kind.set_name("city_type_" + std::to_string(type));
            AddRow("Table_City_type", tables_test::Entry(type, kind));
        }
        AddText("city_501", "Harbour");
        AddText("city_type_1", "Town");
        // The ids stand in the order of the six buttons on the city page, not in numeric order: 7
        // is at index 4, which is where the page test finds the text F7.
        for (int id : {4, 6, 8, 10, 7, 11}) {
            ExcelToProtobuf::City_function row;
            row.set_id(id);
            row.set_button("function_" + std::to_string(id));
            row.set_icon("icon_" + std::to_string(id));
            AddRow("Table_City_function", tables_test::Entry(id, row));
            AddText("function_" + std::to_string(id), "F" + std::to_string(id));
        }
        for (auto [level, visit] : {std::pair{1, 1}, {2, 1}, {3, 2}}) {
            ExcelToProtobuf::Player_level row;
            row.set_id(level);
            row.set_city_visit(visit);
            AddRow("Table_Player_level", tables_test::Entry(level, row));
        }
        for (auto [id, icon] : {std::pair{5, "ico_coin"}, {101, "ico_potion"}, {102, "ico_sword"}}) {
            ExcelToProtobuf::Item row;
            row.set_color(2);
            row.set_icon(icon);
            row.set_name("item_" + std::to_string(id));
            AddRow("Table_Item", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::Soldier archer;
        archer.set_color(4);
        archer.set_name("soldier_archer");
        archer.set_level(3);
        archer.set_icon("ico_archer");
        AddRow("Table_Soldier", tables_test::Entry(201, archer));
        AddText("soldier_archer", "Archer");
        AddText("soldier_level_03", "III");
        AddSwitch(1, "player_collect_cost_energy", true, true);
        ExcelToProtobuf::Local_color up;
        up.set_id(1);
        up.set_key("number_up");
        up.set_color("00FF00");
        AddRow("Table_Local_color", tables_test::Entry(1, up));
        AddText("item_102", "Sword");
        AddText("ui_map_txt_02", "Not yours");
        AddText("tips_city_visit_none", "No city to visit");
        AddText("tips_player_cant_vist_city", "Level {0} first");
        AddText("ui_city_btn_01", "Arena");
        AddText("ui_hud_btn_01", "Goto");
        AddText("ui_auto_battle_txt_01", "Fight for {0}?");
        AddText("tips_diamond_lack", "Too few");
        AddText("ui_supply_item_btn_01", "Go");
        AddText("ui_supply_item_btn_03", "Close");
        UseShipped({"UIMain", "UIMessagePop"});
        // The arena can be an empty scene, because the test that travels there looks at what is
        // left of the HUD and not at the arena.
        UseScenes({{"TheWorld", kWorld}, {"Arena", R"({"roots": []})"}});

        app::MapManager::Instance().TravelToScene("TheWorld", false);
        // Travelling takes a number of steps. The loop waits until the module exists and the
        // lowest bit of its status is set, and the limit of 120 steps keeps a map that never gets
        // there from hanging the run.
        for (int i = 0; i < 120 && !(Module() && (Module()->mapStatus & 1)); ++i) Step();
        ASSERT_TRUE(Module());
        Frames(1);
        panel = OuterCity::Instance();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->mMapRandomRewardPanel, nullptr);

        own = Troop(kOwn, Vector3(100, 10, 100));
        WorldObjects::SetOwn(own);
        Troop(kTroop, Vector3(90, 10, 90));
        // Kind 1 is the fixed monster and kind 2 the walking one. The kind decides which of the
        // two radii the ring takes.
        for (auto [id, kind] : {std::pair{kCamp, 1}, {kWolf, 2}}) {
            auto m = std::make_shared<world::MonsterData>();
            m->id = id;
            m->type = msg::enums::monster;
            m->monsterType = kind;
            m->gameObject = engine::GameObject::Create("monster");
            WorldObjects::Add(m);
        }
        // Cities get a position but no scene object, so whatever is placed at a city has to use
        // pos: x is 701 for 501 and 702 for 502.
        for (auto [id, type] : {std::pair{kTown, 1}, {kFort, 2}}) {
            auto c = std::make_shared<world::CityData>();
            c->id = id;
            c->type = msg::enums::citySprite;
            c->cityCfgId = static_cast<std::int32_t>(id);
            c->cityType = type;
            c->pos = Vector3(200.0f + static_cast<float>(id), 10.0f, 300.0f);
            WorldObjects::Add(c);
        }
    }

    // Null until the map has been entered, which is why the loop in SetUp tests it before reading
    // the status. Ring uses it unchecked and so needs a running map.
    static std::shared_ptr<world::WorldMapModule> Module() { return world::WorldMapModule::Current(); }
    static std::shared_ptr<engine::Transform> Ring() { return Module()->selCycle; }
    // Searches the roots of the active scene by name, so the result depends on the scene that is
    // active at the moment of the call; without such a root it is null.
    static std::shared_ptr<engine::Transform> Movable() {
        for (const auto& root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
            if (root->GetName() == "MovableObject") return root->transform();
        }
        return nullptr;
    }
    // The troop is on the map when this returns but is not yet the player's; SetUp passes the
    // first one to SetOwn for that.
    static std::shared_ptr<world::PlayerTroopData> Troop(std::int64_t id, const Vector3& at) {
        auto t = std::make_shared<world::PlayerTroopData>();
        t->id = id;
        t->type = msg::enums::playerTroop;
        t->gameObject = engine::GameObject::Create("troop");
        t->gameObject->transform()->SetPosition(at);
        WorldObjects::Add(t);
        return t;
    }
    // A chest of the item on the map (with its scene object unless `placed` is false).
    static std::shared_ptr<world::PickUpItem> Chest(std::int64_t id, std::int32_t item, bool placed = true,
                                                    std::int32_t quality = 0) {
        auto info = std::make_shared<msg::structs::ItemInfo>();
        info->set_cfgid(item);
        info->set_count(1);
        // Calling mutable_equipinfo makes the submessage present even if its fields keep their
        // defaults, so it is called only for a chest that is given a quality.
        if (quality > 0) info->mutable_equipinfo()->set_quality(quality);
        auto pit = std::make_shared<world::PickUpItem>(info, 0, 3);
        pit->id = id;
        pit->type = msg::enums::pickup;
        pit->pos = Vector3(110, 10, 100);
        if (placed) Place(*pit);
        WorldObjects::Add(pit);
        return pit;
    }
    // Kept apart from Chest so that a test can supply the scene object later. The world position
    // is set after the parent, as parenting without keeping the world position would otherwise
    // shift the chest by the parent's own transform.
    static void Place(world::PickUpItem& pit) {
        pit.gameObject = engine::GameObject::Create("SH_Chest_1");
        pit.gameObject->AddComponent<engine::Animation>()->AddClip("open", 1.0f);
        pit.gameObject->transform()->SetParent(Movable(), false);
        pit.gameObject->transform()->SetPosition(pit.pos);
    }
    // Enters through the event the panel listens to, so the tests need no physics contact. The
    // template arguments fix the types with which the event goes out.
    static void Touch(SpriteType type, std::int64_t id, std::int32_t action = 0) {
        core::EventManager::Instance().Publish<SpriteType, std::int64_t, std::int32_t>(
            core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, type, id, action);
    }
    // Counts the 3D UI records whose key begins with the piece name; rfind with position 0 is a
    // test for the prefix. A record whose object has already been destroyed does not count.
    static std::size_t Pieces() {
        std::size_t n = 0;
        for (const auto& [key, rec] : app::UIManager::Instance().ui3DDics()) {
            if (key.rfind(OuterCity::kPieceName, 0) == 0 && engine::Alive(rec.ui3d)) ++n;
        }
        return n;
    }
    // The ids of the pick-up requests sent since the test began. The list grows and is not reset,
    // so an expectation such as {7, 7} means a second request for the same chest.
    std::vector<std::int64_t> Pickups() const {
        std::vector<std::int64_t> ids;
        for (const auto& r : server->SentOf<msg::map::PickupItemReq>(Code::Msg_Map_PickupItemReq)) {
            ids.push_back(r->pickupitemspriteid());
        }
        return ids;
    }
    // A running total too: the auto battle cases compare it with the sum of all presses so far.
    std::size_t HangOuts() const { return server->SentOf<msg::map::StartHangOutReq>(Code::Msg_Map_StartHangOutReq).size(); }
    std::shared_ptr<engine::GameObject> Node(const std::string& path) const {
        return ui::UIFind::Object(ui::UIFind::Node(panel->transform(), path));
    }
    // False both when the card has no object and when its object is inactive.
    bool CardShown() const {
        auto go = ui::UIFind::Object(panel->mMapRandomRewardPanel->mMapRandomReward);
        return go && go->activeSelf();
    }

    std::shared_ptr<OuterCity> panel;
    std::shared_ptr<world::PlayerTroopData> own;
};

// --- the touch handler: ring, plate, card ---

TEST_F(OuterCityActionsTest, EachTouchPutsTheRingOnItsObjectWithItsRadius) {
    // The chest has a scene object, so the ring can hang on it just as it does on the troops and
    // monsters.
    Chest(7, 101);
    struct Case {
        SpriteType type;
        std::int64_t id;
        float diameter;
        RightBtnType button;
    };
    const Case cases[] = {
        {msg::enums::playerTroop, kTroop, 2 * kMoveable, RightBtnType::Talk},
        {msg::enums::pickup, 7, 2 * kMoveable, RightBtnType::PickUp},
        {msg::enums::monster, kCamp, 2 * kCityRadius, RightBtnType::Fight_Monster},  // a fixed monster
        {msg::enums::monster, kWolf, 2 * kMoveable, RightBtnType::Fight_Monster},
    };
    for (const auto& c : cases) {
        // There is one ring for all targets, moved from parent to parent, so each pass also shows
        // that it left the previous object. Troop, chest and walking monster give a diameter of 3,
        // the fixed monster one of 8.
        Touch(c.type, c.id);
        auto object = WorldObjects::Get(c.id);
        EXPECT_EQ(Ring()->parent(), object->gameObject->transform()) << c.id;
        EXPECT_EQ(Ring()->localScale(), Vector3(c.diameter, 1, c.diameter)) << c.id;
        EXPECT_EQ(Ring()->localPosition(), Vector3(0, 0.1f, 0)) << c.id;
        EXPECT_TRUE(Ring()->gameObject()->activeSelf());
        EXPECT_EQ(panel->NowRightBtnType(), c.button);
    }
    // The wolf was touched last, so the card shows the description of target kind 3.
    EXPECT_EQ(panel->mMapRandomRewardPanel->mMapRandomRewardDes->text(), "desc_monster!");

    // Cities: in the world at the city, the larger kind 6 units wider; the name plate opens.
    for (auto [id, diameter] : {std::pair{kTown, 2 * kCityRadius}, {kFort, 2 * kCityRadius + 6}}) {
        // With no scene object to hang on, the ring goes under the map manager and is placed by
        // world position, 0.1 above the ground point. 501 gives a diameter of 8 and 502 one of 14.
        Touch(msg::enums::citySprite, id);
        auto city = WorldObjects::Find<world::CityData>(id);
        EXPECT_EQ(Ring()->parent(), app::MapManager::Instance().transform());
        EXPECT_EQ(Ring()->localScale(), Vector3(diameter, 1, diameter));
        EXPECT_EQ(Ring()->position(), city->pos + Vector3(0, 0.1f, 0));
    }
    Step();
    // A reference to the live dictionary, not a copy, so the last check of this test sees the
    // plate gone without fetching it again.
    const auto& shown = app::UIManager::Instance().ui3DDics();
    EXPECT_TRUE(shown.count(app::UIManager::Key3D("UICityLife", kFort)));
    EXPECT_EQ(panel->mMapRandomRewardPanel->mMapRandomRewardDes->text(), "desc_city!");

    // Touching nothing, twice: the ring is hidden and free, the plate closed, the button cleared.
    for (int i = 0; i < 2; ++i) {
        Touch(msg::enums::noSprite, 0);
        EXPECT_FALSE(Ring()->gameObject()->activeSelf());
        EXPECT_EQ(Ring()->parent(), nullptr);
        EXPECT_EQ(panel->NowRightBtnType(), RightBtnType::None);
    }
    EXPECT_FALSE(shown.count(app::UIManager::Key3D("UICityLife", kFort)));
}

TEST_F(OuterCityActionsTest, APickUpOpensItsCardWithThePowerGainAndAGotoTakesItOnceItStands) {
    auto sword = Chest(7, 102);
    // The equipment values are written into the item the chest already holds, so this has to
    // happen before the touch that fills the card.
    auto& equip = *sword->itemInfo->mutable_equipinfo();
    equip.set_power(120);
    equip.set_level(4);
    Touch(msg::enums::pickup, 7);
    const auto& card = *panel->mMapRandomRewardPanel;
    EXPECT_TRUE(CardShown());
    // This test sets up no worn equipment to compare with, so the gain in brackets equals the
    // whole power of 120.
    EXPECT_EQ(card.mMapRandomRewardPower->text(),
              "120" + app::ColorInstance::Instance().NameAddColorKey("(+120)", "number_up"));
    EXPECT_EQ(card.mMapRandomRewardLevel->text(), "Lv.4");
    EXPECT_EQ(card.mMapRandomRewardPhysicalNumber->text(), "3");
    EXPECT_EQ(panel->mFightBtnIcon->sprite(), "UI_HUD_Rocker_PickUp");

    // Walking there under the goto service: the card takes the pick-up 0.15 s after it stands.
    auto& go = features::GotoInstance::Instance();
    // The goto must name this very chest: with TargetSpriteId at 7 and AutoInteractive set, the
    // second touch lets the card act without a press.
    go.AutoInteractive = true;
    go.TargetSpriteId = 7;
    Touch(msg::enums::pickup, 7);
    Seconds(0.3f);
    // 0.3 s is too early, because the card has to come to a stand before its wait of 0.15 s
    // begins. After 0.55 s in total the chest has been taken, the target id is cleared and the
    // single piece is out.
    EXPECT_EQ(Pieces(), 0u);
    Seconds(0.25f);
    EXPECT_EQ(go.TargetSpriteId, 0);
    EXPECT_EQ(Pieces(), 1u);
    // The service is shared, so the flag is taken back before the next touch.
    go.AutoInteractive = false;

    // Leaving the pick-up closes the card.
    Touch(msg::enums::noSprite, 0);
    EXPECT_FALSE(CardShown());
}

TEST_F(OuterCityActionsTest, TheHostedPartsStandAndTheTopBarShowsCoinsDiamondsAndEnergy) {
    ASSERT_NE(panel->mTopResource, nullptr);
    EXPECT_TRUE(panel->mTopResource->IsShow_Coin);
    EXPECT_TRUE(panel->mTopResource->IsShow_Diamond);
    EXPECT_TRUE(panel->mTopResource->IsShow_Energy);
    EXPECT_FALSE(panel->mTopResource->IsShow_Recruit);
    EXPECT_NE(panel->mBottomResource, nullptr);
    EXPECT_NE(panel->mStronghold, nullptr);
    // The hosted monster markers follow the map: one per monster.
    ASSERT_NE(panel->mMonsterTips, nullptr);
    // The monsters were added after the last frame of SetUp, so one more frame has to run before
    // their markers can exist.
    Frames(1);
    EXPECT_EQ(panel->mMonsterTips->DicmMonsterTip.size(), 2u);
}

TEST_F(OuterCityActionsTest, TheGotoPanelsButtonIsLabelledOnEveryShow) {
    auto label = ui::UIFind::Get<engine::Text>(panel->transform(), "HUDGoto/mGotoBtn/mGotoText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Goto");
    // Overwrites the label, so it can read Goto again only if the second show sets it.
    label->SetText("");
    ShowHud();
    EXPECT_EQ(label->text(), "Goto");
}

// --- the interact button and the city page ---

TEST_F(OuterCityActionsTest, TheInteractButtonRefusesForeignCitiesAndTooLowLevels) {
    // Counts again at each call, so one lambda serves the checks after every kind of refusal.
    auto visits = [&] { return server->SentOf<msg::map::VisitCityReq>(Code::Msg_Map_VisitCityReq).size(); };
    features::KingdomInstance::Instance().PlayerKingdomId = 7;
    // Owner 8 against the player's kingdom 7 makes the city foreign. The press must be refused on
    // that ground before the level is looked at.
    features::CityInstance::Instance().DicCityOwner[kFort] = 8;
    Touch(msg::enums::citySprite, kFort);
    panel->mInteractBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Not yours"});

    // Type 2 needs the first level whose visits reach 2: level 3.
    features::KingdomInstance::Instance().PlayerKingdomId = 0;
    // City 502 still belongs to 8, but a player without a kingdom is not turned away for that, so
    // the press gets as far as the level check.
    app::PlayerInfoInstance::Instance().FamilyLevel = 2;
    tipRoot->shown.clear();
    panel->mInteractBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Level 3 first"});
    EXPECT_EQ(visits(), 0u);
    EXPECT_FALSE(panel->CityPageOpen());

    // No city in reach, or one without a row, sends nothing and says so; only the missing row is a
    // miss and a log line.
    app::PlayerInfoInstance::Instance().FamilyLevel = 9;
    for (const std::int32_t cfgId : {0, 999}) {
        SCOPED_TRACE(cfgId);
        engine::LogCapture log;
        // The miss counter keeps running across the test, so it is compared with its value just
        // before the press.
        const auto rowMisses = engine::Misses::Count(engine::MissKind::TableRow);
        // Removes the sprite id left by the touch of 502, so that the config id alone decides the
        // outcome.
        app::GameInstance::Instance().curShowCityID = 0;
        app::GameInstance::Instance().SetCurShowCityCfgID(cfgId);
        tipRoot->shown.clear();
        panel->mInteractBtn->Click();
        EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"No city to visit"});
        // One expression serves both passes: for 0 the counter must not move, for 999 it must.
        EXPECT_EQ(engine::Misses::Count(engine::MissKind::TableRow) != rowMisses, cfgId != 0);
        EXPECT_EQ(log.Contains("no Table_City row"), cfgId != 0);
    }
    EXPECT_EQ(visits(), 0u);
}

TEST_F(OuterCityActionsTest, TheCityPageOpensWithTheCitysBuildingsAndAPressOnlyClosesIt) {
    // Level 1 has a visit value of 1, which is just enough for a city of type 1.
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    Touch(msg::enums::citySprite, kTown);
    panel->mInteractBtn->Click();
    const auto visits = server->SentOf<msg::map::VisitCityReq>(Code::Msg_Map_VisitCityReq);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0]->citycfgid(), kTown);
    ASSERT_TRUE(panel->CityPageOpen());
    EXPECT_EQ(panel->mStrongholdName->text(), "Harbour");
    EXPECT_EQ(panel->mStrongholdText->text(), "300/300");
    EXPECT_EQ(panel->mStrongholdName2->text(), "Town");
    // Building types 7 and 4: the plant orders and the forge, in button order.
    std::vector<bool> shown;
    // What is switched on and off is the button's parent object, not the button itself. The city
    // row lists 7 before 4, yet the place is fixed by the type: 4 takes the first button and 7 the
    // fifth.
    for (const auto& b : panel->mItemBtn) shown.push_back(b->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true, false}));
    EXPECT_EQ(panel->mItemText[4]->text(), "F7");
    auto forge = panel->mItemBtn[4]->transform();
    auto enter = panel->mEnterBtn->transform();
    Seconds(0.25f);  // the first button starts at 0.225 s, the second at 0.325 s, the enter button at 0.425 s
    // At 0.25 s the first button has started to grow and the second is still at zero, which shows
    // that they come one after the other and not together.
    EXPECT_GT(panel->mItemBtn[0]->transform()->localScale().x, 0.0f);
    EXPECT_EQ(forge->localScale().x, 0.0f);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(forge->localScale().x, 1.0f);
    // The enter button rests at 0.8, unlike the item buttons, which grow to full size.
    EXPECT_FLOAT_EQ(enter->localScale().x, 0.8f);
    EXPECT_EQ(panel->mEnterText->text(), "Arena");

    // Both presses come before the step, so one screen opening must not keep the other button from
    // working while the page stays up.
    panel->mItemBtn[4]->Click();
    panel->mItemBtn[0]->Click();
    Step();
    EXPECT_TRUE(app::UIManager::Instance().FindOpen("UIBlacksmithShop"));
    EXPECT_TRUE(app::UIManager::Instance().FindOpen("UIPlantTaskOrder_New"));

    // The page is open, so this press closes it and must not ask for another visit; the count of
    // requests stays at one.
    panel->mInteractBtn->Click();
    EXPECT_FALSE(panel->CityPageOpen());
    EXPECT_EQ(server->SentOf<msg::map::VisitCityReq>(Code::Msg_Map_VisitCityReq).size(), 1u);

    // A city with no building shows only the enter button, growing from 0.225 s; another touch closes it.
    app::PlayerInfoInstance::Instance().FamilyLevel = 3;
    Touch(msg::enums::citySprite, kFort);
    panel->mInteractBtn->Click();
    for (const auto& b : panel->mItemBtn) EXPECT_FALSE(b->transform()->parent()->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(enter->localScale().x, 0.0f);
    Seconds(0.1f);
    EXPECT_GT(enter->localScale().x, 0.0f);
    // No press on the page is involved here: touching another object is enough to close it.
    Touch(msg::enums::monster, kWolf);
    EXPECT_FALSE(panel->CityPageOpen());
}

// --- chests and their pieces ---

TEST_F(OuterCityActionsTest, ACoinChestReleasesTenPiecesAndOnlyTheLastSendsTheRequest) {
    // Item 5 is the coin, and it is the one that bursts into ten pieces; a chest of item 101 gives
    // a single piece in the tests below.
    auto pit = Chest(7, 5);
    Touch(msg::enums::pickup, 7);
    panel->OnButtonClick_mFightBtn();  // the button of a pick-up is the card's
    Step();
    EXPECT_EQ(Pieces(), 10u);
    // The opened chest is not destroyed but moved far below the map, so its object can still be
    // read while the pieces are out.
    EXPECT_LT(pit->gameObject->transform()->position().y, -900.0f);
    Seconds(1.6f);  // the last piece lands at 1.175 s and rests 0.5 s; the others may have arrived
    EXPECT_GE(Pieces(), 1u);
    EXPECT_TRUE(Pickups().empty());
    Seconds(2.0f);
    // Ten pieces have arrived but there is one request, and it carries the chest's sprite id.
    EXPECT_EQ(Pickups(), std::vector<std::int64_t>{7});
    EXPECT_TRUE(panel->ListPickUpItemFlying.empty());
    EXPECT_EQ(Pieces(), 0u);
}

TEST_F(OuterCityActionsTest, TwoChestsOpenedTogetherEachSendTheirRequest) {
    // Ids whose pieces would share keys if the key were built from the id and the piece number.
    Chest(7, 5);
    Chest(100007, 101);
    panel->OpenPickUpItem(WorldObjects::Find<world::PickUpItem>(7));
    panel->OpenPickUpItem(WorldObjects::Find<world::PickUpItem>(100007));
    Step();
    // Ten coin pieces and one of item 101. If two pieces shared a key, one record would replace
    // the other and the count would fall short.
    EXPECT_EQ(Pieces(), 11u);
    Seconds(4.0f);
    auto sent = Pickups();
    // Which chest finishes first is not part of the rule, so the ids are sorted before they are
    // compared.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::int64_t>{7, 100007}));
}

// The server repeats the notice of the player's own pick-up, each opening it: one opening and one
// request until the answer; a refusal lets it be tried again.
TEST_F(OuterCityActionsTest, AChestOpensAndAsksOnceUntilItsPickUpIsAnswered) {
    AddTip(61, "tip_pickup_gone");
    auto pit = Chest(7, 101);
    // The three calls come without a step between them, so the guard has to work from the first
    // call on and not from the first frame or the request.
    for (int i = 0; i < 3; ++i) panel->OpenPickUpItem(pit);
    Step();
    EXPECT_EQ(Pieces(), 1u);
    Seconds(4.0f);
    EXPECT_EQ(Pickups(), std::vector<std::int64_t>{7});
    // The request is out but unanswered, so the chest still counts as taken: another opening must
    // neither release pieces nor send anything.
    panel->OpenPickUpItem(pit);
    Seconds(4.0f);
    EXPECT_EQ(Pickups(), std::vector<std::int64_t>{7});

    msg::map::PickupItemAck refused;
    refused.set_code(61);
    // The refusal names the chest, which lets the panel open up this one for another try.
    refused.set_pickupitemspriteid(7);
    server->Inject(Code::Msg_Map_PickupItemAck, refused);
    Step();
    panel->OpenPickUpItem(pit);
    Seconds(4.0f);
    EXPECT_EQ(Pickups(), (std::vector<std::int64_t>{7, 7}));
}

TEST_F(OuterCityActionsTest, PiecesFlyAtEightTimesTheirDistanceAndAtLeastFortyUnitsASecond) {
    // Pieces aim at a point one unit above the troop, so the distances below are measured from
    // there.
    const Vector3 q = own->gameObject->transform()->position() + Vector3(0, 1, 0);
    for (float d : {50.0f, 3.0f}) {
        auto piece = engine::GameObject::Create("piece");
        piece->transform()->SetPosition(q + Vector3(d, 0, 0));
        // The pieces are put straight into the flying list, past the opening of a chest, so the
        // speed can be checked from known distances.
        panel->ListPickUpItemFlying.push_back({piece, 0, 0});
    }
    auto far = panel->ListPickUpItemFlying[0].piece->transform();
    auto near = panel->ListPickUpItemFlying[1].piece->transform();
    Frames(1);  // 0.05 s
    // At 50 units the speed is 8 times 50, or 400, so 0.05 s covers 20 and leaves 30. At 3 units
    // the same rule would give 24, below the minimum of 40, so the piece covers 2 and is left with
    // 1.
    EXPECT_NEAR(far->position().x - q.x, 50.0f - 400.0f * 0.05f, 1e-3f);
    EXPECT_NEAR(near->position().x - q.x, 3.0f - 40.0f * 0.05f, 1e-3f);
    EXPECT_TRUE(Pickups().empty());
}

TEST_F(OuterCityActionsTest, AChestWithoutItsSceneObjectIsRetriedOnlyWhileItIsOnTheMap) {
    auto late = Chest(7, 101, false);
    panel->OpenPickUpItem(late);
    // There is nothing to open during this time. The object placed afterwards has to be found by a
    // retry, since OpenPickUpItem is not called again.
    Seconds(0.3f);
    Place(*late);
    Seconds(0.3f);
    EXPECT_EQ(Pieces(), 1u);

    auto gone = Chest(8, 101, false);
    panel->OpenPickUpItem(gone);
    // The chest leaves the registry before its object appears, so a retry that looked just at the
    // object would open it. The one piece still counted is that of chest 7.
    WorldObjects::Erase(8);
    Place(*gone);
    Seconds(1.0f);
    EXPECT_EQ(Pieces(), 1u);
}

TEST_F(OuterCityActionsTest, TheAnswerOfAFailedPickUpHidesTheCardAndASoldierIsAnnounced) {
    AddTip(61, "tip_pickup_gone");
    AddText("tip_pickup_gone", "Gone");
    Chest(7, 101);
    Touch(msg::enums::pickup, 7);
    ASSERT_TRUE(CardShown());
    msg::map::PickupItemAck ack;
    ack.set_code(61);
    server->Inject(Code::Msg_Map_PickupItemAck, ack);
    Step();
    // This refusal carries no sprite id, and the open card must close all the same.
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Gone"});

    std::vector<std::shared_ptr<features::HUDRewardTips>> tips;
    core::EventManager::Instance().Subscribe(
        core::HUDRewardTips, core::MyEventAction<std::shared_ptr<features::HUDRewardTips>>::FromClosure(
                                 [&tips](std::shared_ptr<features::HUDRewardTips> t) { tips.push_back(t); }, &tips));
    ack.set_code(0);
    // The same message is sent twice, without a soldier and then with one, and a single
    // announcement is expected for the two.
    server->Inject(Code::Msg_Map_PickupItemAck, ack);  // an item: nothing
    ack.mutable_pickupiteminfo()->set_soldiercfgid(201);
    server->Inject(Code::Msg_Map_PickupItemAck, ack);
    Step(2);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->resFormType, features::GetResFormType::MapReward);
    ASSERT_EQ(tips[0]->rewards.size(), 1u);
    const auto& r = *tips[0]->rewards[0];
    EXPECT_EQ(r.Icon, "ico_archer");
    EXPECT_EQ(r.Quality, 4);
    EXPECT_EQ(r.Count, 1);
    // The shown name joins two texts: the soldier's name and the one for its level, where level 3
    // leads to soldier_level_03 and so to III. The whole is then coloured by quality 4.
    EXPECT_EQ(r.Name, app::ColorInstance::Instance().NameAddColor("ArcherIII", 4, false));
}

TEST_F(OuterCityActionsTest, APanelShownAgainHearsThePickUpAnswerOnce) {
    AddTip(61, "tip_pickup_gone");
    AddText("tip_pickup_gone", "Gone");
    msg::map::PickupItemAck ack;
    ack.set_code(61);
    // Hiding has to take the panel off the network message, or the refusal below would still raise
    // a tip.
    panel->OnHide();
    server->Inject(Code::Msg_Map_PickupItemAck, ack);
    Step();
    EXPECT_TRUE(tipRoot->Tips().empty());
    auto hud = ui::UIMain::Instance();
    hud->OnShow(app::UIComponent::NoData());
    // The second show comes without a hide in between. If it subscribed again, one refusal would
    // give two tips.
    hud->OnShow(app::UIComponent::NoData());
    server->Inject(Code::Msg_Map_PickupItemAck, ack);
    Step();
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Gone"});
}

// --- auto battle ---

TEST_F(OuterCityActionsTest, AutoBattleIsFreeOrOfferedForItsCostOrRefusedForTooFewDiamonds) {
    // The button stays locked without its unlock rows; its action is pressed directly.
    app::PlayerInfoInstance::Instance().CanFreeHangOut = true;
    panel->OnButtonClick_mAutoBtn();
    // The free run goes out at once, without a question; this first request is included in the
    // totals of the cases below.
    EXPECT_EQ(HangOuts(), 1u);
    EXPECT_FALSE(app::UIManager::Instance().FindOpen(ui::UIMessagePop::kName));

    app::PlayerInfoInstance::Instance().CanFreeHangOut = false;
    struct Case {
        std::int64_t diamonds;
        const char* text;
        const char* button;
        std::size_t sent;
    };
    // The cost is 50, so 50 diamonds are just enough and 49 are one short. The total rises from 1
    // to 2 with the first case and stays at 2 with the second, where the button merely closes the
    // message.
    const Case cases[] = {{50, "Fight for 50?", "Go", 2}, {49, "Too few", "Close", 2}};
    for (const auto& c : cases) {
        features::ItemInstance::Instance().PlayerCurrencies[1] = c.diamonds;
        panel->OnButtonClick_mAutoBtn();
        Step();
        auto go = app::UIManager::Instance().FindOpen(ui::UIMessagePop::kName);
        ASSERT_TRUE(go) << c.diamonds;
        auto pop = go->GetComponent<ui::UIMessagePop>();
        EXPECT_EQ(pop->mItemTitle->text(), c.text);
        EXPECT_EQ(pop->mConfimText->text(), c.button);
        pop->mConfimBtn->Click();
        Step();
        EXPECT_EQ(HangOuts(), c.sent) << c.diamonds;
        EXPECT_FALSE(app::UIManager::Instance().FindOpen(ui::UIMessagePop::kName)) << c.diamonds;
    }
}

TEST_F(OuterCityActionsTest, TheCountdownShowsTheRemainingTimeAndItsShare) {
    auto& game = app::GameInstance::Instance();
    auto countDown = panel->mCountDown->gameObject();
    EXPECT_FALSE(countDown->activeSelf());
    game.remainHangOutTime = 65000.0f;
    Frames(1);
    EXPECT_TRUE(countDown->activeSelf());
    // The time is held in milliseconds and a frame takes off 50: 65000 becomes 64950, which is 64
    // whole seconds. The bar divides the same 64950 by the 600 s of the table, taken as 600000.
    EXPECT_EQ(panel->mAutoTime->text(), "01:04");
    EXPECT_NEAR(panel->mAutoFill->fillAmount(), 64950.0f / 600000.0f, 1e-5f);
    // Less than one frame's worth is left, so the next frame uses it up. That frame still shows
    // 00:00 and the frame after it hides the countdown.
    game.remainHangOutTime = 40.0f;
    Frames(1);
    EXPECT_EQ(panel->mAutoTime->text(), "00:00");
    Frames(1);
    EXPECT_FALSE(countDown->activeSelf());

    // Seconds beyond 32 bits take the checked conversion's stated result instead of undefined behaviour.
    game.remainHangOutTime = 5e15f;
    // 5e15 milliseconds are 5e12 seconds, far above the largest 32-bit value of about 2.1e9.
    Frames(1);
    EXPECT_EQ(panel->mAutoTime->text(),
              app::TimeInstance::SecondToCountDownWithOutHour(std::numeric_limits<std::int32_t>::min()));

    // A length of 0 in the table gives an empty bar.
    AddConst(140, "auto_length", 0.0f);
    game.remainHangOutTime = 5000.0f;
    Frames(1);
    // The share cannot be formed by dividing by this length, so the code has to treat 0 as a case
    // of its own.
    EXPECT_EQ(panel->mAutoFill->fillAmount(), 0.0f);
    // The remaining time is held in a shared instance, so the countdown is ended before the test
    // finishes.
    game.remainHangOutTime = 0.0f;
}

// --- lifetime ---

TEST_F(OuterCityActionsTest, TheHudGoneOnAnArenaTripWithPiecesFlyingTouchesNothing) {
    // The chests lie at x 110, z 100, roughly 1970 units away, so their pieces are still on the
    // way when the HUD goes.
    own->gameObject->transform()->SetPosition(Vector3(1500, 10, 1500));  // a long flight
    Chest(7, 5);
    Chest(8, 101);
    panel->OpenPickUpItem(WorldObjects::Find<world::PickUpItem>(7));
    Seconds(1.6f);  // the first chest's pieces fly
    panel->OpenPickUpItem(WorldObjects::Find<world::PickUpItem>(8));
    // Opens the page directly, without touch, level check or visit request, because the test needs
    // just its enter button.
    panel->ShowCityBtnList(kTown);
    Seconds(0.6f);  // the second chest's piece is still in the air
    ASSERT_FALSE(panel->ListPickUpItemFlying.empty());
    // The first chest may or may not have sent its request by now, so the list is kept as it is
    // and compared later, not assumed to be empty.
    const auto before = Pickups();
    std::weak_ptr<OuterCity> weak = panel;
    panel->mEnterBtn->Click();  // the page's arena button: the trip closes the HUD
    // The test's own pointer would keep the panel in memory. With it dropped, the weak pointer
    // tells whether the panel was released, or is still held somewhere but dead for the engine;
    // both are accepted.
    panel.reset();
    Step();
    EXPECT_TRUE(weak.expired() || !engine::Alive(weak.lock()));
    EXPECT_EQ(OuterCity::Instance(), nullptr);
    EXPECT_FALSE(app::UIManager::Instance().FindOpen("UIMain"));
    // Long enough for waiting timers and flying pieces to have finished had they lived on. An
    // unchanged list shows that none of them sent a request after the HUD closed.
    Seconds(5.0f);
    EXPECT_EQ(Pickups(), before);
}

}  // namespace

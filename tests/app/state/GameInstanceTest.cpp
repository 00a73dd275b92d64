/*
 * Exercises GameInstance, the game-wide state object, through its public calls and through
 * messages and events injected at a fake server. The tests fill allWorldObjDics directly, install
 * hooks in place of other subsystems, and read results from the id sets, the UI stack and the
 * recording tip layer. A parameterised suite at the end covers how a network event is handled
 * depending on the current module, reachability and an earlier logout notice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene/ArenaModule.h"
#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Misses.h"
#include "platform/engine/NetworkReachability.h"
#include "protocol/MsgCode.h"
#include "protocol/MsgFactory.h"
#include "protocol/login.pb.h"
#include "protocol/player.pb.h"
#include "tables/city/City.pb.h"
#include "tests/app/state/StateScreens.h"

namespace {

using app::GameInstance;

GameInstance& game() { return GameInstance::Instance(); }

// Registers an object under its id with a live game object at the given position. T picks the
// class and type the sprite kind separately, so a test can make the two disagree.
template <class T = app::WorldObject>
std::shared_ptr<T> AddObject(std::int64_t id, msg::enums::SpriteType type, engine::Vector3 at = {}) {
    auto obj = std::make_shared<T>();
    obj->id = id;
    obj->type = type;
    obj->gameObject = engine::GameObject::Create("obj" + std::to_string(id));
    obj->gameObject->transform()->SetPosition(at);
    game().allWorldObjDics[id] = obj;
    return obj;
}

class CountingTroop : public app::WorldTroop {
public:
    int refreshes = 0;
    void ShowRefresh() override { ++refreshes; }
};

using GameInstanceTest = statetest::StateFixture;

TEST_F(GameInstanceTest, InitEmptiesTheWorldSetsRunsTheStoresInOrderAndForgetsTheLogout) {
    std::vector<int> order;
    // Each store gets an initialiser that records its own index. The loop is bounded by
    // Store::Count, so a newly added store is covered without editing the test.
    for (int i = 0; i < static_cast<int>(GameInstance::Store::Count); ++i) {
        game().SetStoreInit(static_cast<GameInstance::Store>(i), [&order, i] { order.push_back(i); });
    }
    // Puts something in each set and flag that Init is expected to clear; without this, the checks
    // below would pass on a fresh instance.
    AddObject(5, msg::enums::monster);
    game().toDestroyWorldObjList.insert(5);
    game().collideCheckList.insert(5);
    game().keepKickOff = true;
    game().mPID = 77;

    game().Init();

    std::vector<int> expected(static_cast<int>(GameInstance::Store::Count));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(game().allWorldObjDics.empty());
    EXPECT_TRUE(game().toDestroyWorldObjList.empty());
    EXPECT_TRUE(game().collideCheckList.empty());
    EXPECT_FALSE(game().keepKickOff);
    EXPECT_EQ(game().mPID, 77);  // not reset
}

TEST_F(GameInstanceTest, GmListIsGroupedInTheOrderGroupsFirstAppear) {
    GameInstance::GmCommandGroups groups;
    game().hooks().gmCommands = [&groups](GameInstance::GmCommandGroups g) { groups = std::move(g); };
    msg::player::GmNtf ntf;
    for (auto [group, name] : {std::pair{"items", "add"}, {"world", "tp"}, {"items", "clear"}}) {
        auto* info = ntf.add_gminfos();
        info->set_group(group);
        info->set_name(name);
        info->set_title(std::string(name) + " title");
        info->set_comment("{id} {count}");
    }
    server->Inject(msg::MsgCode::Msg_Player_GmNtf, ntf);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.begin()->first, "items");
    ASSERT_EQ(groups["items"].size(), 2u);
    EXPECT_EQ(groups["items"][0].name, "add");
    EXPECT_EQ(groups["items"][1].name, "clear");
    EXPECT_EQ(groups["items"][1].title, "clear title");
    EXPECT_EQ(groups["world"][0].comment, "{id} {count}");
}

TEST_F(GameInstanceTest, WorldMapNoticesReachTheirInstalledBodiesAndAreIgnoredOtherwise) {
    std::vector<std::int32_t> seen;
    game().SetNoticeHandler(msg::MsgCode::Msg_Map_EnterMapNtf, [&seen](const GameInstance::MessagePtr& m) {
        // Records the code only when a message object really arrives, so a call with null would
        // leave the list empty and fail the test.
        if (m) seen.push_back(msg::MsgCode::Msg_Map_EnterMapNtf);
    });
    // 4242 is not a code that accepts a handler, so installing one throws instead of being
    // silently dropped.
    EXPECT_THROW(game().SetNoticeHandler(4242, nullptr), platform::ArgumentException);
    // The handler looks only at whether there is a message, so the payload type does not matter
    // here.
    msg::login::LoginAck anyMessage;
    server->Inject(msg::MsgCode::Msg_Map_EnterMapNtf, anyMessage);
    server->Inject(msg::MsgCode::Msg_Map_SpriteNtf, anyMessage);  // no body installed
    EXPECT_EQ(seen, (std::vector<std::int32_t>{msg::MsgCode::Msg_Map_EnterMapNtf}));
}

TEST_F(GameInstanceTest, CurrentCityConfigIdPrefersTheExplicitOneThenTheWorldCityThenTheTable) {
    auto city = AddObject<app::WorldCity>(900, msg::enums::citySprite);
    city->cityCfgId = 31;
    game().hooks().cityTableHasKey = [](std::int32_t key) { return key == 12; };

    struct Case {
        std::int32_t explicitId;
        std::int64_t showId;
        std::int32_t expected;
    };
    // In turn: world city 900 supplies its cityCfgId 31; an explicit 5 wins over that same city;
    // 12 has no world object but is a table key, so it is returned itself; 13 is neither, so the
    // result is 0.
    for (const Case& c : {Case{0, 900, 31}, Case{5, 900, 5}, Case{0, 12, 12}, Case{0, 13, 0}}) {
        game().SetCurShowCityCfgID(c.explicitId);
        game().curShowCityID = c.showId;
        EXPECT_EQ(game().curShowCityCfgID(), c.expected) << c.explicitId << " " << c.showId;
    }
}

TEST_F(GameInstanceTest, WithoutTheCityTableNoKeyIsACityAndThatIsReportedOnce) {
    game().curShowCityID = 12;
    // Two lookups follow but one entry is expected, so the missing table hook is reported on the
    // first and kept quiet afterwards.
    engine::LogCapture log;
    EXPECT_EQ(game().curShowCityCfgID(), 0);
    EXPECT_EQ(game().curShowCityCfgID(), 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// Asking the table whether the shown id is a city is a question: an id that is none (0 while no city
// is shown, as the HUD's recruitment opens) is no missing row.
TEST_F(GameInstanceTest, AShownIdThatIsNoCityIsNoMissingRow) {
    // Only city 12 has a row. Ids 0 and 13 must give 0 without counting as a missed row or writing
    // a log line.
    ExcelToProtobuf::City row;
    row.set_id(12);
    AddRow("Table_City", tables_test::Entry(12, row));
    // The miss counter is global, so it is zeroed to count only the lookups below.
    engine::Misses::Reset();
    engine::LogCapture log;
    for (const auto& [shown, expected] : {std::pair<std::int64_t, std::int32_t>{0, 0}, {13, 0}, {12, 12}}) {
        game().curShowCityID = shown;
        EXPECT_EQ(game().curShowCityCfgID(), expected) << shown;
    }
    EXPECT_EQ(engine::Misses::Count(engine::MissKind::TableRow), 0u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameInstanceTest, PickUpsInRangeAreTheOnlyObjectsFoundAndTheRadiusIsInclusive) {
    // At (3, 0, 4) the object is exactly 5 away from the origin, which tests the edge of the
    // radius.
    AddObject(1, msg::enums::pickup, {3, 0, 4});
    AddObject(2, msg::enums::pickup, {0, 0, 0});
    AddObject(3, msg::enums::monster, {0, 0, 0});
    auto gone = AddObject(4, msg::enums::pickup, {0, 0, 0});
    // The entry stays in allWorldObjDics while its game object is gone, so the search has to skip
    // such leftovers.
    engine::EngineObject::Destroy(gone->gameObject);

    EXPECT_EQ(game().GetPickUpItemsInRange({0, 0, 0}, 0.0f), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(game().GetPickUpItemsInRange({0, 0, 0}, 5.0f), (std::vector<std::int64_t>{1, 2}));
    // A negative radius finds nothing, not even object 2 at distance 0. Comparing squared
    // distances without a sign check would break this, since (-1) * (-1) = 1.
    EXPECT_TRUE(game().GetPickUpItemsInRange({0, 0, 0}, -1.0f).empty());
}

TEST_F(GameInstanceTest, RefreshAllTroopRedrawsPlayerTroopsOnly) {
    auto a = AddObject<CountingTroop>(1, msg::enums::playerTroop);
    // The same class as the troop but another sprite type, which shows that the type decides who
    // is refreshed.
    auto city = AddObject<CountingTroop>(2, msg::enums::citySprite);
    game().RefreshAllTroop();
    EXPECT_EQ(a->refreshes, 1);
    EXPECT_EQ(city->refreshes, 0);
}

TEST_F(GameInstanceTest, ConstAndSwitchLookupsByKey) {
    AddConst(34, "player_collect_target", 2.5f);
    AddSwitch(1, "JoystickGuide", true, false);
    AddSwitch(2, "OnlineOnly", false, true);
    EXPECT_FLOAT_EQ(game().GetConst("player_collect_target"), 2.5f);
    EXPECT_TRUE(game().GetSwitch("JoystickGuide"));
    EXPECT_FALSE(game().GetSwitch("OnlineOnly"));  // the Online column is not read
    engine::LogCapture log;
    // Unknown keys fall back to 0 and false, and the two lookups leave two log entries.
    EXPECT_FLOAT_EQ(game().GetConst("nope"), 0.0f);
    EXPECT_FALSE(game().GetSwitch("nope"));
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST_F(GameInstanceTest, LogoutNoticeShowsItsCodeAndSuppressesTheReconnectScreen) {
    Enter("TheWorld");
    msg::login::LogoutNtf logout;
    logout.set_code(7);
    server->Inject(msg::MsgCode::Msg_Login_LogoutNtf, logout);
    // The spelling has to match the text the game builds, letter for letter.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Recive Logout command, Code:7"}));
    EXPECT_TRUE(game().keepKickOff);
    // The same event opens UIReconnect in the "World" case of the suite below; here the flag set
    // by the logout notice holds it back.
    server->Event(30003);
    EXPECT_EQ(ui().FindOpen("UIReconnect"), nullptr);
}

TEST_F(GameInstanceTest, ArenaEntryCoversTheScreenThenTravelsAndClosesTheCityScreens) {
    Enter("TheWorld");
    ui().ShowUIAsync("UIMain", nullptr);
    ui().ShowUIAsync("UIInCity", nullptr);
    // The screens are opened asynchronously, so a step is run before entering the arena; otherwise
    // there might be nothing open for EnterArena to close.
    Step();

    game().EnterArena();
    EXPECT_TRUE(game().PassNormalArena);
    // Exactly one cover is expected, and the normal entry uses the white one.
    ASSERT_EQ(tipRoot->shown.size(), 1u);
    EXPECT_EQ(tipRoot->shown[0], "white:100%");
    EXPECT_TRUE(app::MapManager::Instance().IsInArenaMap());
    EXPECT_FALSE(app::MapManager::Instance().IsInWorldMap());
    EXPECT_EQ(ui().FindOpen("UIMain"), nullptr);
    EXPECT_EQ(ui().FindOpen("UIInCity"), nullptr);
    // The request can be sent only if its message type is registered with the factory, so the
    // expected count follows from that instead of being fixed.
    const bool requestBuilt = msg::MsgFactory::Instance().Prototype(msg::MsgCode::Msg_City_EnterArenaReq) != nullptr;
    EXPECT_EQ(server->sent().size(), requestBuilt ? 1u : 0u);

    // The first arena uses the cloud cover and leaves the city screen open.
    tipRoot->shown.clear();
    ui().ShowUIAsync("UIInCity", nullptr);
    game().FirstEnterArena();
    EXPECT_TRUE(game().PassFirstArena);
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"cloud:100%"}));
    // UIInCity was reopened just above, so this proves that the first entry leaves it alone,
    // unlike EnterArena.
    EXPECT_NE(ui().FindOpen("UIInCity"), nullptr);

    // With the tip layer's ShowNext flag the normal entry takes the cloud cover too.
    tipRoot->shown.clear();
    tipRoot->showNext = true;
    game().EnterArena();
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"cloud:100%"}));
}

// --- reconnection, by current module, reachability and logout notice ---

struct ReconnectCase {
    const char* name;
    const char* scene;  // nullptr: no scene switcher at all
    // Also picks the event that is raised: 30003 when reachable, 30004 when not.
    bool reachable;
    // A logout notice is injected before the network event.
    bool kickedOff;
    bool unavailableTip;
    // UILogin is closed at once and comes back after a delay.
    bool loginReopened;
    bool reconnectScreen;
    // The monster is queued in toDestroyWorldObjList; the player's own troop and the city never
    // are.
    bool cacheReleased;
};

class ReconnectTest : public statetest::StateFixture, public ::testing::WithParamInterface<ReconnectCase> {};

TEST_P(ReconnectTest, ReactsByModule) {
    const auto& c = GetParam();
    if (c.scene) Enter(c.scene);
    AddObject<app::WorldTroop>(1, msg::enums::playerTroop);
    // Object 1 is made the player's own troop, because the release of cached objects is expected
    // to spare it.
    game().SetOwnPlayerTroopData(std::static_pointer_cast<app::WorldTroop>(game().allWorldObjDics[1]));
    AddObject(2, msg::enums::monster);
    AddObject(3, msg::enums::citySprite);
    if (c.kickedOff) {
        msg::login::LogoutNtf logout;
        server->Inject(msg::MsgCode::Msg_Login_LogoutNtf, logout);
    }
    // Drops whatever the entry and the logout notice showed, so that only the reaction to the
    // network event is counted.
    tipRoot->shown.clear();
    // Reachability is set before the event, since the handler runs inside the call and reads it
    // there.
    if (!c.reachable) engine::SetInternetReachability(engine::NetworkReachability::NotReachable);

    server->Event(c.reachable ? 30003 : 30004);

    const auto tips = tipRoot->Tips();
    EXPECT_EQ(std::count(tips.begin(), tips.end(), GameInstance::kNetworkUnavailable), c.unavailableTip ? 1 : 0);
    EXPECT_EQ(game().toDestroyWorldObjList.contains(2), c.cacheReleased);
    EXPECT_FALSE(game().toDestroyWorldObjList.contains(1));
    EXPECT_FALSE(game().toDestroyWorldObjList.contains(3));
    EXPECT_EQ(ui().FindOpen("UIReconnect") != nullptr, c.reconnectScreen);
    if (c.loginReopened) {
        EXPECT_EQ(ui().FindOpen("UILogin"), nullptr);  // every screen of the stack closed
        // Brackets the delay: still closed after 0.4 s, open after 0.7 s in total.
        engine::FrameLoop::Instance().StepSeconds(0.4f);
        EXPECT_EQ(ui().FindOpen("UILogin"), nullptr);
        engine::FrameLoop::Instance().StepSeconds(0.3f);
    } else {
        // Waits the same 0.7 s in total, so a login screen that reopened by mistake would have
        // appeared by now.
        engine::FrameLoop::Instance().StepSeconds(0.7f);
    }
    auto login = ui().FindOpen("UILogin");
    EXPECT_EQ(login != nullptr, c.loginReopened);
    if (c.loginReopened) {
        // Guards the dereference on the next line; a failed ASSERT leaves the test here instead of
        // crashing.
        ASSERT_NE(Screen(login), nullptr);
        EXPECT_EQ(Screen(login)->lastData, "0");
    }
    if (c.reconnectScreen) {
        EXPECT_EQ(Screen(ui().FindOpen("UIReconnect"))->lastData, "0");
    }
}

// Flags after the scene are reachable, kickedOff, unavailableTip, loginReopened, reconnectScreen,
// cacheReleased. Being offline always shows the tip. The login scene reopens its screen in each
// case, even after a logout. In the world, a plain disconnect releases objects and opens
// UIReconnect, going offline releases objects without that screen, and a logout suppresses both.
// The arena and the state without a module do nothing beyond the tip.
INSTANTIATE_TEST_SUITE_P(
    Modules, ReconnectTest,
    ::testing::Values(
        ReconnectCase{"NoModule", nullptr, true, false, false, false, false, false},
        ReconnectCase{"NoModuleOffline", nullptr, false, false, true, false, false, false},
        ReconnectCase{"Login", "LoginScene", true, false, false, true, false, false},
        ReconnectCase{"LoginOffline", "LoginScene", false, false, true, true, false, false},
        ReconnectCase{"LoginAfterLogout", "LoginScene", true, true, false, true, false, false},
        ReconnectCase{"World", "TheWorld", true, false, false, false, true, true},
        ReconnectCase{"WorldAfterLogout", "TheWorld", true, true, false, false, false, false},
        ReconnectCase{"WorldOffline", "TheWorld", false, false, true, false, false, true},
        ReconnectCase{"Arena", "Arena", true, false, false, false, false, false},
        ReconnectCase{"ArenaOffline", "Arena", false, false, true, false, false, false}),
    [](const ::testing::TestParamInfo<ReconnectCase>& info) { return std::string(info.param.name); });

}  // namespace

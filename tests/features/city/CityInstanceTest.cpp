/*
 * Feeds the city store notices from the fixture's server and checks what it then answers about
 * owners, visits and teleport targets, and which screens it opens. Messages injected through the
 * server fill the store's lists; table rows supply what no notice has named. Troop entries also
 * depend on arena progress, the two pass flags in GameInstance and the main troop id, so each
 * entry test sets these before it sends the notice. Counters and a recording troop stand at the
 * far end of the hooks, which lets a test prove that something did not happen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/state/WorldObject.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "protocol/player.pb.h"
#include "tables/city/City.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::ArenaInstance;
using features::CityInstance;
using msg::MsgCode;

// The id the mainTroopId hook reports by default. A troop has to be stored under this same id for
// its notices to count as the main troop's.
constexpr std::int64_t kMainTroop = 20001;

// Runs the base method first, so InCityId still changes as usual, then keeps the argument. The
// list shows the number and order of calls, and an empty list shows that the entry left the troop
// alone.
class RecordingTroop : public app::WorldTroop {
public:
    std::vector<std::int64_t> cities;
    void InCityChange(std::int64_t inCityId) override {
        WorldTroop::InCityChange(inCityId);
        cities.push_back(inCityId);
    }
};

class CityStoreTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        CityInstance::InstallHooks();
        app::PlayerInfoInstance::Instance().Init();
        store().Init();
        // With Init run twice, the tests also require that a repeated call adds no second handler:
        // the airdrop test accepts a single event for its notice.
        store().Init();
        Listen(core::AirdropNtf);
        tipRoot->holdCovers = true;
        // Reads the field at call time, so a test can change mainTroop after SetUp and the next
        // notice sees the new value.
        app::GameInstance::Instance().hooks().mainTroopId = [this] { return mainTroop; };
        ui::UIKitHooks::Current().nextCheckBtnState = [this] { ++btnChecks; };
        store().hooks().arenaGiftPage = [this](const std::shared_ptr<engine::GameObject>&) { ++giftPages; };
        for (const char* name : {CityInstance::kArenaLobby, CityInstance::kInCity}) AddScreen(name);
        RegisterScreens({CityInstance::kArenaLobby, CityInstance::kInCity});
        SetRows({{CityInstance::kArenaLobby, 1, false}, {CityInstance::kInCity, 1, false}});
        UsePack();
    }
    static CityInstance& store() { return CityInstance::Instance(); }

    void AddCity(std::int32_t id, std::int32_t type, std::int32_t kingdom, std::int32_t region) {
        ExcelToProtobuf::City row;
        row.set_id(id);
        row.set_type(type);
        row.set_kingdom(kingdom);
        row.set_region(region);
        AddRow("Table_City", tables_test::Entry(id, row));
    }
    // Sends the pairs as one notice of city id and kingdom id instead of writing to DicCityOwner,
    // so the store's own handling of rows and duplicates is what gets tested.
    void Owners(std::vector<std::pair<std::int32_t, std::int32_t>> owners) {
        msg::map::CityOwnerNtf ntf;
        for (auto [city, kingdom] : owners) {
            auto* o = ntf.add_cityowners();
            o->set_citycfgid(city);
            o->set_kingdomid(kingdom);
        }
        server->Inject(MsgCode::Msg_Map_CityOwnerNtf, ntf);
    }
    // An empty argument still sends a notice, one that lists no cities.
    void Visited(std::vector<std::int32_t> cities) {
        msg::map::VisitCityListNtf ntf;
        for (auto c : cities) ntf.add_citys(c);
        server->Inject(MsgCode::Msg_Map_VisitCityListNtf, ntf);
    }
    // The world object dictionary and the caller share the troop: the store finds it there by id,
    // and the test reads its record through the returned pointer.
    std::shared_ptr<RecordingTroop> Troop(std::int64_t id) {
        auto troop = std::make_shared<RecordingTroop>();
        troop->id = id;
        troop->type = msg::enums::playerTroop;
        app::GameInstance::Instance().allWorldObjDics[id] = troop;
        return troop;
    }
    // City 0 means the troop has left. The three steps give a screen requested by the notice time
    // to open before the caller checks for it.
    void Enter(std::int64_t troop, std::int32_t city) {
        msg::city::EnterOrLeaveCityNtf ntf;
        ntf.set_troopid(troop);
        ntf.set_cityid(city);
        server->Inject(MsgCode::Msg_City_EnterOrLeaveCityNtf, ntf);
        Step(3);
    }
    static bool Open(const char* name) { return ui().FindOpen(name) != nullptr; }
    static void Arena(std::int32_t level, std::int32_t stage) {
        ArenaInstance::Instance().SetArenaLevel(level);
        ArenaInstance::Instance().SetArenaStage(stage);
    }

    // Setting this to 0 stands for a player without a main troop.
    std::int64_t mainTroop = kMainTroop;
    int btnChecks = 0;
    int giftPages = 0;
};

TEST_F(CityStoreTest, OwnersComeFromTheTableUntilANoticeNamesThem) {
    AddCity(1, 2, 7, 100);
    AddCity(2, 3, 7, 100);
    AddCity(3, 1, 7, 101);
    AddCity(4, 2, 8, 102);
    EXPECT_EQ(store().GetCityOwner(1), 7);
    // City 1 entered DicCityOwner with the lookup above, so the notice changes its value in place
    // and adds city 4 behind it. The next two lookups then add 2 and 3.
    Owners({{1, 9}, {4, 7}});
    EXPECT_EQ(store().GetCityOwner(1), 9);
    EXPECT_EQ(store().GetCityOwner(2), 7);
    EXPECT_EQ(store().GetCityOwner(3), 7);
    // In first-added order: 1 (now 9), 4, 2, 3; type 1 is left out, a region counts per city.
    EXPECT_EQ(store().GetAllRegionIDInKingdom(7), (std::vector<std::int32_t>{102, 100}));
    // A notice merges into what is known: city 4 is not named here and stays with 7. City 1
    // returns at its old first place, so its region 100 now leads the list.
    Owners({{1, 7}});
    EXPECT_EQ(store().GetAllRegionIDInKingdom(7), (std::vector<std::int32_t>{100, 102, 100}));
    EXPECT_TRUE(store().GetAllRegionIDInKingdom(55).empty());
}

TEST_F(CityStoreTest, ACityWithoutARowIsSkippedAndOwnsNothing) {
    AddCity(1, 2, 7, 100);
    Owners({{1, 7}, {404, 7}});
    EXPECT_EQ(store().DicCityOwner.count(404), 0u);
    EXPECT_EQ(store().GetAllRegionIDInKingdom(7), std::vector<std::int32_t>{100});
    // An unknown city answers 0, and the lookup must not leave an entry behind, which the next
    // line checks.
    EXPECT_EQ(store().GetCityOwner(405), 0);
    EXPECT_EQ(store().DicCityOwner.count(405), 0u);
}

// One notice naming 100,000 cities with no row writes a few lines and still takes the known ones.
TEST_F(CityStoreTest, ANoticeOfManyUnknownCitiesLogsAFewLines) {
    AddCity(1, 1, 9, 1);
    engine::LogCapture capture;
    std::vector<std::pair<std::int32_t, std::int32_t>> owners;
    for (std::int32_t id = 1000; id < 101000; ++id) owners.emplace_back(id, 7);
    // The known city comes last, so the store has to work through all 100,000 unknown ids before
    // it. Its owner must end as 7 from the notice, not 9 from its row.
    owners.emplace_back(1, 7);
    Owners(owners);
    std::size_t lines = 0;
    for (const auto& e : capture.Entries()) lines += e.message.find("has no City row") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, static_cast<std::size_t>(engine::Debug::kRepeatLines));
    EXPECT_EQ(store().DicCityOwner.count(1000), 0u);
    EXPECT_EQ(store().DicCityOwner[1], 7);
}

TEST_F(CityStoreTest, TeleportTargetsFollowTheTwoSwitches) {
    AddCity(1, 2, 7, 0);  // own kingdom's
    AddCity(2, 2, 8, 0);  // another kingdom's
    AddCity(3, 2, 8, 0);  // revive city, another kingdom's
    Visited({2});
    store().ReviveCityID = 3;
    struct Case {
        bool countryLimit, visitedOnly;
        std::int64_t kingdom;
        bool own, other, revive;
    };
    // With both switches on, city 1 fails for not being visited and city 2 for belonging to
    // kingdom 8. Kingdom 0 lifts the country limit, and the revive city stays open in all five
    // cases.
    const Case cases[] = {
        {false, false, 7, true, true, true},
        {false, true, 7, false, true, true},
        {true, false, 7, true, false, true},
        {true, false, 0, true, true, true},
        {true, true, 7, false, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Switch ids 1 and 2 are used again in each case, so the previous case's rows have to go
        // first.
        tables->assets.erase("Table_Switch");
        AddSwitch(1, "teleport_country_limit", c.countryLimit, false);
        AddSwitch(2, "visit_city_teleport", c.visitedOnly, false);
        features::KingdomInstance::Instance().PlayerKingdomId = c.kingdom;
        EXPECT_EQ(store().IsCanTransmit(1), c.own) << n;
        EXPECT_EQ(store().IsCanTransmit(2), c.other) << n;
        EXPECT_EQ(store().IsCanTransmit(3), c.revive) << n;
        ++n;
    }
}

TEST_F(CityStoreTest, VisitsAreOpenWithoutAKingdomElseToOwnCitiesAndTheReviveCity) {
    AddCity(1, 2, 7, 0);
    AddCity(2, 2, 8, 0);
    // A reference, so the assignments below change the kingdom store itself.
    auto& kingdom = features::KingdomInstance::Instance().PlayerKingdomId;
    kingdom = 0;
    EXPECT_TRUE(store().IsCanVisit(2));
    kingdom = 7;
    EXPECT_TRUE(store().IsCanVisit(1));
    EXPECT_FALSE(store().IsCanVisit(2));
    // City 2 was refused just above, so the revive id alone turns the answer around.
    store().ReviveCityID = 2;
    EXPECT_TRUE(store().IsCanVisit(2));
}

TEST_F(CityStoreTest, ListsFollowTheirNoticesTheTipAndThePlayerNotice) {
    auto* airdrops = &store().AirdropCityList;
    msg::map::AirDropCityNtf drops;
    drops.add_citys(5);
    drops.add_citys(3);
    server->Inject(MsgCode::Msg_Map_AirDropCityNtf, drops);
    EXPECT_EQ(store().AirdropCityList, (std::vector<std::int32_t>{5, 3}));
    // The notice fills the existing list instead of replacing the object, so a pointer taken
    // earlier still reaches the current cities.
    EXPECT_EQ(&store().AirdropCityList, airdrops);
    EXPECT_EQ(events, std::vector<std::string>{"31072"});
    app::GameInstance::Instance().hooks().airdropCities({8});
    EXPECT_EQ(store().AirdropCityList, std::vector<std::int32_t>{8});

    Visited({4, 2});
    EXPECT_TRUE(store().IsVisited(2));
    // Each visit notice replaces the whole list, so an empty one clears it.
    Visited({});
    EXPECT_FALSE(store().IsVisited(2));

    msg::player::PlayerBasicNtf basic;
    basic.set_maincityid(12);
    server->Inject(MsgCode::Msg_Player_PlayerBasicNtf, basic);
    EXPECT_EQ(store().ReviveCityID, 12);
}

// No arena progress is set, so the level is 0 and the entry goes to the arena: level and stage
// become 1 and PassFirstArena is set for the way back. The city screen, the troop's state and the
// button check are all skipped.
TEST_F(CityStoreTest, ANewPlayersFirstEntryStartsTheFirstArenaAndNothingElse) {
    auto troop = Troop(kMainTroop);
    Enter(kMainTroop, 4);
    EXPECT_EQ(ArenaInstance::Instance().ArenaLevel(), 1);
    EXPECT_EQ(ArenaInstance::Instance().ArenaStage(), 1);
    EXPECT_TRUE(app::GameInstance::Instance().PassFirstArena);
    EXPECT_EQ(tipRoot->shown, std::vector<std::string>{"cloud:100%"});
    EXPECT_FALSE(Open(CityInstance::kInCity));
    EXPECT_TRUE(troop->cities.empty());
    EXPECT_EQ(btnChecks, 0);
}

TEST_F(CityStoreTest, BackFromTheFirstArenaTheLobbyOpensOnItsRewardPageOnce) {
    auto troop = Troop(kMainTroop);
    Arena(1, 2);
    app::GameInstance::Instance().PassFirstArena = true;
    Enter(kMainTroop, 4);
    EXPECT_TRUE(Open(CityInstance::kArenaLobby));
    EXPECT_FALSE(app::GameInstance::Instance().PassFirstArena);
    EXPECT_EQ(giftPages, 0);  // after the 0.15 s widening
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(giftPages, 1);
    EXPECT_TRUE(troop->cities.empty());

    // The first entry used up PassFirstArena, so the same notice now takes the ordinary path to
    // the city screen and the gift page count stays at 1.
    Enter(kMainTroop, 4);
    EXPECT_TRUE(Open(CityInstance::kInCity));
    EXPECT_EQ(app::GameInstance::Instance().curShowCityCfgID(), 4);
    EXPECT_EQ(troop->cities, std::vector<std::int64_t>{4});
    EXPECT_EQ(giftPages, 1);
}

TEST_F(CityStoreTest, EntriesAndExitsOfTheMainTroopOpenAndCloseTheCityScreen) {
    auto troop = Troop(kMainTroop);
    Arena(2, 1);
    Enter(kMainTroop, 0);  // not open: nothing to close
    EXPECT_FALSE(Open(CityInstance::kInCity));
    Enter(kMainTroop, 6);
    EXPECT_TRUE(Open(CityInstance::kInCity));
    // One check for the exit that had nothing to close and one for the entry.
    EXPECT_EQ(btnChecks, 2);
    Enter(kMainTroop, 0);
    EXPECT_FALSE(Open(CityInstance::kInCity));
    EXPECT_EQ(troop->cities, (std::vector<std::int64_t>{0, 6, 0}));
    EXPECT_EQ(troop->InCityId, 0);

    app::GameInstance::Instance().PassNormalArena = true;
    Enter(kMainTroop, 6);
    EXPECT_TRUE(Open(CityInstance::kArenaLobby));
    EXPECT_FALSE(app::GameInstance::Instance().PassNormalArena);
    // The exit brought the third check; the entry that led to the lobby added none.
    EXPECT_EQ(btnChecks, 3);
}

TEST_F(CityStoreTest, OtherTroopsOnlyChangeTheirInCityState) {
    Arena(2, 1);
    auto other = Troop(777);
    Enter(777, 6);
    EXPECT_FALSE(Open(CityInstance::kInCity));
    EXPECT_EQ(other->cities, std::vector<std::int64_t>{6});
    // Another kind of object, or none, under the id: nothing.
    auto city = std::make_shared<app::WorldCity>();
    // The dictionary holds several kinds of object, so the handler has to check the kind before it
    // treats an entry as a troop.
    app::GameInstance::Instance().allWorldObjDics[888] = city;
    Enter(888, 6);
    Enter(999, 6);
    EXPECT_EQ(btnChecks, 0);
}

TEST_F(CityStoreTest, WithoutAMainTroopEveryNoticeOpensTheLobbyAndUpdatesTheTroop) {
    mainTroop = 0;
    auto troop = Troop(kMainTroop);
    Enter(kMainTroop, 6);
    EXPECT_TRUE(Open(CityInstance::kArenaLobby));
    EXPECT_FALSE(Open(CityInstance::kInCity));
    EXPECT_EQ(troop->cities, std::vector<std::int64_t>{6});
    // The level is 0 as for a new player, yet the first arena does not start, because that path
    // needs a main troop.
    EXPECT_EQ(ArenaInstance::Instance().ArenaLevel(), 0);
}

TEST_F(CityStoreTest, AResetInsideTheAirdropEventLeavesTheNextStoreEmpty) {
    // Its address identifies the subscriber, and being static it stays valid after the test body
    // ends.
    static int token;
    core::EventManager::Instance().Subscribe(
        core::AirdropNtf, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &token));
    msg::map::AirDropCityNtf drops;
    drops.add_citys(5);
    // The subscriber resets all state while the store's handler is still on the stack. City 5 must
    // not turn up in the store that Instance() returns afterwards.
    server->Inject(MsgCode::Msg_Map_AirDropCityNtf, drops);
    EXPECT_TRUE(store().AirdropCityList.empty());
}

}  // namespace

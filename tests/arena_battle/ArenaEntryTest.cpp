// The two ways into a duel: the lobby's start (the game's arena entry) and the city store's first
// arena, when the main troop reaches a city before any duel. Each sends the entry request and
// ends in a duel set up from the store's level and stage.
#include "app/state/GameInstance.h"
#include "features/city/CityInstance.h"
#include "tests/arena_battle/ArenaFixture.h"

namespace {

using arena::battle::ArenaModule;

class ArenaEntryTest : public arenatest::ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        AddRow("Table_Arena", tables_test::Entry(arenaRow.id(), arenaRow));
        features::ArenaInstance::Instance().Init();
        features::CityInstance::Instance().Init();
        app::GameInstance::Instance().hooks().mainTroopId = [] { return std::int64_t{9}; };
    }
    std::shared_ptr<ArenaModule> AfterTravel() {
        engine::FrameLoop::Instance().StepSeconds(0.5f);
        return Module();
    }
    std::size_t EntryRequests() const {
        return server->SentOf<msg::city::EnterArenaReq>(msg::MsgCode::Msg_City_EnterArenaReq).size();
    }
};

TEST_F(ArenaEntryTest, TheLobbysStartEntersADuelAndTheAnswerSetsTheStore) {
    features::ArenaInstance::Instance().SetArenaLevel(1);
    features::ArenaInstance::Instance().SetArenaStage(1);
    app::GameInstance::Instance().EnterArena();
    auto m = AfterTravel();
    EXPECT_EQ(EntryRequests(), 1u);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mapStatus, 1);
    EXPECT_EQ(m->troops.size(), 3u);
    msg::city::EnterArenaAck ack;
    ack.set_level(2);
    ack.set_stage(3);
    server->Inject(msg::MsgCode::Msg_City_EnterArenaAck, ack);
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaLevel(), 2);
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaStage(), 3);
}

TEST_F(ArenaEntryTest, TheMainTroopsFirstCityVisitEntersTheFirstDuel) {
    msg::city::EnterOrLeaveCityNtf ntf;
    ntf.set_troopid(9);
    ntf.set_cityid(1);
    server->Inject(msg::MsgCode::Msg_City_EnterOrLeaveCityNtf, ntf);
    auto m = AfterTravel();
    EXPECT_TRUE(app::GameInstance::Instance().PassFirstArena);
    EXPECT_EQ(EntryRequests(), 1u);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mapStatus, 1);
    EXPECT_EQ(m->NowArenaLevel, 1);
    EXPECT_EQ(m->NowArenaStage, 1);
}

}  // namespace

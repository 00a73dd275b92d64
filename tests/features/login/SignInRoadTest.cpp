#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/boot/GameBoot.h"
#include "app/network/NetworkManager.h"
#include "app/scene/LoginModule.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "features/login/UIReconnect.h"
#include "features/login/LoginPing.h"
#include "features/login/LoginSettings.h"
#include "features/login/UILogin.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/keystore/KeyStore.h"
#include "sdk/device/CVOpenUDID.h"
#include "sdk/login/SdkUserTable.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/WatchedFile.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/features/login/RoadFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SilentPort.h"

namespace {

using app::GameBoot;
using features::login::LoginSettings;

class SignInRoadTest : public roadtest::RoadFixture {};

// The account SDK's road with the entrance answered by a given body (success, no message).
class EntranceBodyRoad : public app::AccountSdkRoad {
public:
    explicit EntranceBodyRoad(std::string body) : body_(std::move(body)) {}
    void GetServerEntrance() override { app::AccountSdkBoot::OnEntrance(true, "", body_); }

private:
    std::string body_;
};

// A ping that has already failed.
class FailedPing : public features::login::LoginPing {
public:
    FailedPing() { Finish(-1); }
};

TEST_F(SignInRoadTest, BootsSignsInCreatesACharacterLogsInAndTravelsToTheWorldMap) {
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_TRUE(Saw("account SDK started"));
    EXPECT_TRUE(Saw("ping 127.0.0.1: ")) << Steps();
    EXPECT_EQ(*GameBoot::fastestIP, "127.0.0.1");
    EXPECT_EQ(GameBoot::gate_port, game->Port());
    EXPECT_NE(GameBoot::AccountId, 0);
    // The first account answer of a device picks the first online server and creates there.
    ASSERT_TRUE(game->WaitFor("RECV 103 msg.login.CreateCharacterReq sid: 1"));
    ASSERT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 10002 sid: 1"));
    EXPECT_EQ(GameBoot::CharacterId, 10002);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_PlayerID"), "10002");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_ServerID"), "1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_NewPlayer"), "Player");
    EXPECT_TRUE(Open("UILoading"));
    EXPECT_EQ(account->Hits("/orn/auth2/authorize/anonymous"), 1);
    // The account login carries the device-bound account and the composed device id.
    auto auth = game->Untaken("RECV 101 ");
    ASSERT_FALSE(auth.empty());
    EXPECT_NE(auth[0].find("type: \"anonymous\""), std::string::npos) << auth[0];
    EXPECT_NE(auth[0].find("new_open_udid: \"v2@"), std::string::npos) << auth[0];
    EXPECT_NE(auth[0].find("xxccxx@0077\""), std::string::npos) << auth[0];
    EXPECT_TRUE(tips->Tips().empty());
}

TEST_F(SignInRoadTest, ASecondRunLogsTheSavedCharacterInWithoutCreatingOne) {
    StartRealm({"--scenario", "road"});
    engine::PlayerPrefs::SetString("Save_NewPlayer", "Player");
    engine::PlayerPrefs::SetString("Save_ServerID", "1");
    engine::PlayerPrefs::SetString("Save_PlayerID", "10001");
    // Two characters on server 1: the saved one wins over the last one.
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 } character { id: 10003 sid: 1 }");
    game->Command("on 105 send 106 pid: {pid} sid: {sid}");
    game->Command("on 105 send 1310 mainTroopId: 1");
    game->Command("on 105 send 5003 troopId: 1 mapType: worldMap");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 10001 sid: 1"));
    EXPECT_TRUE(game->Untaken("RECV 103").empty());
}

// The map entry counts only for the main troop the troop list named: another troop's entry is
// ignored whole, a city-map entry only sets the hang-out time, a world-map entry also the start.
TEST_F(SignInRoadTest, OnlyTheMainTroopsMapEntryCountsAndOnlyTheWorldMapIsTravelledTo) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
    game->Command("on 105 send 106 pid: {pid} sid: {sid}");
    game->Command("on 105 send 1310 mainTroopId: 20001");
    game->Command("on 105 send 5003 troopId: 20002 mapType: worldMap remainHangOutTime: 7");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("EnterMapNtf: troop 20002 is not the main troop"); })) << Steps();
    auto& state = app::GameInstance::Instance();
    EXPECT_FALSE(OnWorldMap());
    EXPECT_EQ(state.remainHangOutTime, 0.0f);

    game->Command("send 5003 troopId: 20001 mapType: cityMap x: 5 z: 6 remainHangOutTime: 5000");
    ASSERT_TRUE(RunUntil([&] { return state.remainHangOutTime == 5000.0f; }));
    RunFor(0.5);
    EXPECT_FALSE(OnWorldMap());

    game->Command("send 5003 troopId: 20001 mapType: worldMap x: 300 z: 400 remainHangOutTime: 9000");
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_EQ(state.remainHangOutTime, 9000.0f);
    EXPECT_EQ(state.worldMapBootStartPos.x, 300.0f);
    EXPECT_EQ(state.worldMapBootStartPos.y, 10.0f);
    EXPECT_EQ(state.worldMapBootStartPos.z, 400.0f);
}

TEST_F(SignInRoadTest, AnAccountServiceThatIsDownStopsTheRoadBeforeTheGameServer) {
    StartRealm();
    account->Stop();
    Boot();
    RunFor(3.0);
    EXPECT_FALSE(Saw("account SDK started")) << Steps();
    EXPECT_TRUE(game->Untaken("RECV").empty());
    EXPECT_FALSE(OnWorldMap());
}

TEST_F(SignInRoadTest, AnEmptyEntranceConnectsToTheFallbackAddress) {
    // The gate host and the fallback gate host both fail to resolve: the entrance has no address.
    StartRealm({"--scenario", "road"}, {"--gate-addr", "no-such-host.invalid:0"});
    app::AccountServiceSettings::Instance().fallbackGateHost = "no-such-host.invalid";
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("connecting to "); })) << Steps();
    EXPECT_TRUE(Saw("server entrance: no address")) << Steps();
    EXPECT_EQ(*GameBoot::fastestIP, LoginSettings::Instance().fallbackGameServerAddress);
}

TEST_F(SignInRoadTest, EveryPingFailingFallsBackAsForAnEmptyList) {
    StartRealm();
    int pings = 0;
    LoginSettings::Instance().makePing = [&pings](const std::string&, int, float) {
        ++pings;
        return std::make_shared<FailedPing>();
    };
    LoginSettings::Instance().fallbackGameServerAddress = "127.0.0.1";
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_EQ(pings, 1);
    EXPECT_TRUE(Saw("ping 127.0.0.1: failed"));
}

TEST_F(SignInRoadTest, AServerThatClosesAfterAuthAckReopensTheLoginScreenAndTheRoadRunsAgain) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
    game->Command("on 101 close");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Count("connected;") >= 2; })) << Steps();
    EXPECT_GE(Count("account SDK started"), 2) << Steps();
    EXPECT_TRUE(Open("UILogin"));
}

TEST_F(SignInRoadTest, ARefusedCharacterLoginShowsItsTipAndLeavesTheStartButtonUsable) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
    game->Command("on 105 send 106 code: 104");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("LoginAck: refused with code 104"); })) << Steps();
    EXPECT_EQ(tips->Tips().size(), 1u);
    EXPECT_FALSE(Open("UILoading"));
    // The start press works again: a second login goes out.
    auto login = app::UIManager::Instance().FindOpen("UILogin");
    ASSERT_NE(login, nullptr);
    auto screen = login->GetComponent<features::login::UILogin>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->WaitingForCreate);
    screen->OnButtonClick_mStartGame();
    RunFor(0.5);
    EXPECT_EQ(game->Untaken("RECV 105").size(), 2u);
}

TEST_F(SignInRoadTest, AnIdleLoginScreenKeepsItsConnectionForTenMinutes) {
    StartRealm();
    LoginSettings::Instance().forceAutoLogin = false;
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("AuthAck: "); })) << Steps();
    const auto login = app::UIManager::Instance().FindOpen("UILogin");
    ASSERT_NE(login, nullptr);
    const float start = engine::Time::time();
    while (engine::Time::time() - start < 600.0f) {
        sdk::Http2::Poll(0);
        Step();
        // The network thread and the servers get a share of the wall clock now and then.
        if (engine::Time::frameCount() % 60 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunFor(0.2);
    EXPECT_EQ(Count("starting the account SDK"), 1) << Steps();
    EXPECT_EQ(Count("connecting to "), 1) << Steps();
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UILogin"), login);
    EXPECT_TRUE(app::NetworkManager::Instance().CheckNetworkState());
    // One ping and one connection, which is never closed.
    EXPECT_EQ(game->Untaken("CONNECTED").size(), 2u);
    EXPECT_EQ(game->Untaken("CLOSED").size(), 1u);
    // The same connection still carries the start press.
    login->GetComponent<features::login::UILogin>()->OnButtonClick_mStartGame();
    EXPECT_TRUE(game->WaitFor("RECV 103 msg.login.CreateCharacterReq sid: 1"));
    EXPECT_EQ(game->Untaken("CONNECTED").size(), 2u);
}

TEST_F(SignInRoadTest, ALostConnectionOnTheWorldMapReconnectsAndLogsInAgain) {
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    ASSERT_TRUE(game->WaitFor("RECV 105"));
    game->Command("close");
    ASSERT_TRUE(RunUntil([] { return Open("UIReconnect"); })) << Steps();
    ASSERT_TRUE(RunUntil([this] { return Saw("logged in again"); })) << Steps();
    EXPECT_FALSE(Open("UIReconnect"));
    EXPECT_TRUE(game->WaitFor("RECV 101"));
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 10002 sid: 1"));
}

}  // namespace

namespace {


TEST_F(SignInRoadTest, ACharacterLoginRefusedTenTimesAfterAReconnectReturnsToTheLoginScene) {
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10002 sid: 1 }");
    game->Command("on 105 send 106 code: 104");
    game->Command("close");
    ASSERT_TRUE(game->Sync());
    ASSERT_TRUE(RunUntil([] { return app::MapManager::Exists() && std::dynamic_pointer_cast<app::LoginModule>(
                                                                       app::MapManager::Instance().CurrMapModule()); },
                         30.0))
        << Steps();
    EXPECT_EQ(game->Untaken("RECV 105").size(), 1u + features::login::UIReconnect::kMaxCharacterLoginTries);
    const auto shown = tips->Tips();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "The character could not log in again. Please log in."), shown.end());
}

}  // namespace

namespace {

using features::login::UILogin;

// The game time the re-login waits before a round that follows `dropped` dropped rounds: half a
// second before the first, twice as long after each drop, never more than 8 s. Written out rather
// than read from the screen's own figures, so that a changed back-off fails here.
float BackOffAfter(std::size_t dropped) {
    constexpr float kWaits[] = {0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
    return dropped < std::size(kWaits) ? kWaits[dropped] : 8.0f;
}

std::shared_ptr<UILogin> LoginScreen() {
    auto go = app::UIManager::Instance().FindOpen("UILogin");
    return go ? go->GetComponent<UILogin>() : nullptr;
}

// The road scenario's rules, for a server that starts answering again.
void AnswerTheRoad(fakeserver::FakeGameServerProcess& game) {
    game.Command("clear_rules");
    for (const auto& line : {"on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }",
                             "on 105 send 106 pid: {pid} sid: {sid}", "on 105 send 1310 mainTroopId: 20001",
                             "on 105 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024"}) {
        game.Command(line);
    }
}

TEST_F(SignInRoadTest, AServerThatKeepsDroppingTheClientStopsTheRoadAfterTenReloginsAndAPressStartsItAgain) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 close");  // every road connects, signs in and loses the connection
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("road stopped"); })) << Steps();
    EXPECT_EQ(Count("starting the account SDK"), 1 + app::LoginModule::kMaxRelogins) << Steps();
    const auto shown = tips->Tips();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), UILogin::kUnreachableTip), 1);
    // The screen waits: neither more game time nor another lost connection starts the road again.
    const auto reads = game->Untaken("RECV 101").size();
    StepSeconds(20.0f);
    RunFor(0.5);
    EXPECT_EQ(Count("starting the account SDK"), 1 + app::LoginModule::kMaxRelogins) << Steps();
    EXPECT_EQ(game->Untaken("RECV 101").size(), reads);
    auto screen = LoginScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->RoadStopped());

    AnswerTheRoad(*game);
    ASSERT_TRUE(game->Sync());
    screen->OnButtonClick_mBtn();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
}

TEST_F(SignInRoadTest, ALoginRequestLeftUnansweredEndsInATipAfterThirtySecondsAndAPressStartsTheRoadAgain) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return game->Untaken("RECV 105 ").size() == 1; }))
        << Steps();
    auto screen = LoginScreen();
    ASSERT_NE(screen, nullptr);
    StepSeconds(app::LoginModule::kLoginAnswerSeconds - 1.0f);
    EXPECT_FALSE(screen->RoadStopped());
    EXPECT_TRUE(tips->Tips().empty());
    StepSeconds(2.0f);  // timers are looked at every tenth frame
    EXPECT_TRUE(screen->RoadStopped());
    EXPECT_EQ(tips->Tips(), std::vector<std::string>{UILogin::kNoAnswerTip});
    EXPECT_FALSE(app::NetworkManager::Instance().CheckNetworkState()) << "the silent connection is given up";
    EXPECT_EQ(game->Untaken("RECV 105 ").size(), 1u);

    AnswerTheRoad(*game);
    ASSERT_TRUE(game->Sync());
    screen->OnButtonClick_mBtn();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_EQ(game->Untaken("RECV 105 ").size(), 2u);
    EXPECT_EQ(Count("starting the account SDK"), 2) << Steps();
}

// An answer in time, refused or not, ends the wait: no tip follows 30 s later.
TEST_F(SignInRoadTest, ALoginAnswerInTimeEndsTheWaitForIt) {
    StartRealm();
    game->Command("clear_rules");
    game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
    game->Command("on 105 send 106 code: 104");
    ASSERT_TRUE(game->Sync());
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("LoginAck: refused with code 104"); })) << Steps();
    StepSeconds(app::LoginModule::kLoginAnswerSeconds + 5.0f);
    auto screen = LoginScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->RoadStopped());
    EXPECT_EQ(tips->Tips().size(), 1u) << "the refusal's tip only";
}

TEST_F(SignInRoadTest, ARefusedConnectionIsTriedFiveTimesThenTheRoadStops) {
    testsupport::RefusingPort closed;
    ASSERT_NE(closed.Port(), 0);
    StartRealm({"--scenario", "road"}, {"--gate-addr", "127.0.0.1:" + std::to_string(closed.Port())});
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Count("connection failed") >= 5; })) << Steps();
    RunFor(1.0);
    EXPECT_EQ(Count("connection failed"), 5) << Steps();
    EXPECT_FALSE(Saw("connected;"));
    // The player is told, and a press on the screen starts the road again.
    auto screen = LoginScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->RoadStopped());
    EXPECT_EQ(tips->Tips(), std::vector<std::string>{UILogin::kUnreachableTip});
}

// An AuthReq or a CreateCharacterReq left unanswered ends the road with the same tip as an
// unanswered LoginReq, and nothing more is sent meanwhile.
class UnansweredRequestTest : public SignInRoadTest {
protected:
    void ExpectTipAfterSilence(const std::vector<std::string>& rules, const std::string& waitsFor) {
        StartRealm();
        game->Command("clear_rules");
        for (const auto& rule : rules) game->Command(rule);
        ASSERT_TRUE(game->Sync());
        Boot();
        ASSERT_TRUE(RunUntil([&] { return !game->Untaken(waitsFor).empty(); })) << Steps();
        auto screen = LoginScreen();
        ASSERT_NE(screen, nullptr);
        StepSeconds(app::LoginModule::kLoginAnswerSeconds - 1.0f);
        EXPECT_FALSE(screen->RoadStopped());
        StepSeconds(2.0f);  // timers are looked at every tenth frame
        EXPECT_TRUE(screen->RoadStopped());
        EXPECT_EQ(tips->Tips(), std::vector<std::string>{UILogin::kNoAnswerTip});
        EXPECT_TRUE(game->Untaken("RECV 105 ").empty());
    }
};

TEST_F(UnansweredRequestTest, AnUnansweredAuthRequestEndsInATip) { ExpectTipAfterSilence({}, "RECV 101 "); }

TEST_F(UnansweredRequestTest, AnUnansweredCreateCharacterRequestEndsInATip) {
    ExpectTipAfterSilence({"on 101 send 102 server { id: 1 online: true }"}, "RECV 103 ");
}

// An entrance answer the road cannot go on with ends in the entrance error's tip, and the road
// stops for a press that starts it again, within the time a login answer is given.
TEST_F(SignInRoadTest, AnEntranceAnswerWithoutAGateAddressEndsInATipAndTheRetry) {
    const char* bodies[] = {
        "{}",
        "\x01garbage, not JSON",
        R"({"gate_addr":7001,"client_ip":"10.0.0.9"})",
        R"({"gate_addr":"127.0.0.1","client_ip":"10.0.0.9"})",
        R"({"gate_addr":"127.0.0.1:x","client_ip":"10.0.0.9"})",
        R"({"gate_addr":"127.0.0.1:7001","gate_addr":"127.0.0.1:7002","client_ip":"10.0.0.9"})",
    };
    StartRealm();
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        tips->shown.clear();
        auto road = std::make_shared<EntranceBodyRoad>(body);
        GameBoot::SetSdk(road);
        if (!LoginScreen()) {
            Boot();
        } else {
            LoginScreen()->OnButtonClick_mBtn();
        }
        ASSERT_TRUE(RunUntil([this] { return !tips->Tips().empty(); })) << Steps();
        EXPECT_EQ(tips->Tips()[0].rfind("V3SDKManager GetEntrance Error:\n ", 0), 0u) << tips->Tips()[0];
        auto screen = LoginScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->RoadStopped());
        StepSeconds(app::LoginModule::kLoginAnswerSeconds + 1.0f);
        EXPECT_TRUE(screen->RoadStopped()) << Steps();
        EXPECT_EQ(tips->Tips().back(), UILogin::kNoEntranceTip);
        EXPECT_FALSE(Saw("connecting to ")) << Steps();
    }
}

// The map entry after a login answer waits as long as the answer did: one that came before the
// login answer and the troop list, or of another troop, leaves no entry, and the road ends in the
// login's tip with the loading screen down.
class MissingMapEntryTest : public SignInRoadTest {
protected:
    void ExpectLoginTipWithoutEntry(const std::vector<std::string>& rules) {
        StartRealm();
        game->Command("clear_rules");
        game->Command("on 101 send 102 server { id: 1 online: true } character { id: 10001 sid: 1 }");
        for (const auto& rule : rules) game->Command(rule);
        ASSERT_TRUE(game->Sync());
        Boot();
        ASSERT_TRUE(RunUntil([] { return Open("UILoading"); })) << Steps();
        auto screen = LoginScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(OnWorldMap());
        StepSeconds(app::LoginModule::kLoginAnswerSeconds - 2.0f);
        EXPECT_FALSE(screen->RoadStopped());
        StepSeconds(3.0f);  // timers are looked at every tenth frame
        EXPECT_TRUE(screen->RoadStopped()) << Steps();
        EXPECT_EQ(tips->Tips(), std::vector<std::string>{UILogin::kNoAnswerTip});
        EXPECT_FALSE(Open("UILoading"));
        EXPECT_FALSE(OnWorldMap());
    }
};

TEST_F(MissingMapEntryTest, AnEntryBeforeTheLoginAnswerAndTheTroopList) {
    ExpectLoginTipWithoutEntry(
        {"on 105 send 5003 troopId: 1 mapType: worldMap", "on 105 send 106 pid: {pid} sid: {sid}", "on 105 send 1310 mainTroopId: 1"});
}

TEST_F(MissingMapEntryTest, AnEntryOfAnotherTroop) {
    ExpectLoginTipWithoutEntry(
        {"on 105 send 106 pid: {pid} sid: {sid}", "on 105 send 1310 mainTroopId: 20001", "on 105 send 5003 troopId: 20002 mapType: worldMap"});
}

// A server that lets the client log in again and drops it right after the map entry, every time.
// Each round waits longer than the last (game time), and once as many rounds have been dropped as
// the login scene's road is started, the reconnect stops with the login's unreachable tip and
// waits for a press on the screen, which starts it again.
TEST_F(SignInRoadTest, ReloginsThatEachEndInADropBackOffAndEndInTheUnreachableTip) {
    using features::login::UIReconnect;
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    AnswerTheRoad(*game);
    game->Command("on 105 close");  // after the login answer, the troop list and the map entry
    game->Command("close");
    ASSERT_TRUE(game->Sync());

    // Frames until the reconnect stops, for at most far more game time than its waits add up to.
    const float start = engine::Time::time();
    std::vector<float> loggedIn;  // game time of each login again
    while (!Saw("reconnect stopped") && engine::Time::time() - start < 900.0f) {
        sdk::Http2::Poll(0);
        Step();
        if (Count("logged in again") > static_cast<int>(loggedIn.size())) loggedIn.push_back(engine::Time::time() - start);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(Saw("reconnect stopped")) << loggedIn.size() << " rounds\n" << Steps();
    ASSERT_EQ(loggedIn.size(), static_cast<std::size_t>(UIReconnect::MaxDroppedRounds())) << Steps();
    for (std::size_t i = 1; i < loggedIn.size(); ++i) {
        EXPECT_GE(loggedIn[i] - loggedIn[i - 1], BackOffAfter(i)) << "round " << i + 1;
    }
    const auto inSeventy = std::count_if(loggedIn.begin(), loggedIn.end(), [](float t) { return t <= 70.0f; });
    RecordProperty("rounds_in_70s", static_cast<int>(inSeventy));
    const auto shown = tips->Tips();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), app::TableManager::Instance().GetLocalString(UIReconnect::kStoppedKey)), 1);
    ASSERT_TRUE(Open("UIReconnect"));

    // Stopped: more game time sends nothing.
    const auto auths = game->Untaken("RECV 101").size();
    StepSeconds(60.0f);
    RunFor(0.3);
    EXPECT_EQ(game->Untaken("RECV 101").size(), auths);
    EXPECT_EQ(Count("logged in again"), UIReconnect::MaxDroppedRounds());

    // A press on the screen, with a server that keeps the session now: logged in again at once.
    AnswerTheRoad(*game);
    ASSERT_TRUE(game->Sync());
    auto screen = app::UIManager::Instance().FindOpen("UIReconnect")->GetComponent<UIReconnect>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Stopped());
    screen->OnButtonClick_mBtn();
    ASSERT_TRUE(RunUntil([this] { return Count("logged in again") > UIReconnect::MaxDroppedRounds(); })) << Steps();
    ASSERT_TRUE(RunUntil([] { return !Open("UIReconnect"); })) << Steps();

    // A session that held is no dropped round: its drop is answered after the first wait again.
    StepSeconds(UIReconnect::kSteadySeconds + 1.0f);
    const int reconnects = Count("reconnecting to the game server");
    game->Command("close");
    ASSERT_TRUE(RunUntil([] { return Open("UIReconnect"); })) << Steps();
    const float opened = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return Count("reconnecting to the game server") > reconnects; })) << Steps();
    EXPECT_LT(engine::Time::time() - opened, BackOffAfter(1)) << "timers are looked at every tenth frame";
}

}  // namespace

namespace {

using features::login::UIReconnect;

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

// The re-login's rounds after the map entry, counted in game time since the reconnect screen
// opened: each end that is no login is bounded, and stops in the unreachable tip, which waits
// for a press.
class ReloginRoundsTest : public SignInRoadTest {
protected:
    // The span of game time the rounds are counted in.
    static constexpr float kSpan = 146.0f;

    // On the world map, the server's rules replaced and the connection dropped; `request` (a
    // "RECV <code> " prefix) is counted from here.
    void DropAfterTheMapEntry(const std::vector<std::string>& rules, const std::string& request) {
        StartRealm();
        Boot();
        ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
        ASSERT_TRUE(game->WaitFor("RECV 105"));
        game->Command("clear_rules");
        for (const auto& rule : rules) game->Command(rule);
        game->Command("close");
        ASSERT_TRUE(game->Sync());
        request_ = request;
        before_ = game->Untaken(request).size();
        ASSERT_TRUE(RunUntil([] { return Open("UIReconnect"); })) << Steps();
        start_ = engine::Time::time();
    }
    float Now() const { return engine::Time::time() - start_; }
    // Frames until `done` or `until` (game time since the drop), the network thread and the
    // servers given a share of the wall clock; the game time of each request counted meanwhile.
    void Play(float until, const std::function<bool()>& done = {}) {
        while (Now() < until && !(done && done())) {
            sdk::Http2::Poll(0);
            Step();
            if (engine::Time::frameCount() % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (auto& [prefix, at] : stepsAt_) {
                while (static_cast<int>(at.size()) < Count(prefix)) at.push_back(Now());
            }
            for (; stepsRead_ < steps.size(); ++stepsRead_) {
                if (steps[stepsRead_].rfind("reconnecting to the game server", 0) == 0) roundAt_.push_back(Now());
            }
            if (!game || request_.empty()) continue;
            const auto seen = game->Untaken(request_).size() - before_;
            while (sentAt_.size() < seen) sentAt_.push_back(Now());
        }
    }
    static std::shared_ptr<UIReconnect> Screen() {
        auto go = app::UIManager::Instance().FindOpen(UIReconnect::kName);
        return go ? go->GetComponent<UIReconnect>() : nullptr;
    }
    static bool Stopped() {
        auto screen = Screen();
        return screen && screen->Stopped();
    }
    long Shown(const std::string& tip) const {
        const auto shown = tips->Tips();
        return std::count(shown.begin(), shown.end(), tip);
    }
    // Each round's first step came no sooner than `wait` plus the round's back-off after the last
    // one's. The client's own line of the step is counted in the frame it is written: the server's
    // report of a request comes in after a lag that grows with the machine's load.
    void ExpectRoundsApart(float wait) const {
        EXPECT_EQ(roundAt_.size(), sentAt_.size()) << "a round tried to connect more than once, or sent nothing";
        // The game clock's rounding.
        constexpr float kRounding = 1e-3f;
        for (std::size_t i = 1; i < roundAt_.size(); ++i) {
            EXPECT_GE(roundAt_[i] - roundAt_[i - 1], wait + BackOffAfter(i) - kRounding) << "round " << i + 1;
        }
        RecordProperty("rounds_in_146s", static_cast<int>(std::count_if(sentAt_.begin(), sentAt_.end(), [](float t) { return t <= kSpan; })));
    }
    // Stopped with the tip, once, and the stop's words on the screen; another span of game time
    // sends nothing; a press, with a server that answers now, logs in again.
    void ExpectTheStopWaitsForAPress() {
        ASSERT_TRUE(Stopped()) << Steps();
        const std::string stopped = Local(UIReconnect::kStoppedKey);
        EXPECT_EQ(Shown(stopped), 1);
        auto screen = Screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->mText, nullptr);
        EXPECT_EQ(screen->mText->text(), stopped);
        const auto connections = game->Untaken("CONNECTED").size();
        const auto sent = sentAt_.size();
        StepSeconds(kSpan);
        Play(Now() + 0.5f);
        EXPECT_EQ(sentAt_.size(), sent);
        EXPECT_EQ(game->Untaken("CONNECTED").size(), connections);
        EXPECT_EQ(Shown(stopped), 1);

        AnswerTheRoad(*game);
        ASSERT_TRUE(game->Sync());
        const int logins = Count("logged in again");
        ASSERT_NE(screen->mBtn, nullptr);
        ASSERT_TRUE(screen->mBtn->Click());
        EXPECT_EQ(screen->mText->text(), Local(UIReconnect::kReconnectingKey));
        ASSERT_TRUE(RunUntil([&] { return Count("logged in again") > logins; })) << Steps();
        ASSERT_TRUE(RunUntil([] { return !Open(UIReconnect::kName); })) << Steps();
    }

    std::string request_;
    std::size_t before_ = 0;
    std::vector<float> sentAt_;
    // Game time of each road step of a prefix, recorded by Play: a prefix is watched once named here.
    std::map<std::string, std::vector<float>> stepsAt_;
    std::vector<float> roundAt_;  // the game time of each round's connection step
    std::size_t stepsRead_ = 0;
    float start_ = 0.0f;
};

// A phone that loses its network, or a server killed after the map entry: the round's connection
// tries end in the unreachable tip, in the player's language, as the first sign-in's road does; a
// server that listens again later is left alone until the press, which logs in again.
TEST_F(ReloginRoundsTest, AServerGoneAfterTheMapEntryEndsInTheTipAndAPressLogsInOnceItListensAgain) {
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    ASSERT_TRUE(game->WaitFor("RECV 105"));
    app::TableManager::LanguageChange(3);  // German
    const int port = game->Port();
    game->Stop();
    ASSERT_TRUE(RunUntil([] { return Open("UIReconnect"); })) << Steps();
    start_ = engine::Time::time();
    Play(20.0f);
    game = std::make_unique<fakeserver::FakeGameServerProcess>(
        std::vector<std::string>{"--port", std::to_string(port), "--scenario", "road"});
    ASSERT_EQ(game->Port(), port);
    Play(kSpan);

    EXPECT_EQ(Count("reconnecting to the game server"), 1 + UIReconnect::kMaxSocketRetries) << Steps();
    EXPECT_TRUE(Saw("reconnect stopped after " + std::to_string(1 + UIReconnect::kMaxSocketRetries) + " failed connections")) << Steps();
    EXPECT_TRUE(game->Untaken("CONNECTED").empty()) << "the stop waits for the press";
    const std::string stopped = Local(UIReconnect::kStoppedKey);
    EXPECT_EQ(stopped.rfind("Der Spielserver ", 0), 0u) << stopped;
    EXPECT_EQ(Shown(stopped), 1);
    auto screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mText->text(), stopped);
    // Neither its text's object enabled again nor the map's check of the connection writes over it.
    auto text = screen->mText->gameObject();
    text->SetActive(false);
    text->SetActive(true);
    core::EventManager::Instance().Publish(app::DisConnect);
    Play(Now() + 1.0f);
    EXPECT_EQ(screen->mText->text(), stopped);
    EXPECT_TRUE(Stopped());

    ASSERT_NO_FATAL_FAILURE(ExpectTheStopWaitsForAPress());
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 10002 sid: 1"));
}

// A server that takes the re-login's AuthReq, or its LoginReq, and never answers: each round ends
// as a dropped one after the first sign-in's wait for an answer, its connection given up, and
// the rounds stop as dropped rounds do.
TEST_F(ReloginRoundsTest, AnAuthReqNeverAnsweredEndsEachRoundAfterTheLoginWaitUntilTheTip) {
    DropAfterTheMapEntry({}, "RECV 101 ");
    Play(900.0f, Stopped);
    EXPECT_EQ(sentAt_.size(), static_cast<std::size_t>(UIReconnect::MaxDroppedRounds())) << Steps();
    EXPECT_EQ(Count("re-login round dropped: the game server did not answer"), UIReconnect::MaxDroppedRounds());
    ExpectRoundsApart(app::LoginModule::kLoginAnswerSeconds);
    ExpectTheStopWaitsForAPress();
}

TEST_F(ReloginRoundsTest, ALoginReqNeverAnsweredEndsEachRoundAfterTheLoginWaitUntilTheTip) {
    DropAfterTheMapEntry({"on 101 send 102 server { id: 1 online: true } character { id: 10002 sid: 1 }"}, "RECV 105 ");
    Play(900.0f, Stopped);
    EXPECT_EQ(sentAt_.size(), static_cast<std::size_t>(UIReconnect::MaxDroppedRounds())) << Steps();
    EXPECT_EQ(Count("re-login round dropped: the game server did not answer"), UIReconnect::MaxDroppedRounds());
    ExpectRoundsApart(app::LoginModule::kLoginAnswerSeconds);
    ExpectTheStopWaitsForAPress();
}

// A phone whose network drops packets, or an address that silently takes them: the re-login's
// connects never complete. Each try is given up after the first sign-in's 30 s and counts as
// failed, so the round's ten tries end in the stop's tip within some five minutes, not after the
// system's connect time-out for each.
TEST_F(ReloginRoundsTest, ConnectionTriesThatNeverCompleteAreGivenUpAfterThirtySecondsAndEndInTheTip) {
    constexpr float kLimit = 30.0f;  // the first sign-in's wait for an answer
    constexpr std::size_t kTries = 10;
    // A timer is looked at every tenth frame; the steps are seen in the frame they are taken.
    constexpr float kTimerLag = 10.0f / 60.0f + 0.01f;
    testsupport::SilentPort silent;
    ASSERT_NE(silent.Port(), 0);
    StartRealm();
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    ASSERT_TRUE(game->WaitFor("RECV 105"));
    const int port = GameBoot::gate_port;
    GameBoot::gate_port = silent.Port();
    const auto connections = game->Untaken("CONNECTED").size();
    game->Command("close");
    ASSERT_TRUE(RunUntil([] { return Open("UIReconnect"); })) << Steps();
    start_ = engine::Time::time();
    const std::string tried = "reconnecting to the game server", givenUp = "connection try given up after 30 s";
    stepsAt_[tried];
    stepsAt_[givenUp];
    Play(kTries * (kLimit + 1.0f) + 30.0f, Stopped);

    ASSERT_TRUE(Stopped()) << Steps();
    const auto& tries = stepsAt_[tried];
    const auto& given = stepsAt_[givenUp];
    ASSERT_EQ(tries.size(), kTries) << Steps();
    ASSERT_EQ(given.size(), kTries) << Steps();
    for (std::size_t i = 0; i < kTries; ++i) {
        EXPECT_GE(given[i] - tries[i], kLimit) << "try " << i + 1;
        EXPECT_LE(given[i] - tries[i], kLimit + kTimerLag) << "try " << i + 1;
        // The next try follows the first step's wait, as after a refused connect.
        if (i + 1 < kTries) {
            EXPECT_LE(tries[i + 1] - given[i], 0.5f + kTimerLag) << "try " << i + 2;
        }
    }
    EXPECT_TRUE(Saw("reconnect stopped after 10 failed connections")) << Steps();
    EXPECT_FALSE(Saw("logged in again"));
    EXPECT_EQ(game->Untaken("CONNECTED").size(), connections) << "every try went to the silent address";

    // The stop waits for a press, which finds the game server where it was.
    GameBoot::gate_port = port;
    ExpectTheStopWaitsForAPress();
}

// A server that refuses every re-login's AuthReq (code 5): each refusal is a dropped round, with
// its tip, so the rounds back off and stop.
TEST_F(ReloginRoundsTest, AnAuthReqRefusedEveryTimeBacksOffAndEndsInTheTip) {
    DropAfterTheMapEntry({"on 101 send 102 code: 5"}, "RECV 101 ");
    Play(kSpan, Stopped);
    EXPECT_EQ(sentAt_.size(), static_cast<std::size_t>(UIReconnect::MaxDroppedRounds())) << Steps();
    EXPECT_EQ(Shown("ReLoginError - ErrorCode: 5"), UIReconnect::MaxDroppedRounds());
    ExpectRoundsApart(0.0f);
    ExpectTheStopWaitsForAPress();
}

}  // namespace

namespace {

// The bytes of every file in the folder, by name.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// The stored settings (which hold the device's account) failing to open with an error, once or
// for as long as the test says.
class UnreadableSettingsTest : public roadtest::RoadFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // The data folder; removed after TearDown, so nothing the client still writes recreates it.
    enginetest::TempDir data;
};

}  // namespace

// A settings file that fails to open once is read through at start-up; one that keeps failing
// stops the sign-in before anything is made of the device's account: the login screen says why
// in the language shown, a press while it still fails says it again, and a press once it reads
// signs the same account in with the language and volume it holds. The key file and the user
// table stay as they were until then.
TEST_P(UnreadableSettingsTest, SignsTheStoredAccountInOrStopsForAPress) {
    const auto [error, lasts] = GetParam();
    engine::Application::SetPersistentDataPath(data.path());
    const auto file = data.path() / "prefs.json";
    const std::string stored = R"({"cvn_udid_new": {"s": "$stored-device"}, "player_guid": {"s": "stored-guid"},)"
                               R"( "PlayerLanguage": {"i": 3}, "Sound": {"f": 0.5}})";
    std::ofstream(file) << stored;
    // A key file and a user table of an earlier run.
    ASSERT_TRUE(platform::KeyStore::Protect("x").has_value());
    sdk::SdkUserTable::Ins();
    const auto before = FolderBytes(data.path());
    ASSERT_EQ(before.size(), 3u);
    StartRealm();
    enginetest::WatchedFile watch(file);
    watch.FailOpens(error, lasts ? -1 : 1);
    engine::PlayerPrefs::UseStore(std::make_shared<engine::FileSettingsStore>(file));
    Boot();
    const std::string signedIn = "user: \"$stored-device\"";
    if (!lasts) {
        ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
        ASSERT_EQ(game->Untaken("RECV 101 ").size(), 1u);
        EXPECT_NE(game->Untaken("RECV 101 ")[0].find(signedIn), std::string::npos) << game->Untaken("RECV 101 ")[0];
        EXPECT_EQ(app::TableManager::LocalType(), 3);
        EXPECT_TRUE(tips->Tips().empty());
        return;
    }
    ASSERT_TRUE(RunUntil([this] { return Saw("road stopped"); })) << Steps();
    auto screen = LoginScreen();
    ASSERT_NE(screen, nullptr);
    const std::string words = app::TableManager::Instance().GetLocalString(UILogin::kSettingsUnreadableKey);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(tips->Tips(), std::vector<std::string>{words});
    EXPECT_EQ(screen->mlogin->text(), words);
    EXPECT_TRUE(screen->RoadStopped());
    // Nothing of an account was made, asked for or stored.
    EXPECT_FALSE(Saw("starting the account SDK")) << Steps();
    EXPECT_EQ(account->Hits("/orn/auth2/authorize/anonymous"), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cvn_udid_new"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_guid"));
    EXPECT_TRUE(sdk::CVOpenUDID::GetUDID().empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_guid"));
    EXPECT_EQ(FolderBytes(data.path()), before);

    // Pressed while the file still fails, in each language: the same words in it.
    std::set<std::string> languages;
    for (const std::int32_t language : {0, 1, 2, 3}) {
        app::TableManager::LanguageChange(language);
        const int stops = Count("road stopped");
        screen->OnButtonClick_mBtn();
        ASSERT_TRUE(RunUntil([&] { return Count("road stopped") > stops; })) << Steps();
        const std::string said = app::TableManager::Instance().GetLocalString(UILogin::kSettingsUnreadableKey);
        EXPECT_FALSE(said.empty() || said == UILogin::kSettingsUnreadableKey) << language;
        EXPECT_EQ(tips->Tips().back(), said);
        EXPECT_EQ(screen->mlogin->text(), said);
        languages.insert(said);
    }
    EXPECT_EQ(languages.size(), 4u);
    EXPECT_EQ(account->Hits("/orn/auth2/authorize/anonymous"), 0);
    EXPECT_EQ(FolderBytes(data.path()), before);

    app::TableManager::LanguageChange(1);
    watch.FailOpens(0);
    screen->OnButtonClick_mBtn();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    EXPECT_TRUE(Saw("stored settings read")) << Steps();
    ASSERT_EQ(game->Untaken("RECV 101 ").size(), 1u);
    EXPECT_NE(game->Untaken("RECV 101 ")[0].find(signedIn), std::string::npos) << game->Untaken("RECV 101 ")[0];
    EXPECT_EQ(account->Hits("/orn/auth2/authorize/anonymous"), 1);
    EXPECT_EQ(app::TableManager::LocalType(), 3);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.5f);
    // Saved again, with the account it held.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::UseStore(std::make_shared<engine::FileSettingsStore>(file));
    EXPECT_EQ(engine::PlayerPrefs::GetString("cvn_udid_new"), "$stored-device");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerLanguage"), 3);
}

INSTANTIATE_TEST_SUITE_P(Errors, UnreadableSettingsTest,
                         ::testing::Combine(::testing::Values(EACCES, EIO, EMFILE), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             const int error = std::get<0>(info.param);
                             return std::string(error == EACCES ? "EACCES" : error == EIO ? "EIO" : "EMFILE") +
                                    (std::get<1>(info.param) ? "Lasting" : "Once");
                         });

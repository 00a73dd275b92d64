/*
 * Drives the in-city screen from outside: a city is chosen and the screen shown, the request it
 * sends is read back from the test server, and a hand-made answer is injected. The checks then
 * read the visible texts, the arena store and the set of open screens. OpenCity must come before
 * Answer, since a closed screen ignores the answer. The last test replaces the in-process server
 * with a separate fake server process and a socket, because there the order in which messages
 * arrive is what matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/City.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tests/app/network/NetworkTestSupport.h"
#include "tests/world/hud/HudFixture.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "world/hud/UIInCity.h"
#include "world/hud/UIInCityBtn.h"
#include "world/objects/CityData.h"

namespace {

using world::hud::UIInCity;

// Names that FindOpen can be asked for after a button click. UIInCity and UIChat are absent
// because SetUp loads those two through UseShipped instead.
constexpr const char* kScreens[] = {"UIRecruit", "UIRecruitSoldier", "UIShop", "UIBlacksmithShop", "UIArenaMain",
                                    "UICountryMain", "UIBirthSelection", "UITroopsNew", "UIHeroMain", "UIBagNew",
                                    "UIClanInfo"};

// The shipped city screen; arena rows 1/1 (order 1), 1/2 (order 2) and 2/1 (order 3); the city
// 1001 of kingdom 101 on the map as object 5001.
class UIInCityTest : public hudtest::HudFixture {
protected:
    // Builds arena rows, city and kingdom rows, the texts their keys resolve to, and one city
    // object on the map. The base setup runs first because the Add helpers belong to it.
    void SetUp() override {
        HudFixture::SetUp();
        features::chat::ChatUiRegistration::RegisterAll();
        for (const char* n : kScreens) AddScreen(n);
        RegisterScreens({std::begin(kScreens), std::end(kScreens)});
        // The first entry spells out std::tuple so that the list has an element type; the braced
        // entries after it convert to that type.
        for (auto [id, order, level, stage, power] : {std::tuple{11, 1, 1, 1, 500}, {12, 2, 1, 2, 800}, {21, 3, 2, 1, 1200}}) {
            // The row is filled in the member map and then copied into the table entry, so a test
            // can later hand the same row to the code it compares with, as in
            // GetArenaName(arenas[11]).
            auto& row = arenas[id];
            row.set_id(id);
            row.set_order(order);
            row.set_level(level);
            row.set_stage(stage);
            row.set_recom_power(power);
            // The icon depends on the level alone, so rows 11 and 12 share arena_icon_1 and cannot
            // be told apart by icon; their power, 500 against 800, does that.
            row.set_level_icon("arena_icon_" + std::to_string(level));
            AddRow("Table_Arena", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::City city;
        city.set_id(1001);
        // The name is a text key, not the words shown. The AddText lines below turn it into
        // "Harbour", which is what the screen has to display.
        city.set_name("city_name_1001");
        AddRow("Table_City", tables_test::Entry(1001, city));
        AddKingdom(101, "kingdom_101");
        AddText("city_name_1001", "Harbour");
        AddText("kingdom_101", "North");
        AddText("city_function_13", "Arena");
        AddText("tips_function_lock", "Locked for now");
        UseShipped({"UIInCity", "UIChat"});
        auto data = std::make_shared<world::CityData>();
        // The object id 5001 and the config id 1001 differ, so a lookup that mixed them up would
        // miss this object. The answer names the former, the request the latter.
        data->id = 5001;
        data->cityCfgId = 1001;
        data->KingdomId = 101;
        data->nowDurable = 3000;
        data->maxDurable = 5000;
        data->Coin = 42;
        app::GameInstance::Instance().allWorldObjDics.insert_or_assign(5001, data);
    }
    // Sets the current city first, because the request sent on showing carries that id. OnShow is
    // called by hand with no data, and the tests find exactly one request for each call.
    std::shared_ptr<UIInCity> OpenCity(std::int32_t cityCfgId) {
        app::GameInstance::Instance().SetCurShowCityCfgID(cityCfgId);
        auto go = Open(UIInCity::kName);
        auto screen = go->GetComponent<UIInCity>();
        screen->OnShow(app::UIComponent::NoData());
        return screen;
    }
    // Injects the server's answer. Config id 1001 and score 120 are fixed, so a test varies just
    // the map object, the level and the stage; a sprite of 0 matches no city on the map.
    void Answer(std::int64_t sprite, std::int32_t level, std::int32_t stage) {
        msg::city::CityHudAck ack;
        ack.set_cityspriteid(sprite);
        ack.set_citycfgid(1001);
        ack.set_arenalevel(level);
        ack.set_arenastage(stage);
        ack.set_arenascore(120);
        server->Inject(msg::MsgCode::Msg_City_CityHudAck, ack);
    }
    // Returns the requested city ids in sending order with repeats kept, so comparing the whole
    // list also proves that no extra request went out.
    std::vector<std::int32_t> Asked() const {
        std::vector<std::int32_t> ids;
        for (const auto& r : server->SentOf<msg::city::CityHudReq>(msg::MsgCode::Msg_City_CityHudReq)) ids.push_back(r->cityid());
        return ids;
    }
    std::map<std::int32_t, ExcelToProtobuf::Arena> arenas;
    // The path is relative to the arena panel, so "Grid1/BtnTip2" is looked up below kArenaPanel
    // and not below the screen's root.
    std::string PanelText(const std::shared_ptr<UIInCity>& s, const std::string& path) {
        return Part<engine::Text>(s->gameObject(), std::string(UIInCity::kArenaPanel) + "/" + path)->text();
    }
    // Finds a building's button by its object name below the scrolled city content. Names such as
    // "InCityBtn (5)" must match the shipped screen exactly, including the space and the brackets.
    std::shared_ptr<engine::GameObject> Building(const std::shared_ptr<UIInCity>& s, const std::string& name) {
        return ui::UIFind::Object(ui::UIFind::Node(s->transform(), "Root/Center/Scroll View/Viewport/Content/mCity/" + name));
    }
};

TEST_F(UIInCityTest, TheAnswerFillsTheScoreTheArenaPanelAndTheCityPanel) {
    auto screen = OpenCity(1001);
    EXPECT_EQ(Asked(), std::vector<std::int32_t>{1001});
    EXPECT_EQ(UIInCity::inst(), screen);
    auto panel = ui::UIFind::Node(screen->transform(), UIInCity::kArenaPanel);
    // The panel is scaled to zero until an answer has come, so the shown but unanswered screen has
    // no visible arena panel.
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);

    // Level 1 with stage 2 selects row 12, hence the power 800. The arena below it is the one with
    // order 1, row 11, which supplies the icon and the name in Grid2.
    Answer(5001, 1, 2);
    EXPECT_EQ(screen->mScoreTxt->text(), "120");
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaStage(), 2);
    EXPECT_EQ(app::GameInstance::Instance().curShowCityID, 5001);
    EXPECT_EQ(PanelText(screen, "Grid1/BtnTip2"), "800");
    EXPECT_EQ(Part<engine::Image>(screen->gameObject(), std::string(UIInCity::kArenaPanel) + "/Grid2/Icon2")->sprite(), "arena_icon_1");
    EXPECT_EQ(PanelText(screen, "Grid2/BtnTip4"), features::ArenaInstance::GetArenaName(arenas[11]));  // the arena below
    // Durability, coins, city and kingdom come from the CityData stored under 5001, not from the
    // answer, which carries just the ids and the arena values.
    EXPECT_EQ(screen->mCityLife->text(), "3000/5000");
    EXPECT_EQ(screen->mCityCoinTxt->text(), "42");
    EXPECT_EQ(screen->mCityName->text(), "Harbour");
    EXPECT_EQ(screen->mKingdomName->text(), "North");
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);  // pops in once its layouts are rebuilt
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);

    // Level and stage 0 show the first arena, which has no name below it; the store keeps 0.
    Answer(0, 0, 0);
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaLevel(), 0);
    EXPECT_EQ(PanelText(screen, "Grid1/BtnTip2"), "500");
    EXPECT_EQ(PanelText(screen, "Grid2/BtnTip4"), "");
    EXPECT_EQ(screen->mCityLife->text(), "3000/5000");  // no city object: the city panel stays
}

TEST_F(UIInCityTest, AHiddenScreenIgnoresALateAnswerAndANewShowAsksForTheNewCity) {
    // The screen has already sent its request here, so the answer that follows is one it really
    // asked for and not a stray message.
    auto screen = OpenCity(1001);
    app::UIManager::Instance().CloseUI(UIInCity::kName);  // the city notice closes it before the answer
    EXPECT_EQ(UIInCity::inst(), nullptr);
    Answer(5001, 2, 1);
    // The answer carried level 2. A store still at 0 shows that the closed screen dropped the
    // whole answer and did not merely skip drawing it.
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaLevel(), 0);
    Step();
    // SetUp adds no table row for 1002. None is needed, as this checks the request alone and no
    // answer is given.
    OpenCity(1002);
    EXPECT_EQ(Asked(), (std::vector<std::int32_t>{1001, 1002}));
}

TEST_F(UIInCityTest, ScreenButtonsLeaveOpenTheirScreensAndTheChatOnTheWorldChannel) {
    auto screen = OpenCity(1001);
    screen->mWorldBtn->Click();
    EXPECT_EQ(server->SentOf<msg::city::LeaveCityReq>(msg::MsgCode::Msg_City_LeaveCityReq).size(), 1u);
    // A player without a kingdom, id 0, is sent to the birth selection. The check that
    // UICountryMain stays closed rules out both screens opening.
    features::KingdomInstance::Instance().PlayerKingdomId = 0;
    screen->mKingdomBtn->Click();
    Step();
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIBirthSelection"), nullptr);
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UICountryMain"), nullptr);

    // Collects each published channel, so the comparison below fails on a second publication as
    // well as on a wrong channel.
    std::vector<std::int64_t> channels;
    core::EventManager::Instance().Subscribe(core::Chat_Channel_Changed,
                                             core::MyEventAction<std::int64_t>::FromClosure(
                                                 [&channels](std::int64_t c) { channels.push_back(c); }, &channels));
    screen->mTalkBtn->Click();
    Step();
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIChat"), nullptr);
    EXPECT_EQ(channels, std::vector<std::int64_t>{0});
}

TEST_F(UIInCityTest, BuildingButtonsPopInWithTheirLabelAndOpenTheirServices) {
    auto screen = OpenCity(1001);
    auto arena = Building(screen, "InCityBtn (5)");
    ASSERT_TRUE(arena);
    // The scale starts at zero once the button's start has run. Checking before that frame would
    // see the value from the shipped layout instead.
    Frames(1);  // their start
    EXPECT_FLOAT_EQ(arena->transform()->localScale().x, 0.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(arena->transform()->localScale().x, 1.0f);
    EXPECT_EQ(Part<engine::Text>(arena, "BtnTipBG/BtnTip")->text(), "Arena");

    // Listening begins just before the click, so the events list holds what the click published
    // and nothing from opening the screen.
    Listen(core::GuideUINewPlayerMove);
    arena->GetComponent<engine::Button>()->Click();
    Step();
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIArenaMain"), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{std::to_string(core::GuideUINewPlayerMove)});

    // The main-city and task buildings show the locked toast and open nothing.
    for (const char* name : {"InCityBtn", "InCityBtn (6)"}) Building(screen, name)->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Locked for now", "Locked for now"}));
    // An unknown type: an empty label, and a click does nothing.
    auto odd = Building(screen, "InCityBtn (1)")->GetComponent<world::hud::UIInCityBtn>();
    // The label was already written when the button started, so a new type shows up only after
    // ShowBtnName is called again by hand.
    odd->inCityBtnType = 9;
    odd->ShowBtnName();
    EXPECT_EQ(Part<engine::Text>(odd->gameObject(), "BtnTipBG/BtnTip")->text(), "");
    odd->BtnClick();
    Step();
    // The two toasts are those of the locked buttons above; a third would mean that the unknown
    // type was treated as a locked building.
    EXPECT_EQ(tipRoot->Tips().size(), 2u);
}

// On the real fake server: city 1003 sends the troop out (1706) as soon as the city screen asks for
// its data, so the screen is closed by the city store while its answer (1714) is still on the way.
TEST_F(UIInCityTest, AScreenClosedByTheCityNoticeWhileItsAnswerIsDueIgnoresTheAnswer) {
    // A second city row, which borrows the name key of 1001 so that no further text is needed.
    ExcelToProtobuf::City besieged;
    besieged.set_id(1003);
    besieged.set_name("city_name_1001");
    AddRow("Table_City", tables_test::Entry(1003, besieged));
    UsePack();
    fakeserver::FakeGameServerProcess fake({"--scenario", "hud"});
    ASSERT_TRUE(fake.Started());
    app::MessageSender::SetHook(nullptr);  // requests go out through the network manager
    auto& game = app::GameInstance::Instance();
    game.hooks().mainTroopId = [] { return std::int64_t{20001}; };
    // A value other than the initial 0 makes the last check meaningful: had the answer been
    // applied, its level would have replaced this 2.
    features::ArenaInstance::Instance().SetArenaLevel(2);  // past the first arena
    // The city store has to be listening before the city is entered, since it is the one that
    // opens and closes the screen in this test.
    features::CityInstance::Instance().Init();
    auto& network = app::NetworkManager::Instance();
    // Passed to each WaitUntil as the work of one turn. Without it no received message would be
    // dispatched, and the conditions waited for could not become true.
    const auto frame = [] {  // a frame of the game: the network's dispatch, then the rest
        app::NetworkManager::Instance().Update();
        Step();
    };
    network.StartNetWorkThreading();
    network.CreateConnect(app::NetworkType::GameServer, "127.0.0.1", fake.Port());
    ASSERT_TRUE(fake.WaitFor("CONNECTED"));
    // The process reporting CONNECTED does not mean that the client has handled its own side yet,
    // so the client's event is awaited separately.
    bool connected = false;
    core::EventManager::Instance().Subscribe(
        30001, core::MyEventAction<>::FromClosure([&connected] { connected = true; }, &connected));
    ASSERT_TRUE(nettest::WaitUntil([&connected] { return connected; }, frame));
    // A frame the server sends after the answer: once it is through, so is the answer.
    bool marker = false;
    // Registered before the city is entered, so the marker frame cannot arrive without a receiver.
    network.RegisterReceivePBCallBack(
        108, core::MyEventAction<app::NetworkManager::MessagePtr>::FromClosure(
                 [&marker](const app::NetworkManager::MessagePtr&) { marker = true; }, &marker));

    auto enter = std::make_shared<msg::city::EnterCityReq>();
    enter->set_cityid(1003);
    ASSERT_TRUE(app::MessageSender::Send(msg::MsgCode::Msg_City_EnterCityReq, enter));
    // The flag latches. The screen may open and be closed again within one frame's dispatch or
    // between two polls, and the test needs to know that it was open at some moment, not that it
    // still is.
    bool opened = false;
    ASSERT_TRUE(nettest::WaitUntil([&opened] {
        opened = opened || UIInCity::inst() != nullptr;
        return opened;
    }, frame));
    // The request must have reached the server before the marker is ordered. Otherwise the marker
    // could overtake the answer and prove nothing.
    ASSERT_TRUE(fake.WaitFor("RECV 1713"));
    fake.Command("send 108 clientTs: 5");
    ASSERT_TRUE(nettest::WaitUntil([&marker] { return marker; }, frame));
    Step();
    // Both the screen's own instance pointer and the manager's list are checked, since either one
    // could keep a closed screen reachable.
    EXPECT_EQ(UIInCity::inst(), nullptr);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIInCity::kName), nullptr);
    EXPECT_EQ(features::ArenaInstance::Instance().ArenaLevel(), 2);  // the late answer went nowhere
    network.CloseConnect();
    fake.Stop();
}

}  // namespace

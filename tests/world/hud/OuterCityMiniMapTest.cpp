/*
 * Exercises the OuterCity panel's mini map, heading marker, transfer bar, airdrop tip and lights,
 * and the screens it opens. SetUp loads texts, city rows and screens, shows the HUD and keeps the
 * panel; a test then calls the panel or publishes on the event bus, lets time pass, and reads the
 * widgets or the requests sent to the server. Those request lists grow through a test, so
 * expectations count everything sent since it began. The services are singletons, so state written
 * into them can reach the next test unless it is cleared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/map.pb.h"
#include "tables/city/City.pb.h"
#include "tests/world/hud/HudFixture.h"
#include "world/hud/OuterCity.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace {

using engine::Vector3;
using world::hud::OuterCity;

// Each id serves twice: as the Table_City row that leads to the city's name, and as the citycfgid
// expected in a transfer request.
constexpr std::int32_t kHarbour = 1001, kHill = 1002;

class OuterCityMiniMapTest : public hudtest::HudFixture {
protected:
    // Texts and tables go in before ShowHud because the panel already reads them while it is being
    // shown: the defend title has its text before any notice arrives.
    void SetUp() override {
        HudFixture::SetUp();
        AddScreen("UIBirthSelection");
        AddScreen("UIHudMap");
        RegisterScreens({"UIBirthSelection", "UIHudMap"});
        AddText("ui_hud_txt_02", "Teleporting");
        AddText("ui_city_bar_txt_04", "Defending");
        AddText("tips_airdrop_city_show", "Drops at {0}");
        // The row stores a text key, not the name, so a tip that says Harbour has gone from 1001
        // through city_1001 to the text table. The first tuple fixes the element type, which lets
        // the second be a bare brace list.
        for (auto [id, key, name] : {std::tuple{kHarbour, "city_1001", "Harbour"}, {kHill, "city_1002", "Hill"}}) {
            ExcelToProtobuf::City row;
            row.set_id(id);
            row.set_name(key);
            AddRow("Table_City", tables_test::Entry(id, row));
            AddText(key, name);
        }
        AddSwitch(1, "chapter_finish_join_country", true, true);
        UseHud();
        world::WorldObjects::OpenSession();
        ShowHud();
        panel = OuterCity::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use these
        // pointers without checking them again.
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->mHudMap, nullptr);
        ASSERT_NE(panel->mFlyingBG2, nullptr);
        ASSERT_NE(panel->mAirdropLightParent, nullptr);
    }
    // The goto service and the airdrop list outlive the fixture, so a target, a moving flag or
    // cities left here would leak into the next test.
    void TearDown() override {
        features::GotoInstance::Instance().Clear();
        features::CityInstance::Instance().AirdropCityList.clear();
        HudFixture::TearDown();
    }
    static void Publish(std::int32_t id) { core::EventManager::Instance().Publish(id); }
    // City ids in sending order, from the start of the test; reading them does not consume them.
    std::vector<std::int32_t> Transfers() const {
        std::vector<std::int32_t> ids;
        for (const auto& r : server->SentOf<msg::map::TransferToCityReq>(msg::MsgCode::Msg_Map_TransferToCityReq)) {
            ids.push_back(r->citycfgid());
        }
        return ids;
    }
    std::size_t Leaves() const {
        return server->SentOf<msg::city::LeaveCityReq>(msg::MsgCode::Msg_City_LeaveCityReq).size();
    }
    // The airdrop lights alive now (the hidden template left out).
    std::size_t Lights() const {
        std::size_t n = 0;
        auto parent = panel->mAirdropLightParent;
        for (int i = 0; i < parent->childCount(); ++i) {
            auto go = parent->GetChild(i)->gameObject();
            // The template is told apart by identity. Children that are switched off do not count,
            // so it makes no difference whether a finished light is destroyed or just deactivated.
            if (go != panel->mAirdropLight && go->activeSelf()) ++n;
        }
        return n;
    }
    // A strong reference, so a test about the panel's destruction has to reset it first.
    std::shared_ptr<OuterCity> panel;
};

TEST_F(OuterCityMiniMapTest, TheMapFollowsTheTroopWithinTheMaskAndShrinksWithTheZoom) {
    // The edge runs linearly from 720 at zoom 0 to 256 at zoom 1, so 0.5 gives 720 - 0.5 * 464 =
    // 488. The rows at -0.5 and 2 check that the zoom is clamped to that range.
    const struct {
        float zoom;
        float edge;
    } zooms[] = {{-0.5f, 720}, {0.0f, 720}, {0.5f, 488}, {1.0f, 256}, {2.0f, 256}};
    for (const auto& z : zooms) {
        panel->ScaleMap(z.zoom);
        EXPECT_EQ(panel->mHudMap->sizeDelta(), engine::Vector2(z.edge, z.edge)) << z.zoom;
    }
    // The loop above leaves the map at 256, as small as the mask and with no room to slide, so the
    // size is reset before any move.
    panel->ScaleMap(0.0f);  // 720 under a mask of 256: 232 of slack each way
    const struct {
        Vector3 troop;
        Vector3 map;
    } moves[] = {
        {{1024, 10, 1024}, {0, 0, 0}},
        {{0, 10, 0}, {232, 232, 0}},  // half the map toward the upper right, held by the mask
        {{2048, 10, 2048}, {-232, -232, 0}},
        {{512, 10, 1536}, {180, -180, 0}},
    };
    // The map slides opposite to the troop, 720 units of map for 2048 of world, centred on 1024. A
    // troop at x 512 gives (1024 - 512) / 2048 * 720 = 180; one at 0 would give 360 and is held at
    // 232. World z drives the map's y, and the troop's height plays no part.
    for (const auto& m : moves) {
        panel->MoveMap(m.troop);
        EXPECT_EQ(panel->mHudMap->transform()->localPosition(), m.map) << m.troop.x << "," << m.troop.z;
    }
}

// The marker's z angle is 360 minus the ring's y heading. The ring is found by its name under the
// own troop's object, so the test gives its rings exactly that name.
TEST_F(OuterCityMiniMapTest, TheMarkerTurnsAgainstTheTroopsHeadingRing) {
    auto own = std::make_shared<world::PlayerTroopData>();
    own->id = 1;
    own->type = msg::enums::playerTroop;
    own->gameObject = engine::GameObject::Create("own");
    world::WorldObjects::Add(own);
    world::WorldObjects::SetOwn(own);
    // Turns a ring, steps a frame and reads the marker's turn.
    auto turnAndSee = [this](const std::shared_ptr<engine::GameObject>& ring, float heading) {
        if (ring) ring->transform()->SetLocalEulerAngles(Vector3(0, heading, 0));
        // The marker is brought up to date by the frame, not by an event, so a turn shows after
        // one step.
        Frames(1);
        return panel->mMapPlayerPointRoot->localEulerAngles().z;
    };
    EXPECT_NEAR(turnAndSee(nullptr, 0), 0.0f, 1e-3f);  // no ring yet: the marker stays
    auto ring = engine::GameObject::Create("Check_annulus(Clone)");
    ring->transform()->SetParent(own->gameObject->transform());
    EXPECT_NEAR(turnAndSee(ring, 90), 270.0f, 1e-3f);
    // Half a turn looks the same in both directions; it is the 90 to 270 step that proves the
    // sign.
    EXPECT_NEAR(turnAndSee(ring, 180), 180.0f, 1e-3f);
    // A ring that leaves the troop no longer steers; the one that takes its place does.
    auto other = engine::GameObject::Create("elsewhere");
    ring->transform()->SetParent(other->transform());
    // Were the detached ring still followed, the marker would read 350 instead of keeping 180.
    EXPECT_NEAR(turnAndSee(ring, 10), 180.0f, 1e-3f);
    auto next = engine::GameObject::Create("Check_annulus(Clone)");
    next->transform()->SetParent(own->gameObject->transform());
    EXPECT_NEAR(turnAndSee(next, 45), 315.0f, 1e-3f);
}

// The fill is the z scale of mFlyingBG2, going from 0 to 1 in 1.5 s. The checks bracket the end:
// nothing sent at 1.45 s, one transfer at 1.55 s.
TEST_F(OuterCityMiniMapTest, TheBarFillsForOneAndAHalfSecondsThenTransfersFlashesAndDropsTheMask) {
    int maskClosed = 0;
    core::EventManager::Instance().Subscribe(core::AllMask_Close,
                                             core::MyEventAction<>::FromClosure([&maskClosed] { ++maskClosed; }, this));
    panel->Flying(true, kHill);
    EXPECT_TRUE(panel->mFlying->activeSelf());
    EXPECT_EQ(panel->mFlyingText->text(), "Teleporting");
    EXPECT_EQ(panel->mFlyingBG2->localScale(), Vector3(1, 1, 0));
    Seconds(0.75f);
    EXPECT_NEAR(panel->mFlyingBG2->localScale().z, 0.5f, 0.05f);
    Seconds(0.7f);
    EXPECT_TRUE(Transfers().empty());
    Seconds(0.1f);
    EXPECT_EQ(Transfers(), std::vector<std::int32_t>{kHill});
    EXPECT_FALSE(panel->mFlying->activeSelf());
    EXPECT_EQ(panel->mFlyingBG2->localScale(), Vector3(1, 1, 0));
    EXPECT_EQ(maskClosed, 1);
    EXPECT_EQ(panel->mWhite->color().a, 1.0f);  // held white for a quarter second, then fading
    Seconds(1.2f);
    // About 1.25 s after the transfer, the quarter second of hold has passed and one second of a
    // two second fade, hence half the alpha. The next 1.2 s go past the end of the fade.
    EXPECT_NEAR(panel->mWhite->color().a, 0.5f, 0.05f);
    Seconds(1.2f);
    EXPECT_EQ(panel->mWhite->color().a, 0.0f);

    // From inside a city the same bar leaves it instead; a second start restarts the fill.
    Publish(core::HUD_EnterCity);
    panel->Flying(true, kHarbour);
    Seconds(1.0f);
    // Had the first fill kept running it would have ended 0.5 s from here. With the restart the
    // end lies 1.5 s away, so there is nothing after 1.0 s and one request after 1.6 s.
    panel->Flying(true, kHarbour);
    Seconds(1.0f);
    EXPECT_EQ(Leaves(), 0u);
    Seconds(0.6f);
    EXPECT_EQ(Leaves(), 1u);
    // Still the single transfer to kHill from before: inside a city, the id given to Flying sends
    // no transfer.
    EXPECT_EQ(Transfers().size(), 1u);
    // The closure refers to the local maskClosed, so it must be off the bus before this function
    // returns.
    core::EventManager::Instance().RemoveAllSubscribe(core::AllMask_Close);
}

TEST_F(OuterCityMiniMapTest, TheStickCancelsTheFillAndHoldsOffNewOnesEvenAfterTheHudIsShownAgain) {
    panel->Flying(true, kHill);
    Seconds(0.5f);
    Publish(core::JoystickMove);
    EXPECT_TRUE(features::GotoInstance::Instance().IsMoving);
    EXPECT_FALSE(panel->mFlying->activeSelf());
    panel->Flying(true, kHill);  // held stick: no new fill
    EXPECT_FALSE(panel->FlyingPending());
    Publish(core::Joystick_Move_Stop);  // releasing does not resume
    // Twice the length of a fill, so one that had merely been paused or delayed would have sent
    // its request by now.
    Seconds(3.0f);
    EXPECT_TRUE(Transfers().empty());

    // The hide drops the stick's subscription; the next show takes it back.
    panel->OnHide();
    ShowHud();
    panel->Flying(true, kHill);
    Seconds(0.5f);
    // If the show had not taken the subscription back, this event would go unheard and the fill
    // would send its transfer within the next 2 s.
    Publish(core::JoystickMove);
    Publish(core::Joystick_Move_Stop);
    Seconds(2.0f);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(OuterCityMiniMapTest, AHudDestroyedDuringTheFillSendsNothingAndTouchesNothing) {
    panel->Flying(true, kHill);
    Seconds(0.5f);
    std::weak_ptr<OuterCity> weak = panel;
    // The fixture's own reference would otherwise keep the panel object alive after the HUD is
    // closed.
    panel.reset();
    app::UIManager::Instance().CloseUI("UIMain");  // the arena trip takes the HUD down
    Frames(1);
    EXPECT_EQ(OuterCity::Instance(), nullptr);
    // Takes the clock past the 1.5 s at which the abandoned fill would have ended.
    Seconds(2.0f);
    EXPECT_TRUE(Transfers().empty());
    Publish(core::JoystickMove);
    Publish(core::AirdropTip);
    Seconds(0.5f);
    EXPECT_TRUE(Transfers().empty());
}

TEST_F(OuterCityMiniMapTest, TheAirdropTipNamesTheCitiesInColourAndTracesToTheFirst) {
    // A reference to the service's own list: assigning to it changes what the panel will read but
    // tells the panel nothing, so an event has to follow.
    auto& airdrops = features::CityInstance::Instance().AirdropCityList;
    Publish(core::AirdropTip);  // no airdrop: no tip
    EXPECT_FALSE(panel->mAirdropTip->activeSelf());
    // The order matters, since the trace button goes to the first entry.
    airdrops = {kHarbour, kHill};
    Publish(core::AirdropTip);
    ASSERT_TRUE(panel->mAirdropTip->activeSelf());
    EXPECT_EQ(panel->mAirdropBtn->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(panel->mAirdropText->text(),
              "Drops at <color=#FFEB04FF>Harbour</color>/<color=#FFEB04FF>Hill</color>");
    EXPECT_EQ(panel->mTraceText->text(), app::TableManager::Instance().GetLocalString("ui_map_btn_01"));
    EXPECT_FALSE(panel->mCoordinateText->activeSelf());
    Seconds(0.3f);
    EXPECT_EQ(panel->mAirdropTip->transform()->localScale(), Vector3(1, 1, 1));
    // Brings the total to 10.1 s with the tip still up; the next 0.3 s take it past its closing.
    Seconds(9.8f);
    EXPECT_TRUE(panel->mAirdropTip->activeSelf());
    Seconds(0.3f);
    EXPECT_FALSE(panel->mAirdropTip->activeSelf());  // closed itself after ten seconds

    Publish(core::AirdropTip);
    panel->mTraceBtn->Click();
    EXPECT_FALSE(panel->mAirdropTip->activeSelf());
    // The trace click starts the ordinary transfer bar, so the request arrives after its 1.5 s and
    // not at the click.
    Seconds(1.6f);
    EXPECT_EQ(Transfers(), std::vector<std::int32_t>{kHarbour});
}

TEST_F(OuterCityMiniMapTest, AnAirdropNoticeThatEmptiesTheListClosesTheTipAndItsTraceButtonDoesNothing) {
    auto& airdrops = features::CityInstance::Instance().AirdropCityList;
    airdrops = {kHill};
    Publish(core::AirdropTip);
    ASSERT_TRUE(panel->mAirdropTip->activeSelf());
    airdrops.clear();
    // The list is emptied before the notice because the panel decides by what the list holds when
    // the notice arrives.
    Publish(core::AirdropNtf);
    EXPECT_FALSE(panel->mAirdropTip->activeSelf());
    // Calls the handler directly, as the closed tip's button is out of sight. With no first city
    // to go to, it must start no fill.
    panel->OnButtonClick_mTraceBtn();  // a click already on its way
    EXPECT_FALSE(panel->FlyingPending());
    Seconds(2.0f);
    EXPECT_TRUE(Transfers().empty());
}

// A light every 0.45 s that lives 1.5 s means 1.5 / 0.45 = 3.3, so three or four at a time. A
// second chain would double that and break the upper bound of 4.
TEST_F(OuterCityMiniMapTest, OnePanelRunsOneLightChainHowEverOftenItIsShownAndNoneWhileHidden) {
    Seconds(3.0f);
    const std::size_t steady = Lights();
    EXPECT_GE(steady, 2u);
    EXPECT_LE(steady, 4u);  // a light each 0.45 s, each gone after 1.5 s
    ShowHud();
    ShowHud();
    Seconds(3.0f);
    EXPECT_LE(Lights(), 4u);
    panel->OnHide();
    // Longer than a light lives, so those born just before the hide are gone too.
    Seconds(2.0f);
    EXPECT_EQ(Lights(), 0u);
    ShowHud();
    Seconds(3.0f);
    EXPECT_GE(Lights(), 2u);
    EXPECT_LE(Lights(), 4u);
}

TEST_F(OuterCityMiniMapTest, TheMiniMapButtonOpensTheFullMapWhileThePanelIsShown) {
    ASSERT_NE(panel->mMiniMapBtn, nullptr);
    panel->mMiniMapBtn->Click();
    Step();
    auto map = Screen(app::UIManager::Instance().FindOpen("UIHudMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->shows, 1);
    // Closed first, so that finding no open map later proves the hidden panel ignored the click.
    app::UIManager::Instance().CloseUI("UIHudMap");
    Step();
    panel->OnHide();
    panel->mMiniMapBtn->Click();
    Step();
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIHudMap"), nullptr);
}

TEST_F(OuterCityMiniMapTest, TheDefendBannerFollowsItsNotice) {
    EXPECT_FALSE(panel->mInDefend->activeSelf());
    EXPECT_EQ(panel->mInDefendTitle->text(), "Defending");
    core::EventManager::Instance().Publish<bool>(core::DefendCityChange, true);
    EXPECT_TRUE(panel->IsDefending);
    EXPECT_TRUE(panel->mInDefend->activeSelf());
    core::EventManager::Instance().Publish<bool>(core::DefendCityChange, false);
    EXPECT_FALSE(panel->mInDefend->activeSelf());
}

// The event's string decides first: the name UIBirthSelection opens the choice whatever the state,
// and another name does not. An empty string leaves it to the state, which needs a chapter past 1
// and kingdom id 0.
TEST_F(OuterCityMiniMapTest, TheKingdomPromptOpensTheChoiceAfterTheFirstChapterWithoutAKingdom) {
    auto& chapters = features::ChapterTaskInstance::Instance();
    auto& kingdom = features::KingdomInstance::Instance();
    const struct {
        std::int32_t chapter;
        std::int64_t kingdom;
        const char* str;
        bool opens;
    } cases[] = {
        {1, 0, "", false},
        {1, 0, "UIBirthSelection", true},
        {2, 0, "", true},
        {2, 5, "", false},
        {2, 5, "UIBirthSelection", true},
        {2, 5, "UISomething", false},
    };
    for (const auto& c : cases) {
        chapters.NowChapterNumber = c.chapter;
        kingdom.PlayerKingdomId = c.kingdom;
        // The type is spelled out because the payload is a std::string, while c.str alone would be
        // deduced as a const char pointer.
        core::EventManager::Instance().Publish<std::string>(core::CheckTip, c.str);
        Step();
        EXPECT_EQ(app::UIManager::Instance().FindOpen("UIBirthSelection") != nullptr, c.opens)
            << c.chapter << " " << c.kingdom << " " << c.str;
        // Without this close, a screen opened by one case would still be found by the next.
        app::UIManager::Instance().CloseUI("UIBirthSelection");
        Step();
    }
    // Each show of the panel asks too.
    chapters.NowChapterNumber = 2;
    kingdom.PlayerKingdomId = 0;
    ShowHud();
    Step();
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIBirthSelection"), nullptr);
    // The chapter service outlives the test; left at 2, it would let later shows of the HUD open
    // the choice.
    chapters.NowChapterNumber = 0;
}

}  // namespace

/*
 * Tests the recruitment and tavern screens against a fake server that records requests and injects
 * answers. The fixture fills small hero, city, colour and text tables, and names two different
 * cities so that a request reveals which one it was built from. A test opens a screen, clicks by
 * node path, injects an answer and advances time in small steps to see on which side of a delay
 * the reward pop-up falls. Results are read from the screen's own fields, the shared TroopInstance
 * store, the recorded pop-ups and the tips.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/util/ColorInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/city/CityInstance.h"
#include "features/heroes/ui/UIRecruit.h"
#include "features/heroes/ui/UITavern.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/City.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/features/heroes_ui/HeroUiFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::heroes::ui::UIRecruit;
using features::heroes::ui::UITavern;
using heroesuitest::HeroUiFixture;
using heroesuitest::TroopInstance;
using Code = msg::MsgCode;

// Heroes 50 (quality 5, no kingdom), 51 (quality 5, kingdom 2), 52 (quality 5, kingdom 3) and 40
// (quality 4, kingdom 2); city 900 lies in kingdom 2, city 901 (the revival city) in kingdom 3.
class RecruitTest : public HeroUiFixture {
protected:
    // The tables are filled before a screen is opened, as the limited row and the ticket colours
    // are derived from them.
    void SetUp() override {
        HeroUiFixture::SetUp();
        // The first element spells out std::tuple and fixes the list's type; the braced ones after
        // it convert to that type.
        for (auto [id, quality, country] : {std::tuple{50, 5, 0}, {51, 5, 2}, {52, 5, 3}, {40, 4, 2}}) {
            ExcelToProtobuf::Hero row;
            row.set_id(id);
            row.set_quality(quality);
            row.set_country(country);
            row.set_avatar("avatar_" + std::to_string(id));
            AddRow("Table_Hero", tables_test::Entry(id, row));
        }
        for (auto [id, kingdom] : {std::tuple{900, 2}, {901, 3}}) {
            ExcelToProtobuf::City row;
            row.set_id(id);
            row.set_kingdom(kingdom);
            AddRow("Table_City", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::Local_color red;
        red.set_id(1);
        red.set_key("red_01");
        red.set_color("FF0000");
        AddRow("Table_Local_color", tables_test::Entry(1, red));
        // Links code 7 to the tip text, so an answer refused with 7 shows "Refused".
        AddTip(7, "tips_draw_refused");
        AddText("tips_draw_refused", "Refused");
        UseScreens({"UIRecruit", "UITavern"});
        // The city on show is 900 and the revival city 901. Keeping them apart lets a test tell
        // from the id in a request which of the two the screen used.
        app::GameInstance::Instance().SetCurShowCityCfgID(900);
        features::CityInstance::Instance().ReviveCityID = 901;
    }
    // Returns nothing because the ASSERT macros leave a function without a value; the results are
    // kept in the fixture's go and recruit fields instead.
    void OpenRecruit() {
        go = Open(UIRecruit::kName);
        ASSERT_NE(go, nullptr);
        recruit = go->GetComponent<UIRecruit>();
        ASSERT_NE(recruit, nullptr);
    }
    // Gives every draw request recorded so far, not just the new ones, so a test takes back() for
    // the latest.
    std::vector<std::shared_ptr<const msg::city::TavernGachaReq>> Draws() const {
        return server->SentOf<msg::city::TavernGachaReq>(Code::Msg_City_TavernGachaReq);
    }
    static msg::city::TavernGachaInfo HeroEntry(std::int32_t cfgId) {
        msg::city::TavernGachaInfo info;
        info.mutable_heroinfo()->set_cfgid(cfgId);
        return info;
    }
    // Puts two items, cfgId and cfgId + 1, into one entry, which lets a test see that a single
    // entry is represented by its first item.
    static msg::city::TavernGachaInfo ItemEntry(std::int32_t cfgId) {
        msg::city::TavernGachaInfo info;
        info.add_gachaitems()->set_cfgid(cfgId);
        info.add_gachaitems()->set_cfgid(cfgId + 1);
        return info;
    }
    // A code of 0 stands for success and anything else for a refusal. The luck value is 33 in both
    // cases, a number the tests can recognise in the store.
    void Answer(const std::vector<msg::city::TavernGachaInfo>& entries, std::int32_t code = 0) {
        msg::city::TavernGachaAck ack;
        ack.set_code(code);
        ack.set_lucyvalue(33);
        for (const auto& e : entries) *ack.add_gachainfos() = e;
        server->Inject(Code::Msg_City_TavernGachaAck, ack);
    }
    std::string Cost(const char* button) const { return TextAt(go, std::string("Root/") + button + "/NumText"); }
    // Identifies the limited heroes by the portrait on each copy, in the order of the row, so a
    // duplicate or a wrongly filtered hero shows up in the comparison.
    std::vector<std::string> Limited() const {
        std::vector<std::string> out;
        for (const auto& copy : recruit->limitedHeroes) out.push_back(copy->transform()->Find("mIcon")->gameObject()
                                                                         ->GetComponent<engine::Image>()->sprite());
        return out;
    }

    std::shared_ptr<engine::GameObject> go;
    std::shared_ptr<UIRecruit> recruit;
};

TEST_F(RecruitTest, TicketsDecideTheCostColoursAndWhetherADrawIsSent) {
    // The expected strings are built by the same colouring call and the red_01 row from SetUp, so
    // the test depends on which numbers are red and not on the markup.
    const std::string red1 = app::ColorInstance::Instance().NameAddColorKey("1", "red_01");
    const std::string red10 = app::ColorInstance::Instance().NameAddColorKey("10", "red_01");
    struct Case {
        std::int64_t held;
        std::string one, ten;
        std::vector<std::int32_t> sent;  // after pressing 1 then 10
    };
    // With 0 tickets both costs are red and nothing is sent. With 3 the single draw goes out and
    // the ten is short. With 10 both costs are plain, yet the second press is refused because the
    // first draw is still unanswered.
    for (const Case& c : {Case{0, red1, red10, {}}, Case{3, "1", red10, {1}}, Case{10, "1", "10", {1}}}) {
        // Rebuilds the fixture for each case, so that tickets and recorded requests do not carry
        // over; otherwise the comparison with c.sent would count the draws of earlier cases too.
        SetUp();
        if (c.held > 0) Hold(UIRecruit::kTicketItem, c.held);
        OpenRecruit();
        // Publishing the bag notice after opening puts the cost texts through their refresh path
        // as well as their first fill.
        core::EventManager::Instance().Publish(core::Bag_Item_Change);
        EXPECT_EQ(Cost("mBtnRecruit_1"), c.one) << c.held;
        EXPECT_EQ(Cost("mBtnRecruit_10"), c.ten) << c.held;
        EXPECT_TRUE(Click(go, "Root/mBtnRecruit_1"));
        EXPECT_TRUE(Click(go, "Root/mBtnRecruit_10"));  // refused: short, or a draw is in flight
        std::vector<std::int32_t> sent;
        for (const auto& d : Draws()) sent.push_back(d->recruitnum());
        EXPECT_EQ(sent, c.sent) << c.held;
        if (c.held == 10) {
            Answer({}, 7);  // a refusal frees the buttons at once
            EXPECT_FALSE(recruit->Waiting);
            EXPECT_TRUE(Click(go, "Root/mBtnRecruit_10"));
            // The earlier single draw is still in the record, so the last entry is the one to
            // check. It names city 900, the city on show.
            EXPECT_EQ(Draws().back()->recruitnum(), 10);
            EXPECT_EQ(Draws().back()->citycfgid(), 900);
        }
        TearDown();
    }
}

TEST_F(RecruitTest, ADrawShowsHeroesFirstAfterTheAnimationAndAddsOnlyNewHeroes) {
    Hold(UIRecruit::kTicketItem, 10);
    // Hero 51 is owned beforehand, so drawing it again must not count as new, while 40 is not
    // owned at all.
    Own(Hero(51, 0));
    int newHero = 0;
    // Subscribed before the answer is injected, since a notice published earlier would be missed
    // by the counter.
    core::EventManager::Instance().Subscribe(core::HUD_NewHero, core::MyEventAction<>::FromClosure([&] { ++newHero; }, this));
    OpenRecruit();
    // City 900 lies in kingdom 2, which rules out hero 52 of kingdom 3; hero 40 fails on quality.
    EXPECT_EQ(Limited(), (std::vector<std::string>{"avatar_50", "avatar_51"}));  // kingdom 2 or none, quality 5
    EXPECT_TRUE(Click(go, "Root/mBtnRecruit_10"));
    // Heroes are placed among the items and 40 comes twice, so one answer covers the sorting, the
    // owned hero and the duplicate.
    Answer({ItemEntry(1), ItemEntry(3), HeroEntry(51), ItemEntry(5), HeroEntry(40), HeroEntry(40)});
    EXPECT_EQ(newHero, 1);  // 40 once; 51 was held
    EXPECT_EQ(TroopInstance::Instance().ListNewHero, (std::vector<std::int32_t>{40}));
    EXPECT_EQ(TroopInstance::Instance().LucyValue, 33);
    Seconds(1.7f);
    EXPECT_TRUE(rewardShows.empty());  // quality 5 among them: 1.75 s
    // Together the two steps make 1.8 s, so the pop-up is shown to fall between 1.7 and 1.8 s.
    Seconds(0.1f);
    ASSERT_EQ(rewardShows.size(), 1u);
    std::vector<std::string> order;
    // The pop-up receives mixed messages: a drawn hero stays a whole TavernGachaInfo, while an
    // item arrives as a bare ItemInfo. The casts tell them apart and label them.
    for (const auto& m : rewardShows[0]) {
        if (auto h = std::dynamic_pointer_cast<msg::city::TavernGachaInfo>(m)) order.push_back("hero" + std::to_string(h->heroinfo().cfgid()));
        if (auto i = std::dynamic_pointer_cast<msg::structs::ItemInfo>(m)) order.push_back("item" + std::to_string(i->cfgid()));
    }
    // Within each group the order of the answer is kept. The second 40 is still shown although it
    // was added once, and items 2, 4 and 6 do not appear because each entry contributes its first
    // item.
    EXPECT_EQ(order, (std::vector<std::string>{"hero51", "hero40", "hero40", "item1", "item3", "item5"}));
    EXPECT_FALSE(recruit->Waiting);

    // Items only: 0.95 s.
    EXPECT_TRUE(Click(go, "Root/mBtnRecruit_1"));
    Answer({ItemEntry(9)});
    // The steps of 0.9 and 0.1 s enclose the shorter delay. The pop-up from the first draw is
    // still in the list, so the count goes from 1 to 2.
    Seconds(0.9f);
    EXPECT_EQ(rewardShows.size(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(rewardShows.size(), 2u);
}

TEST_F(RecruitTest, AScreenClosedDuringTheDrawOpensNoPopUp) {
    Hold(UIRecruit::kTicketItem, 1);
    OpenRecruit();
    EXPECT_TRUE(Click(go, "Root/mBtnRecruit_1"));
    Answer({ItemEntry(1)});
    EXPECT_TRUE(Click(go, "Root/mReturnBtn"));
    // Two seconds is longer than both the 0.95 s and the 1.75 s delay, so a timer that survived
    // the closing would have fired by now.
    Seconds(2.0f);
    EXPECT_TRUE(rewardShows.empty());
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIRecruit::kName), nullptr);
}

TEST_F(RecruitTest, FromTheHudTheRevivalCityIsNamedAndAnyRefreshAnswerLiftsTheBlock) {
    // Shows the screen through UIManager and not the fixture's Open, running the beforeShow hook
    // ahead of OnShow. The order matters: OnShow sends the panel request, so the choice of city
    // must be settled by then.
    app::UIManager::Instance().ShowUIAsync(UIRecruit::kName, [](const std::shared_ptr<engine::GameObject>& opened) {
        ui::UIKitHooks::Current().beforeShow(UIRecruit::kName, opened);
        opened->GetComponent<app::UIComponent>()->OnShow(app::UIComponent::NoData());
    });
    // The show completes over frames, so these steps run before the screen is looked up.
    Step(2);
    go = app::UIManager::Instance().FindOpen(UIRecruit::kName);
    ASSERT_NE(go, nullptr);
    recruit = go->GetComponent<UIRecruit>();
    const auto panel = server->SentOf<msg::city::TavernGachaPanelReq>(Code::Msg_City_TavernGachaPanelReq);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0]->citycfgid(), 901);
    EXPECT_EQ(Limited(), (std::vector<std::string>{"avatar_50", "avatar_51"}));  // the city on show picks the row

    // mWhite covers the screen: while it takes raycasts, touches do not reach what lies beneath
    // it. It must be up from the press until an answer comes, whatever its code.
    auto white = go->transform()->Find("mWhite")->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(Click(go, "Root/Refresh/mRefreshBtn1"));
    EXPECT_TRUE(white->raycastTarget());
    msg::city::RecruitHeroRefreshAck refused;
    refused.set_code(7);
    server->Inject(Code::Msg_City_RecruitHeroRefreshAck, refused);
    EXPECT_FALSE(white->raycastTarget());
    EXPECT_TRUE(Click(go, "Root/Refresh/mRefreshBtn1"));
    // A default acknowledgement has code 0, the success case, so this second answer brings the
    // done tip after "Refused".
    server->Inject(Code::Msg_City_RecruitHeroRefreshAck, msg::city::RecruitHeroRefreshAck());
    EXPECT_FALSE(white->raycastTarget());
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Refused", app::TableManager::Instance().GetLocalString(UIRecruit::kRefreshDoneTip)}));
    EXPECT_EQ(server->SentOf<msg::city::RecruitHeroRefreshReq>(Code::Msg_City_RecruitHeroRefreshReq).back()->citycfgid(), 901);

    // A second show starts over: one handler set, one timer, one limited row.
    recruit->OnShow(app::UIComponent::NoData());
    // Appending a second row to the first would give 4 copies here.
    EXPECT_EQ(Limited().size(), 2u);
    msg::city::TavernGachaPanelAck luck;
    luck.set_lucyvalue(12);
    server->Inject(Code::Msg_City_TavernGachaPanelAck, luck);
    EXPECT_EQ(TroopInstance::Instance().LucyValue, 12);

    EXPECT_TRUE(Click(go, "Root/mReturnBtn"));
    // The flag is cleared on closing, so a later opening from the tavern does not inherit the
    // revival city. The component can still be read because the fixture holds a shared pointer to
    // it.
    EXPECT_FALSE(recruit->useReviveCityId);
}

TEST_F(RecruitTest, TheTavernInstallsOneOfferHandlerAndEachAnswerReplacesTheOffer) {
    auto tavern = Open(UITavern::kName);
    ASSERT_NE(tavern, nullptr);
    // Open has already shown the tavern once; showing it again makes two list requests, which sets
    // up the check on repeated shows.
    tavern->GetComponent<UITavern>()->OnShow(app::UIComponent::NoData());
    const auto asks = server->SentOf<msg::city::RecruitHeroListReq>(Code::Msg_City_RecruitHeroListReq);
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0]->ByteSizeLong(), 0u);  // no city on the wire
    msg::city::RecruitHeroListAck first;
    // The keys go in as 3, 1, 2 with cfgids 103, 101 and 102. A protobuf map promises no iteration
    // order, so the ascending keys expected below must come from the store.
    for (std::int32_t key : {3, 1, 2}) (*first.mutable_herolist())[key].set_cfgid(100 + key);
    server->Inject(Code::Msg_City_RecruitHeroListAck, first);
    std::vector<std::int32_t> keys;
    for (const auto& [k, h] : TroopInstance::Instance().DicRecrultHero) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 2, 3}));
    msg::city::RecruitHeroListAck second;
    (*second.mutable_herolist())[9].set_cfgid(109);
    // A non-zero code does not keep the old offer: the list in this answer is taken over all the
    // same.
    second.set_code(5);
    server->Inject(Code::Msg_City_RecruitHeroListAck, second);
    // One entry remains out of three, so the answer replaces the dictionary and is not merged into
    // it.
    ASSERT_EQ(TroopInstance::Instance().DicRecrultHero.size(), 1u);
    EXPECT_EQ(TroopInstance::Instance().DicRecrultHero.begin()->second->cfgid(), 109);

    // Its third choice opens the recruitment screen for the city on show; closing that screen
    // drops the offer handler.
    EXPECT_TRUE(Click(tavern, "Root/Buttons/mButton3"));
    Step(2);
    go = app::UIManager::Instance().FindOpen(UIRecruit::kName);
    ASSERT_NE(go, nullptr);
    // Opened from the tavern, the request carries the city on show, 900, and not the revival city.
    EXPECT_EQ(server->SentOf<msg::city::TavernGachaPanelReq>(Code::Msg_City_TavernGachaPanelReq).back()->citycfgid(), 900);
    EXPECT_TRUE(Click(go, "Root/mReturnBtn"));
    // The first list has three heroes, so a handler still listening would raise the size from 1 to
    // 3.
    server->Inject(Code::Msg_City_RecruitHeroListAck, first);
    EXPECT_EQ(TroopInstance::Instance().DicRecrultHero.size(), 1u);
}

}  // namespace

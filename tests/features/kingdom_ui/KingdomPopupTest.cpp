/*
 * Plays the kingdom screens through as a player would meet them: messages arrive, buttons are
 * clicked, time is advanced, and labels, sprites and open screens are read back. The longest path
 * starts with an offer of kingdoms, goes on to the choice and the join request, then to the joined
 * screen, the gift hero and the end of the reward pop-up. The chosen kingdom is kept in the store,
 * where the selection screen and the candidate list both write it. The reward display is replaced
 * by a hook that notes hero ids, so the tests publish its closing event themselves.
 */
#include <gtest/gtest.h>

#include "app/tables/TableManager.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/ui/BirthItemNode.h"
#include "features/kingdom/ui/BirthScrollView.h"
#include "features/kingdom/ui/UIBirthSelection.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/ui/ScrollRect.h"
#include "features/kingdom/ui/UICountry.h"
#include "features/kingdom/ui/UICountryJoin.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "features/kingdom/ui/UIPolicy.h"
#include "protocol/city.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Property.pb.h"
#include "tests/features/kingdom_ui/KingdomUiFixture.h"

namespace {

using namespace kingdomtest;
using features::kingdom::UIBirthSelection;
using features::kingdom::UICountryJoin;
using features::kingdom::UIPolicy;

// Base of the tests here. It adds the kingdoms 8 and 9 to what the kingdom fixture provides, along
// with the two sentences of the war notice.
class KingdomPopupTest : public KingdomUiFixture {
protected:
    void SetUp() override {
        KingdomUiFixture::SetUp();
        for (std::int32_t id : {8, 9}) {
            // The gift hero is derived from the id, so kingdom 8 gives hero 808 and kingdom 9
            // gives 809. Neither has a bonus.
            AddKingdomRow(id, 800 + id, {});
            AddText("kingdom_" + std::to_string(id), "Kingdom" + std::to_string(id));
        }
        // {0} is the kingdom that acts and {1} the one it acts upon; the order decides who
        // declares war on whom.
        AddText("ui_fight_txt_01", "{0} declares war on {1}");
        AddText("ui_fight_txt_02", "{0} makes peace with {1}");
        for (std::int32_t id : {core::BirthSelection, core::AllMask_Open, core::AllMask_Close}) Listen(id);
        // Stands in for the reward pop-up. Nothing appears on screen, so nothing publishes the
        // closing event either; a test that needs it has to do so.
        features::RewardInstance::Instance().hooks().showOnScreen =
            [this](const std::shared_ptr<engine::GameObject>&, const features::RewardInstance::RewardList& list) {
                for (const auto& m : list) {
                    auto gacha = std::dynamic_pointer_cast<msg::city::TavernGachaInfo>(m);
                    // Any reward that is not a hero entry is noted as -1, so an unexpected kind
                    // shows up in the comparison instead of vanishing.
                    rewards.push_back(gacha ? gacha->heroinfo().cfgid() : -1);
                }
            };
    }
    // A Kingdom row with a gift hero and bonus entries (property id, value).
    void AddKingdomRow(std::int32_t id, std::int32_t hero, const std::vector<std::pair<std::int32_t, float>>& bonuses) {
        // Names, flag and badge are keys built from the id, such as kingdom_8 and flag_8. The text
        // behind the name has to be added separately. The same property may be listed several
        // times; each pair becomes an entry of its own.
        ExcelToProtobuf::Kingdom row;
        row.set_id(id);
        row.set_name("kingdom_" + std::to_string(id));
        row.set_hero(hero);
        row.set_flag("flag_" + std::to_string(id));
        row.set_badge("badge_" + std::to_string(id));
        for (auto [pid, value] : bonuses) {
            auto* p = row.add_property();
            p->set_id(pid);
            p->set_value(value);
        }
        AddRow("Table_Kingdom", tables_test::Entry(id, row));
    }
    // Gives null when the screen is not open, which the tests use as their check for a closed one.
    std::shared_ptr<engine::GameObject> Open(const char* name) const { return ui().FindOpen(name); }

    std::vector<std::int32_t> rewards;
};

// --- war declaration notice ---

void Announce(testsupport::BusServer& server, std::int32_t src, std::int32_t target, bool war) {
    kd::KingdomRelationTipsNtf ntf;
    ntf.set_srcid(src);
    ntf.set_srcpower(1000);
    ntf.set_targetid(target);
    // Larger than a 32-bit integer can hold, so the label shows whether the power stays 64 bits
    // wide all the way.
    ntf.set_targetpower(5000000000);
    ntf.set_war(war);
    server.Inject(Code::Msg_Kingdom_KingdomRelationTipsNtf, ntf);
}

TEST_F(KingdomPopupTest, TheNoticeNamesBothSidesForWarAndPeace) {
    struct Case {
        bool war;
        const char* background;
        const char* sentence;
    };
    // The peace notice arrives while the war notice is still open, so the second round also checks
    // that an open screen takes over the new background and sentence.
    for (const Case& c : {Case{true, "UI_DeclareWar_BG_01", "Northmark declares war on Kingdom8"},
                          Case{false, "UI_DeclareWar_BG_02", "Northmark makes peace with Kingdom8"}}) {
        SCOPED_TRACE(c.war);
        Announce(*server, 7, 8, c.war);
        Step(2);
        auto go = Open(UIPolicy::kName);
        ASSERT_NE(go, nullptr);
        auto policy = go->GetComponent<UIPolicy>();
        EXPECT_TRUE(policy->mFightDeclare->activeSelf());
        EXPECT_EQ(policy->mBG->sprite(), c.background);
        EXPECT_EQ(policy->mPDeclareContent2->text(), c.sentence);
        // Index 0 is the kingdom that announces and index 1 its target.
        EXPECT_EQ(policy->kingdoms[1].power->text(), "5000000000");
        EXPECT_EQ(policy->kingdoms[0].flag->sprite(), "");  // kingdom 7's row has no flag
        EXPECT_EQ(policy->kingdoms[1].flag->sprite(), "flag_8");
    }
}

TEST_F(KingdomPopupTest, TheNoticeClosesAbout31AndAHalfSecondsLaterAndRestartsOnANewOne) {
    Announce(*server, 7, 8, true);
    Step(2);
    // Still open after 31.2 seconds and gone after another 0.5, so the close falls within that
    // half second.
    Seconds(31.2f);
    ASSERT_NE(Open(UIPolicy::kName), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);

    Announce(*server, 7, 8, true);
    Step(2);
    Seconds(20.0f);
    Announce(*server, 8, 7, false);  // the first notice's close no longer happens
    Step(2);
    // By now 40 seconds have passed since the first notice, well beyond its own end, but just 20
    // since the second. Another 12 make 32 and close it.
    Seconds(20.0f);
    ASSERT_NE(Open(UIPolicy::kName), nullptr);
    EXPECT_EQ(Open(UIPolicy::kName)->GetComponent<UIPolicy>()->mBG->sprite(), "UI_DeclareWar_BG_02");
    Seconds(12.0f);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);
}

// Its labelled close button leaves the notice at once, mid-sequence; nothing of it runs on.
TEST_F(KingdomPopupTest, TheNoticeIsLeftByItsLabelledCloseButton) {
    AddText("ui_fight_btn_close", "Close");
    Announce(*server, 7, 8, true);
    Step(2);
    auto go = Open(UIPolicy::kName);
    ASSERT_NE(go, nullptr);
    auto policy = go->GetComponent<UIPolicy>();
    ASSERT_TRUE(policy->mCloseBtn && policy->mCloseText);
    EXPECT_EQ(policy->mCloseText->text(), "Close");
    Seconds(0.7f);
    EXPECT_TRUE(policy->mCloseBtn->Click());
    Step(1);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);
    // Longer than the whole sequence of about 31.5 seconds, so a timer left behind by the closed
    // notice would have fired by the end.
    Seconds(35.0f);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);
}

TEST_F(KingdomPopupTest, PopUpsClosedMidAnimationLeaveNothingRunning) {
    Announce(*server, 7, 8, true);
    Step(2);
    Seconds(0.7f);  // kingdoms moving, the flash about to start
    // Closes from outside, not by the button, in the middle of the movement. The joined screen
    // below gets the same treatment before its gift hero is due.
    ui().CloseUI(UIPolicy::kName);
    OpenScreen(UICountryJoin::kName);
    Seconds(0.8f);  // between its phases
    ui().CloseUI(UICountryJoin::kName);
    Seconds(35.0f);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);
    EXPECT_TRUE(rewards.empty());  // the gift hero's pop-up never opens for a closed screen
    // The reward pop-up's close reaches no closed join screen: no mask, no flight.
    Listen(core::AllMask_Open);
    Listen(core::AllMask_Close);
    // Sent while no joined screen is open. A subscription that outlived the screen would answer
    // with a mask event.
    core::EventManager::Instance().Publish(core::GetRewardClose);
    Step();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Open(UICountryJoin::kName), nullptr);
}

TEST_F(KingdomPopupTest, ANoticeNamingAKingdomWithoutRowClosesAtOnce) {
    // Kingdom 7 has a row and 99 has none. One missing side is enough for the notice to close
    // rather than show half of its content.
    Announce(*server, 7, 99, true);
    Step(3);
    EXPECT_EQ(Open(UIPolicy::kName), nullptr);
}

// --- kingdom choice ---

class BirthSelectionTest : public KingdomPopupTest {
protected:
    void SetUp() override {
        KingdomPopupTest::SetUp();
        // The player starts without a kingdom, which is the situation this screen is made for.
        store().PlayerKingdomId = 0;
        AddText("ui_empire_select_txt_reward_01", "Join reward");
        AddText("ui_empire_select_txt_reward_02", "Hero {0}");
        ExcelToProtobuf::Hero hero;
        // This is the gift hero of kingdom 8, as 800 + 8; without the row and its text the reward
        // line could not name "Aster".
        hero.set_id(808);
        hero.set_name("hero_808");
        AddRow("Table_Hero", tables_test::Entry(808, hero));
        AddText("hero_808", "Aster");
        // Emptied before the screen opens, so that the single request the screen sends on opening
        // can be counted.
        server->ClearSent();
        OpenScreen(UIBirthSelection::kName);
        birth = screenGo->GetComponent<UIBirthSelection>();
        ASSERT_NE(birth, nullptr);
    }
    // A reward kingdom of 0 means none. Without a count the answer has no reward item at all,
    // which is not the same as an item with the amount 0.
    void Offer(const std::vector<std::int32_t>& kingdoms, std::int32_t reward, std::optional<std::int64_t> count) {
        kd::ShowSelectKingdomUIAck ack;
        for (std::int32_t k : kingdoms) ack.add_kingdomids(k);
        ack.set_rewardkingdomid(reward);
        if (count) {
            auto* item = ack.add_rewarditems();
            item->set_itemcfgid(1);
            item->set_count(*count);
        }
        server->Inject(Code::Msg_Kingdom_ShowSelectKingdomUIAck, ack);
        Step();
    }
    std::string Item(int i, const std::string& path) const { return TextAt("Root/Tab/mBirthItem" + std::to_string(i) + "/" + path); }
    // Item numbers start at 1, as in the layout. With an empty path the item itself is tested,
    // otherwise the part below it.
    bool ItemActive(int i, const std::string& path = "") const {
        return ActiveAt("Root/Tab/mBirthItem" + std::to_string(i) + (path.empty() ? "" : "/" + path));
    }
    // Lists the kingdoms asked for in sending order, repeats included, so a double press is
    // visible.
    std::vector<std::int32_t> Joins() const {
        std::vector<std::int32_t> out;
        for (const auto& req : server->SentOf<kd::KingdomJoinReq>(Code::Msg_Kingdom_KingdomJoinReq)) out.push_back(req->kingdomid());
        return out;
    }
    std::shared_ptr<UIBirthSelection> birth;
};

const char* kRewardLine = "mItemTypeBtn/mType2/mReward1/mReward2";

TEST_F(BirthSelectionTest, TheRewardKingdomIsChosenFirstAndShowsItsAmountOnlyWhileChosen) {
    EXPECT_EQ(server->SentOf<kd::ShowSelectKingdomUIReq>(Code::Msg_Kingdom_ShowSelectKingdomUIReq).size(), 1u);
    // The items stay hidden until the server has answered with an offer.
    EXPECT_FALSE(ItemActive(1));
    Offer({7, 8, 9, 10}, 8, 5000000000);
    ASSERT_EQ(birth->Dic_Birth.size(), 3u);  // the first three kingdoms
    // Kingdom 8 stands second in the offer but is the reward kingdom, so it is preferred to the
    // first. Its choice publishes one event.
    EXPECT_EQ(store().BirthSelectionChoose, 8);
    EXPECT_EQ(Item(1, "mItemTypeBtn/mType2/mHeroName"), "Northmark");
    EXPECT_EQ(Item(2, "mItemTypeBtn/mType2/mReward1"), "Hero Aster");
    EXPECT_TRUE(ItemActive(2, kRewardLine));
    EXPECT_EQ(Item(2, kRewardLine), "Join reward");
    EXPECT_EQ(Item(2, std::string(kRewardLine) + "/mReward3"), "5000000000");
    EXPECT_FALSE(ItemActive(1, kRewardLine));
    EXPECT_EQ(TextAt("Root/Right/Title/NameRoot/mEmpireName"), "Kingdom8");
    EXPECT_EQ(events, std::vector<std::string>{"31088"});

    Click("Root/Tab/mBirthItem1/mItemTypeBtn");
    EXPECT_EQ(store().BirthSelectionChoose, 7);
    EXPECT_FALSE(ItemActive(2, kRewardLine));
    Click("Root/Tab/mBirthItem1/mItemTypeBtn");  // the chosen one: nothing
    // One event from the choice made by the offer and one from the click on item 1. The repeated
    // click added none.
    EXPECT_EQ(events.size(), 2u);
    Click("Root/Tab/mBirthItem2/mItemTypeBtn");
    // The reward line belongs to kingdom 8 and comes back as soon as it is chosen again.
    EXPECT_TRUE(ItemActive(2, kRewardLine));

    Click("Root/mConfimBtn");
    Click("Root/mConfimBtn");  // every press asks again
    EXPECT_EQ(Joins(), (std::vector<std::int32_t>{8, 8}));
}

TEST_F(BirthSelectionTest, OffersOutsideTheUsualForm) {
    // Without a reward kingdom the first is chosen and no item shows the reward line; two kingdoms
    // leave item 3 hidden.
    Offer({9, 7}, 0, std::nullopt);
    EXPECT_EQ(store().BirthSelectionChoose, 9);
    EXPECT_TRUE(ItemActive(2));
    EXPECT_FALSE(ItemActive(3));
    EXPECT_FALSE(ItemActive(1, kRewardLine));
    // A second offer replaces the first: its reward kingdom without a reward item shows no amount.
    Offer({8}, 8, std::nullopt);
    EXPECT_EQ(birth->Dic_Birth.size(), 1u);
    // The item was visible for the first offer, so a shorter offer has to hide the ones it no
    // longer fills.
    EXPECT_FALSE(ItemActive(2));
    EXPECT_EQ(store().BirthSelectionChoose, 8);
    EXPECT_TRUE(ItemActive(1, kRewardLine));
    // The line itself remains because 8 is the reward kingdom; just the amount is blank, since the
    // offer named no item.
    EXPECT_EQ(Item(1, std::string(kRewardLine) + "/mReward3"), "");
}

TEST_F(BirthSelectionTest, ConfirmSendsOnlyAKingdomOfThisOffer) {
    // No offer has arrived yet, so 42 cannot belong to one, and the press must not turn it into a
    // join request.
    store().BirthSelectionChoose = 42;  // left from an earlier screen
    Click("Root/mConfimBtn");
    EXPECT_TRUE(Joins().empty());
    Offer({7, 8}, 0, 1);
    Click("Root/mConfimBtn");
    // With no reward kingdom the first of the offer, 7, is chosen, which also replaces the 42.
    EXPECT_EQ(Joins(), std::vector<std::int32_t>{7});
    Click("Root/mReturnBtn");
    EXPECT_EQ(Open(UIBirthSelection::kName), nullptr);
    EXPECT_EQ(store().BirthSelectionChoose, 7);  // the choice outlives the screen
}

TEST_F(BirthSelectionTest, BonusLinesFollowTheChosenKingdom) {
    struct Line {
        float value;
        std::int32_t showType;
        const char* shown;
    };
    // Types 2 and 0 are shown as percentages, 0.15 becoming 15% and 0.1 becoming 10%. Type 1 shows
    // the plain number, 200 without decimals and 813.4588 with the four it has.
    for (const Line& l : {Line{0.15f, 2, "Attack +15%"}, Line{200.0f, 1, "Attack +200"}, Line{0.1f, 0, "Attack +10%"},
                          Line{813.4588f, 1, "Attack +813.4588"}}) {
        EXPECT_EQ(UIBirthSelection::BonusLine("Attack", l.value, l.showType), l.shown);
    }
    ExcelToProtobuf::Property p;
    p.set_id(1);
    p.set_desc("prop_1");
    p.set_show_type(2);
    AddRow("Table_Property", tables_test::Entry(1, p));
    AddText("prop_1", "Gold");
    AddKingdomRow(20, 0, {{1, 0.15f}});
    AddKingdomRow(21, 0, {{1, 0.1f}, {1, 0.2f}, {1, 0.3f}, {1, 0.4f}});
    Offer({20, 21}, 0, 1);
    EXPECT_TRUE(ActiveAt("Root/Right/SpecialEffect/Items/Item1/mItem1Text"));
    // Kingdom 20 has a single bonus, so the second line is hidden rather than left with its layout
    // text.
    EXPECT_FALSE(ActiveAt("Root/Right/SpecialEffect/Items/Item2/mItem2Text"));
    EXPECT_EQ(TextAt("Root/Right/SpecialEffect/Items/Item1/mItem1Text"), "Gold +15%");
    Click("Root/Tab/mBirthItem2/mItemTypeBtn");
    EXPECT_TRUE(ActiveAt("Root/Right/SpecialEffect/Items/Item3/mItem3Text"));
    EXPECT_EQ(TextAt("Root/Right/SpecialEffect/Items/Item3/mItem3Text"), "Gold +30%");
}

// --- joined screen, from the join answer ---

TEST_F(BirthSelectionTest, TheJoinOpensTheJoinedScreenAndShowsTheGiftHero) {
    Offer({7, 8}, 0, 1);
    Click("Root/Tab/mBirthItem2/mItemTypeBtn");
    Click("Root/mConfimBtn");
    // The same id is set as king in the answer below. That match selects the text for a founder
    // instead of the one for someone who joined.
    app::GameInstance::Instance().mPID = 55;
    // The city the flight should go to after the reward; the hook below receives it as 301.
    features::CityInstance::Instance().ReviveCityID = 301;
    kd::KingdomJoinAck ack;
    ack.mutable_kingdominfo()->set_id(8);
    ack.mutable_kingdominfo()->set_kingid(55);
    server->Inject(Code::Msg_Kingdom_KingdomJoinAck, ack);
    Step(2);
    auto join = Open(UICountryJoin::kName);
    ASSERT_NE(join, nullptr);
    // The selection screen is still there when the joined screen opens, and leaves only after its
    // own delay.
    EXPECT_NE(Open(UIBirthSelection::kName), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(Open(UIBirthSelection::kName), nullptr);  // closed half a second later

    auto screen = join->GetComponent<UICountryJoin>();
    Seconds(1.0f);
    // About 1.6 seconds in, the gift has not appeared yet; half a second later it has. The two
    // checks bracket the moment.
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(screen->mDes1->text(), app::TableManager::Instance().GetLocalString(UICountryJoin::kCreated));  // the player is the king
    EXPECT_EQ(screen->mDes2->text(), "Kingdom8");
    Seconds(0.5f);
    EXPECT_EQ(rewards, std::vector<std::int32_t>{808});

    std::vector<std::pair<bool, std::int32_t>> flights;
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        events.clear();
        // Takes the place of the flight to the city, notes what it was asked for and answers
        // whether a flight began. Both answers are tried.
        UICountryJoin::flyingHook() = [&flights, started](bool fly, std::int32_t city) {
            flights.emplace_back(fly, city);
            return started;
        };
        // The first round ends with the screen closed, so the second has to open it again.
        if (!Open(UICountryJoin::kName)) OpenScreen(UICountryJoin::kName);
        core::EventManager::Instance().Publish(core::GetRewardClose);
        Step();
        EXPECT_EQ(Open(UICountryJoin::kName), nullptr);
        // Without a flight nothing else would lift the mask.
        const std::vector<std::string> lifted = {"31060", "31061"};
        EXPECT_EQ(events, started ? std::vector<std::string>{"31060"} : lifted);
    }
    // The flight is requested in both rounds with the same city. Its answer affects the mask, not
    // the request.
    EXPECT_EQ(flights, (std::vector<std::pair<bool, std::int32_t>>{{true, 301}, {true, 301}}));
}

TEST_F(KingdomPopupTest, JoinedTextForAPlayerWhoIsNotTheKingAndWithoutAHud) {
    AddText("ui_empire_select_txt_01", "You joined");
    app::GameInstance::Instance().mPID = 55;
    kd::KingdomJoinAck ack;
    ack.mutable_kingdominfo()->set_id(7);
    // The king is 56 and the player 55, so the text for joining is expected.
    ack.mutable_kingdominfo()->set_kingid(56);
    server->Inject(Code::Msg_Kingdom_KingdomJoinAck, ack);
    Step();
    OpenScreen(UICountryJoin::kName);
    Seconds(1.5f);
    auto screen = screenGo->GetComponent<UICountryJoin>();
    EXPECT_EQ(screen->mDes1->text(), "You joined");
    screen->OnStart();  // a second start does nothing
    events.clear();
    core::EventManager::Instance().Publish(core::GetRewardClose);
    // Both events come at once, as no flight can start. There is one pair only: had the second
    // start subscribed again, the pair would appear twice.
    EXPECT_EQ(events, (std::vector<std::string>{"31060", "31061"}));
}

// --- kingdom overview ---

TEST_F(KingdomPopupTest, TheOverviewShowsTheKingdomAndOnlyTheMaintenanceNotice) {
    ExcelToProtobuf::Kingdom row;
    row.set_id(12);
    row.set_name("kingdom_12");
    row.set_abbreviation("abb_12");
    row.set_desc("desc_12");
    AddRow("Table_Kingdom", tables_test::Entry(12, row));
    // The title puts the abbreviation in square brackets before the name, hence "[A]B" from these
    // two texts.
    AddText("kingdom_12", "B");
    AddText("abb_12", "A");
    AddText("desc_12", "Our notice");
    kd::KingdomInfoAck ack;
    ack.mutable_kingdominfo()->set_id(12);
    ack.mutable_kingdominfo()->set_kingname("key_name");  // as received, not localised
    // A negative influence is shown with its sign and not held at 0.
    ack.mutable_kingdominfo()->set_influence(-3);
    *ack.mutable_kingdominfo()->add_members() = Member(1, 1, "a");
    server->Inject(Code::Msg_Kingdom_KingdomInfoAck, ack);
    Step();
    OpenScreen(features::kingdom::UICountry::kName);
    EXPECT_EQ(TextAt("Root/Left/mCountryTitle"), "[A]B");
    EXPECT_EQ(TextAt("Root/Left/Power/mPowerText"), "-3");
    EXPECT_EQ(TextAt("Root/Left/King/mKingText"), "key_name");
    EXPECT_EQ(TextAt("Root/Left/Territory/mTerritoryText"), "0");
    EXPECT_EQ(TextAt("Root/Left/Number/mNumberText"), "1");
    EXPECT_EQ(TextAt("Root/Right/mDesc"), "Our notice");
    EXPECT_FLOAT_EQ(screenGo->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    for (const char* b : {"mSetBtn", "mGiftBtn", "mWarBtn", "mPolicyBtn", "mMemberBtn", "mTerritoryBtn"}) {
        // Cleared for each button, so exactly one tip must come from the button just clicked.
        tipRoot->shown.clear();
        Click(std::string("Root/Right/") + b);
        EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{app::TableManager::Instance().GetLocalString(features::kingdom::UICountry::kMaintenance)}) << b;
    }
    tipRoot->shown.clear();
    Click("Root/Left/mCheckBtn");
    EXPECT_TRUE(tipRoot->Tips().empty());
    Click("Root/mReturnBtn");
    EXPECT_EQ(Open(features::kingdom::UICountry::kName), nullptr);

    OpenScreen(features::kingdom::UICountry::kName, core::BoxedValue::From<std::int32_t>(2));
    EXPECT_FLOAT_EQ(screenGo->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);  // set up, but unseen
    EXPECT_EQ(TextAt("Root/Left/mCountryTitle"), "[A]B");
}

// --- candidate list (shown by no screen yet: a list made from its own layout) ---

TEST_F(KingdomPopupTest, TheCandidateListChoosesTheMiddleKingdomAndGlidesToAChoice) {
    // The position is the index divided by the last index: 1 of 2 gives 1/1 and 2 of 5 gives 2/4.
    // A list of one has no last index to divide by and stays at 0.
    for (auto [p, n, at] : {std::tuple{0u, 1u, 0.0f}, {1u, 2u, 1.0f}, {2u, 5u, 0.5f}}) {
        EXPECT_FLOAT_EQ(features::kingdom::BirthScrollView::PositionOf(p, n), at);
    }
    // Three cells of 200 with two gaps of 10 need 620, while the viewport is 600 wide, so the list
    // has some distance to glide. The single Item serves as the pattern for the nodes.
    const std::string json = R"({"name": "list", "components": [{"type": "RectTransform", "fields": {"size": [600, 300]}},
        {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "vertical": false}},
        {"type": "BirthScrollView"}],
      "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [600, 300]}}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {"size": [0, 300]}},
          {"type": "GridLayoutGroup", "fields": {"cellSize": [200, 300], "spacing": [10, 0]}}],
          "children": [{"name": "Item", "components": [{"type": "RectTransform", "fields": {"size": [200, 300]}},
            {"type": "BirthItemNode"}], "children": [
            {"name": "mCandidateTypeBtn", "components": [{"type": "Button"}]},
            {"name": "mItemTypeBtn", "components": [{"type": "Button"}], "children": [
              {"name": "mType1", "children": [{"name": "mType1Icon", "components": [{"type": "Image"}]}]},
              {"name": "mType2", "children": [{"name": "mType2Icon", "components": [{"type": "Image"}]}]}]}]}]}]}]})";
    auto go = engine::GameObject::Instantiate(engine::TemplateReader::BuildFromText(json, "list"), hud->transform());
    auto list = go->GetComponent<features::kingdom::BirthScrollView>();
    ASSERT_NE(list, nullptr);
    // The list is not opened as a screen here, so the test makes the start and show calls itself,
    // in that order.
    list->OnStart();
    events.clear();
    list->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(list->dataList, (std::vector<std::int32_t>{7, 8, 9}));  // the Kingdom table's order
    // Of the indices 0, 1 and 2 the middle one is 1, which is kingdom 8.
    EXPECT_EQ(store().BirthSelectionChoose, 8);
    EXPECT_EQ(events, std::vector<std::string>{"31088"});
    ASSERT_EQ(list->nodeList.size(), 3u);
    auto item = [&](std::size_t i) { return list->nodeList[i]->gameObject()->GetComponent<features::kingdom::BirthItemNode>(); };
    // The icon number follows the position in the list, counted from 1, and not the kingdom's id.
    EXPECT_EQ(item(0)->mType1Icon->sprite(), "UI_Choose_Icon_01");
    EXPECT_EQ(item(2)->mType2Icon->sprite(), "UI_Choose_Icon_03");
    item(2)->mItemTypeBtn->Click();
    EXPECT_EQ(store().BirthSelectionChoose, 9);
    item(2)->mItemTypeBtn->Click();  // the chosen one: nothing
    EXPECT_EQ(events.size(), 2u);
    Seconds(0.5f);
    // Kingdom 9 has index 2 of 3, and 2/2 puts the list at its right end. The glide is over after
    // half a second; the fading of the items is checked after a full one.
    EXPECT_FLOAT_EQ(go->GetComponent<engine::ScrollRect>()->horizontalNormalizedPosition(), 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(item(2)->group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(item(1)->group->alpha(), 0.0f);
    engine::EngineObject::Destroy(go);
    Step();
    // Published after the list has been destroyed. The test passes by getting through this call,
    // which a handler still bound to the list could prevent.
    core::EventManager::Instance().Publish(core::BirthSelection);
}

}  // namespace

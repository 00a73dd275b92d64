/*
 * Drives the kingdom screen against a fake server and checks what it sends, stores and draws. A
 * test fills the city table and the ownership map, passes a member list to Kingdom(), opens the
 * screen, then reads texts, alphas and active flags by object path. Seconds() and Step() move time
 * on, so each fade is checked at chosen moments after a click. Which levels and city types are
 * unfolded is kept in the shared store, and the member and territory tests read it there as well
 * as on the rows. Two fixtures extend the common one with lookups for the rows of their own page.
 */
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "tests/features/kingdom_ui/KingdomUiFixture.h"

namespace {

using namespace kingdomtest;
using KingdomScreenTest = KingdomUiFixture;

// Page roots. Child paths are built by wrapping one of these in std::string first, since two C
// strings cannot be joined with +.
const char* kMemberPage = "Root/Right/mKingdomMemberPage";
const char* kTerritoryPage = "Root/Right/mKingdomTerritoryPage";

// Seven cities of type 3 and two of type 5 belong to the player's kingdom, so the territory count
// is 7 + 2 = 9. City 900 has a table row but belongs to kingdom 8, so it adds to neither the count
// nor the groups.
TEST_F(KingdomScreenTest, OpeningAsksInOrderAndDrawsTheLeftSide) {
    for (int i = 0; i < 7; ++i) {
        AddCity(300 + i, 3);
        Own(300 + i);
    }
    AddCity(500, 5);
    AddCity(501, 5);
    AddCity(900, 3);
    Own(500);
    Own(900, 8);  // another kingdom's
    Own(501);
    Kingdom({Member(1, 5, "a"), Member(2, 3, "b")});
    // Frames sent during the setup are dropped here, so the list compared below holds the requests
    // made by opening alone.
    server->ClearSent();
    Open();

    std::vector<std::int32_t> codes;
    for (const auto& s : server->sent()) codes.push_back(s.code);
    // The whole list is compared, so an additional request fails the test just as a changed order
    // does.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{Code::Msg_Kingdom_LegionListReq, Code::Msg_Kingdom_KingdomInfoReq,
                                                 Code::Msg_Kingdom_KingdomWarUIReq}));
    EXPECT_EQ(TextAt("Root/Left/mCountryTitle"), "Northmark");
    EXPECT_EQ(TextAt("Root/Left/Power/mPowerTitle"), "Power");
    EXPECT_EQ(TextAt("Root/Left/Power/mPowerText"), "123456");
    EXPECT_EQ(TextAt("Root/Left/Territory/mTerritoryText"), "9");
    EXPECT_EQ(TextAt("Root/Left/Number/mNumberText"), "2");
    EXPECT_EQ(TextAt("Root/mTitle"), "Kingdom");

    // Types highest first; rows of three in the owner map's order.
    const auto& grouped = store().DicKingdomCityInfoForShow;
    // The size is asserted before begin() is dereferenced, which would be undefined on an empty
    // map.
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped.begin()->first, 5);
    EXPECT_EQ(grouped.begin()->second.at(1), (std::vector<std::int32_t>{500, 501}));
    const auto& three = grouped.at(3);
    // Row keys start at 1, not 0. Seven cities in rows of three give 3 + 3 + 1, so the last row
    // holds 306 alone.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three.at(1), (std::vector<std::int32_t>{300, 301, 302}));
    EXPECT_EQ(three.at(2), (std::vector<std::int32_t>{303, 304, 305}));
    EXPECT_EQ(three.at(3), (std::vector<std::int32_t>{306}));
}

// Names from the server must pass through untouched: markup is not interpreted, braces are not
// treated as format slots, and a text equal to a localisation key is not looked up.
TEST_F(KingdomScreenTest, ServerNamesAreShownAsReceived) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<color=red>Bold</color>", "<color=red>Bold</color>"},
        {"{0} and {1}", "{0} and {1}"},
        {"key_name", "key_name"},  // a player's name that is also a localisation key
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        Kingdom({Member(1, 2, name)}, 0, name);
        // The first case opens the screen. The later ones reuse it, and ShowData() has to replace
        // the previous name.
        if (!screen) Open();
        screen->ShowData();
        auto king = At<engine::Text>("Root/Left/King/mKingText");
        ASSERT_NE(king, nullptr);
        EXPECT_EQ(king->text(), shown);
        // With rich text off the tags appear as plain characters. Comparing text() alone would not
        // show this, as it returns the same string either way.
        EXPECT_FALSE(king->supportRichText());
        EXPECT_EQ(TextAt(std::string(kMemberPage) + "/CountryInfo/mCountryName"), shown);
    }
}

// Follows one tab change on a single clock. The tab images have swapped by 0.2 s, the old page is
// off by 0.4 s, and the new page, which starts at 0.25 s, is fully opaque by 0.7 s.
TEST_F(KingdomScreenTest, OpensOnTheMemberPageAndTabsCrossFade) {
    Kingdom({Member(1, 5, "a")});
    Open();
    EXPECT_EQ(screen->NowKingdomPage(), Page::Member);
    EXPECT_TRUE(ActiveAt(kMemberPage));
    EXPECT_FALSE(ActiveAt(kTerritoryPage));
    auto memberFade = At<engine::CanvasGroup>(kMemberPage);
    auto territoryFade = At<engine::CanvasGroup>(kTerritoryPage);
    auto memberTab = At<engine::CanvasGroup>("Root/Right/Tab/mMemberBtn/mImg2_16a8f6b4213c4a1583910a9a16101c6b");
    auto territoryTab = At<engine::CanvasGroup>("Root/Right/Tab/mTerritoryBtn/mImg2_f9945c4845e24100a6bbc735e1ef1e15");
    // Lets the opening fades finish, so the alphas read next are settled values.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(memberFade->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(memberTab->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(territoryTab->alpha(), 0.0f);

    Click("Root/Right/Tab/mMemberBtn");  // the shown page: nothing changes
    EXPECT_EQ(screen->NowKingdomPage(), Page::Member);

    // Gives the page a known starting alpha, so that a 0 read 0.2 s after the click shows the
    // delay still holding.
    territoryFade->SetAlpha(0.0f);
    Click("Root/Right/Tab/mTerritoryBtn");
    EXPECT_EQ(screen->NowKingdomPage(), Page::Territory);
    EXPECT_TRUE(ActiveAt(kTerritoryPage));  // at once
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(territoryTab->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(memberTab->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(territoryFade->alpha(), 0.0f);  // waits 0.25 s
    // The old page must stay active while it fades, because an inactive object is not drawn and
    // the fade would not be seen.
    EXPECT_TRUE(ActiveAt(kMemberPage));
    Seconds(0.2f);
    EXPECT_FALSE(ActiveAt(kMemberPage));  // faded out over 0.35 s, then off
    EXPECT_GT(territoryFade->alpha(), 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(territoryFade->alpha(), 1.0f);

    // The setter is called directly here, and the page object has to be active on return, before
    // any time passes.
    screen->SetNowKingdomPage(Page::Legion);
    EXPECT_TRUE(ActiveAt("Root/Right/mKingdomLegionPage"));
}

// Calls OnShow on a screen that is already open, first from the member page and then from the
// territory page. Both must end on a fully opaque member page with the other page off.
TEST_F(KingdomScreenTest, ShownAgainWhileOpenItShowsTheMemberPage) {
    Kingdom({Member(1, 5, "a")});
    Open();
    for (const bool fromTerritory : {false, true}) {
        SCOPED_TRACE(fromTerritory);
        if (fromTerritory) Click("Root/Right/Tab/mTerritoryBtn");
        // Any tab change from the click above finishes here, so OnShow starts from a settled page
        // and not from the middle of a fade.
        Seconds(1.0f);
        screen->OnShow(app::UIComponent::NoData());
        Seconds(1.0f);
        EXPECT_EQ(screen->NowKingdomPage(), Page::Member);
        EXPECT_TRUE(ActiveAt(kMemberPage));
        EXPECT_FALSE(ActiveAt(kTerritoryPage));
        EXPECT_FLOAT_EQ(At<engine::CanvasGroup>(kMemberPage)->alpha(), 1.0f);
    }
}

// A locked button shows its tip and does nothing else: the current page stays the same.
TEST_F(KingdomScreenTest, LockedFunctionsOnlyTip) {
    Kingdom({Member(1, 5, "a")});
    Open();
    for (const char* path : {"Root/Left/ButtonGroup/mBtnWar", "Root/Left/ButtonGroup/mBtnPolicy",
                             "Root/Left/ButtonGroup/mBtnSetting", "Root/Right/Tab/mCorpsBtn"}) {
        SCOPED_TRACE(path);
        // Tips from the previous button are removed, so the comparison below demands exactly one
        // tip for this click.
        tipRoot->shown.clear();
        Click(path);
        EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Locked"});
        EXPECT_EQ(screen->NowKingdomPage(), Page::Member);
    }
}

// City 777 is owned but has no table row, so its type is unknown and it cannot be put in a group.
// It is skipped, and the title check shows that drawing went on.
TEST_F(KingdomScreenTest, AnOwnedCityWithoutRowIsLeftOutAndTheLeftSideStillDraws) {
    AddCity(500, 5);
    Own(500);
    Own(777);  // no City row
    Kingdom({Member(1, 5, "a")});
    Open();
    EXPECT_EQ(TextAt("Root/Left/mCountryTitle"), "Northmark");
    ASSERT_EQ(store().DicKingdomCityInfoForShow.size(), 1u);
    EXPECT_EQ(store().DicKingdomCityInfoForShow.at(5).at(1), std::vector<std::int32_t>{500});
}

// Closes the screen while its fades are still running, then goes on stepping and publishing. After
// the FindOpen check there is no further expectation: the test passes by reaching its end without
// touching a destroyed object.
TEST_F(KingdomScreenTest, ClosingMidAnimationAndAfterReturnLeavesNothingRunning) {
    Kingdom({Member(1, 5, "a"), Member(2, 4, "b")});
    Open();
    Click("Root/Right/Tab/mTerritoryBtn");
    Step(3);
    Click("Root/mReturnBtn");  // the screen closes itself from its own button, pages mid-fade
    Step(60);
    EXPECT_EQ(ui().FindOpen(UICountryMain::kName), nullptr);
    // Events the screen and its pages listened to reach nobody freed.
    Kingdom({Member(1, 5, "a")});
    core::EventManager::Instance().Publish(core::KingdomMemberListChange);
    core::EventManager::Instance().Publish(core::KingdomCityListChange);
    Step(5);
}

// --- member page ---

class MemberPageTest : public KingdomScreenTest {
protected:
    std::shared_ptr<features::kingdom::KingdomMemberScrollView> Rows() const {
        return At<features::kingdom::KingdomMemberScrollView>(std::string(kMemberPage) + "/mKingdomMemberScrollView");
    }
    // Gives null for a missing list or an index past the end, so a test can assert on the result
    // before using it.
    std::shared_ptr<features::kingdom::KingdomMemberNode> Row(std::size_t i) const {
        auto list = Rows();
        if (!list || i >= list->nodeList.size()) return nullptr;
        return list->nodeList[i]->gameObject()->GetComponent<features::kingdom::KingdomMemberNode>();
    }
};

// Three members of level 5 at two per row need two rows, and levels 3 and 0 need one each, which
// makes the four numbered rows. The numbering runs on across levels and includes folded ones.
TEST_F(MemberPageTest, OnlyLevelFiveStartsUnfoldedAndRowsFollowTheGroups) {
    Kingdom({Member(1, 5, "a"), Member(2, 5, "b"), Member(3, 5, "c"), Member(4, 3, "d"), Member(5, 0, "e")}, -5);
    Open();
    // A negative value keeps its sign on screen and is not clamped to zero.
    EXPECT_EQ(TextAt(std::string(kMemberPage) + "/CountryInfo/mCountryAttack"), "-5");
    const auto& show = store().DicKingdomMemberShow;
    EXPECT_TRUE(show.at(5));
    EXPECT_FALSE(show.at(3));
    EXPECT_FALSE(show.at(0));
    auto list = Rows();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dataList, (std::vector<std::int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(list->nodeList.size(), 4u);

    // Title and count are compared only where header is true, and nodes and slot2 only where
    // rowActive is true. Values in the other places have no effect.
    struct Expect {
        bool rowActive, header, nodes, slot2;
        std::string title, count;
    };
    const Expect rows[] = {
        {true, true, true, true, "Rank 5", "Member:3"},
        {true, false, true, false, "", ""},      // second row of level 5: one member
        {true, true, false, false, "Rank 3", "Member:1"},  // folded: header alone
        {false, false, true, false, "", ""},     // level 0 has no header; folded: hidden
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto row = Row(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->gameObject()->activeSelf(), rows[i].rowActive);
        EXPECT_EQ(row->mGrade->activeSelf(), rows[i].header);
        if (rows[i].header) {
            EXPECT_EQ(row->mGradeTitle->text(), rows[i].title);
            EXPECT_EQ(row->mGradeText->text(), rows[i].count);
            // mImg1 marks a folded level, so it must be the opposite of the stored flag.
            EXPECT_EQ(row->mImg1->activeSelf(), !store().DicKingdomMemberShow.at(row->thisRank));
        }
        if (rows[i].rowActive) {
            EXPECT_EQ(row->mNodes->activeSelf(), rows[i].nodes);
            EXPECT_EQ(row->slots[1]->activeSelf(), rows[i].slot2);
        }
    }
    EXPECT_EQ(Row(0)->slot[0].name->text(), "a");
    EXPECT_EQ(Row(0)->slot[1].name->text(), "b");
    // 251.7822 + 153.35 + 73.43219 + 3 spacings for level 5..3, a header alone for level 0.
    const float total = 251.7822f + 12.45f + 153.35f + 12.45f + 73.43219f + 12.45f + 73.43219f + 12.45f;
    // GetHeight() returns what the rows need beyond the list's own height, so that height is added
    // back before comparing with the total.
    EXPECT_FLOAT_EQ(list->GetHeight() + list->gameObject()->GetComponent<engine::RectTransform>()->rect().height, total);
}

TEST_F(MemberPageTest, UnfoldingFadesOnlyTheNewRowsAndRefitsTheContent) {
    Kingdom({Member(1, 5, "a"), Member(2, 3, "b"), Member(3, 3, "c")});
    Open();
    // Level 5 must have finished fading in first. Otherwise an alpha of 1 after the click would
    // not prove that its fade was left alone.
    Seconds(1.0f);
    auto five = Row(0);
    auto three = Row(1);
    ASSERT_NE(three, nullptr);
    EXPECT_FLOAT_EQ(five->slotGroups[0]->alpha(), 1.0f);
    three->mCollapseBtn->Click();
    EXPECT_TRUE(store().DicKingdomMemberShow.at(3));
    EXPECT_TRUE(three->mNodes->activeSelf());
    EXPECT_FALSE(three->mImg1->activeSelf());
    EXPECT_TRUE(three->mImg2->activeSelf());
    EXPECT_FLOAT_EQ(three->slotGroups[0]->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(five->slotGroups[0]->alpha(), 1.0f);  // already shown: no fade again
    // At 0.3 s slot 1 has been fading for 0.05 s, while slot 2 still has 0.15 s to wait.
    Seconds(0.3f);
    EXPECT_GT(three->slotGroups[0]->alpha(), 0.0f);  // slot 1 from 0.25 s
    EXPECT_FLOAT_EQ(three->slotGroups[1]->alpha(), 0.0f);  // slot 2 from 0.45 s
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(three->slotGroups[1]->alpha(), 1.0f);
    auto list = Rows();
    auto content = list->content();
    EXPECT_FLOAT_EQ(content->sizeDelta().y, list->GetHeight());

    three->mUnfoldBtn->Click();  // either button toggles
    EXPECT_FALSE(store().DicKingdomMemberShow.at(3));
    EXPECT_FALSE(three->mNodes->activeSelf());
}

// Level 5 has no group in this list, so member 1 appears in none of the sizes checked below.
TEST_F(MemberPageTest, GroupedListHoldsLevelsFourToOneAndNodesReadTheStore) {
    auto robot = Member(3, 4, "key_name");  // a robot's name is a localisation key
    robot.set_robot(true);
    Kingdom({Member(1, 5, "five"), Member(2, 4, "<b>x</b>", 77), robot, Member(4, 2, "two")});
    Open();
    auto list = At<features::kingdom::KingdomMemberComScrollView>(std::string(kMemberPage) + "/mKingdomMemberComScrollView");
    ASSERT_NE(list, nullptr);
    const auto& groups = list->customCanvasList();
    ASSERT_EQ(groups.size(), 4u);
    std::vector<std::int64_t> levels, sizes;
    for (const auto& g : groups) {
        levels.push_back(g->objData.GetInteger());
        sizes.push_back(static_cast<std::int64_t>(g->nodeList.size()));
    }
    EXPECT_EQ(levels, (std::vector<std::int64_t>{4, 3, 2, 1}));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{2, 0, 1, 0}));
    // Level 3 is empty: level 2's header follows it directly.
    EXPECT_FLOAT_EQ(groups[2]->rect.y, groups[1]->rect.y - groups[1]->rect.height);

    const std::string item = "mMemberNode1/mMemberItem_f85445e870a849b8a413aae255e313df/";
    auto node = groups[0]->nodeList[0]->node;
    ASSERT_NE(node, nullptr);
    auto name = ui::UIFind::Get<engine::Text>(node->transform(), item + "mMemberName_7dcb39f4070f44a49e2a03416416cb36");
    EXPECT_EQ(name->text(), "<b>x</b>");
    EXPECT_FALSE(name->supportRichText());
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(node->transform(), item + "mMemberAttack_2aff3f28747f4e08b12788796a492bc8")->text(), "77");
    auto header = groups[1]->node;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(header->transform(), "mMemberGrade/mGradeText_d896c928ec744ac98b0829ed5d124072")->text(),
              app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_txt_count"), {"0"}));

    // A member who left shows nobody when its node is drawn again.
    Kingdom({Member(1, 5, "five"), robot});
    // The groups keep their nodes after the member list shrinks. Member 2's node stays first and
    // goes blank, and the robot remains second and does not move up.
    list->ReLayout();
    node = groups[0]->nodeList[0]->node;
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(node->transform(), item + "mMemberName_7dcb39f4070f44a49e2a03416416cb36")->text(), "");
    node = groups[0]->nodeList[1]->node;
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(node->transform(), item + "mMemberName_7dcb39f4070f44a49e2a03416416cb36")->text(),
              "Localised Name");
}

// --- territory page ---

class TerritoryPageTest : public KingdomScreenTest {
protected:
    // Cities, owners and texts are set up before this call, so they are in place when the page is
    // first drawn.
    void OpenTerritory() {
        Kingdom({Member(1, 5, "a")});
        Open();
        Click("Root/Right/Tab/mTerritoryBtn");
    }
    std::shared_ptr<features::kingdom::KingdomTerritoryScrollView> Rows() const {
        return At<features::kingdom::KingdomTerritoryScrollView>(std::string(kTerritoryPage) + "/mKingdomTerritoryScrollView");
    }
    std::shared_ptr<features::kingdom::KingdomTerritoryNode> Row(std::size_t i) const {
        auto list = Rows();
        if (!list || i >= list->nodeList.size()) return nullptr;
        return list->nodeList[i]->gameObject()->GetComponent<features::kingdom::KingdomTerritoryNode>();
    }
};

// Rows hold three cities: 500 to 502, then 503 alone, then the two of type 3 in a row of their
// own. That makes three rows, with type 3 folded to its header.
TEST_F(TerritoryPageTest, RowsAreNumberedAcrossTypesWithOnlyTypeFiveUnfolded) {
    for (int i = 0; i < 4; ++i) {
        AddCity(500 + i, 5);
        Own(500 + i);
    }
    AddCity(300, 3);
    AddCity(301, 3);
    Own(300);
    Own(301);
    OpenTerritory();
    auto list = Rows();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->nodeList.size(), 3u);
    EXPECT_EQ(Row(0)->mGradeTitle->text(), "Rank 5");
    EXPECT_EQ(Row(0)->mGradeText->text(), "Member:4");
    EXPECT_FALSE(Row(1)->mGrade->activeSelf());
    EXPECT_TRUE(Row(1)->slots[0]->activeSelf());
    EXPECT_FALSE(Row(1)->slots[1]->activeSelf());  // 3 + 1
    EXPECT_EQ(Row(2)->mGradeTitle->text(), "Rank 3");
    EXPECT_EQ(Row(2)->mGradeText->text(), "Member:2");
    EXPECT_FALSE(Row(2)->mNodes->activeSelf());
    const float own = list->gameObject()->GetComponent<engine::RectTransform>()->rect().height;
    EXPECT_FLOAT_EQ(list->GetHeight() + own, 813.4588f);
    // Read straight after the click with no time stepped, so the fade has not begun.
    EXPECT_FLOAT_EQ(Row(0)->slotGroups[2]->alpha(), 0.0f);  // new rows fade in
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Row(0)->slotGroups[2]->alpha(), 1.0f);

    Row(2)->mCollapseBtn->Click();
    EXPECT_TRUE(Row(2)->mNodes->activeSelf());
    Seconds(0.5f);
    EXPECT_GT(Row(2)->slotGroups[0]->alpha(), 0.0f);
    // Half a second after unfolding, slot 3 still has 0.15 s to wait.
    EXPECT_FLOAT_EQ(Row(2)->slotGroups[2]->alpha(), 0.0f);  // slot 3 from 0.65 s
    EXPECT_FLOAT_EQ(list->content()->sizeDelta().y, list->GetHeight());

    // Leaving the tab and coming back folds every type but 5 again.
    Click("Root/Right/Tab/mMemberBtn");
    Click("Root/Right/Tab/mTerritoryBtn");
    EXPECT_FALSE(store().DicKingdomCityShow.at(3));
}

// Types without cities still get a group, so there are always five and index i stands for type 5 -
// i.
TEST_F(TerritoryPageTest, GroupedListShowsTypesFiveToOneWithCoordinates) {
    AddCity(500, 5, 512.5f, 80.0f);
    Own(500);
    AddText("city_500", "Harbour");
    AddText("city_type_5", "Capital");
    OpenTerritory();
    auto list = At<features::kingdom::KingdomTerritoryComScrollView>(std::string(kTerritoryPage) + "/mKingdomTerritoryComScrollView");
    ASSERT_NE(list, nullptr);
    const auto& groups = list->customCanvasList();
    ASSERT_EQ(groups.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(groups[i]->objData.GetInteger(), 5 - static_cast<std::int64_t>(i));
    const float nodeH = list->layout().nodeHeight;
    // An unfolded type without cities leaves one empty node row under its header.
    EXPECT_FLOAT_EQ(groups[2]->rect.y, groups[1]->rect.y - groups[1]->rect.height - nodeH);
    auto header = groups[0]->node;
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(header->transform(), "mTerritoryGrade/mGradeTitle_17b0345234754e1abb4c07408fab0ab7")->text(),
              "Capital");
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(header->transform(), "mTerritoryGrade/mGradeText_201352eaa371453fac2bac83711571d9")->text(),
              app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_txt_count"), {"1"}));
    auto node = groups[0]->nodeList[0]->node;
    ASSERT_NE(node, nullptr);
    const std::string item = "mTerritoryNode1/mTerritoryItem_889ba9b5ef5e4240b32410d6c9161451/";
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(node->transform(), item + "mTerritoryName_c4e55d48bc0d4cc6ae7a8fbf71a1cae5")->text(), "Harbour");
    // Coordinates drop needless decimals: 512.5 keeps its fraction and 80.0 is shown as 80.
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(node->transform(), item + "mTerritoryCoordinateText_70bbd1f1cd324bf3bc4a65bd13ea55e7")->text(),
              "X:512.5 Y:80");

    // Its own header's button folds the group away and lays the list out again.
    auto before = groups[1]->rect.y;
    ui::UIFind::Get<engine::Button>(header->transform(), "mTerritoryGrade/mCollapseBtn")->Click();
    EXPECT_FALSE(groups[0]->unFold);
    // Type 5 has one city and so one node row. Folding it moves the next group up by one node
    // height, which is an increase in y.
    EXPECT_FLOAT_EQ(groups[1]->rect.y, before + nodeH);
    // Folding hides the nodes only. The header has to stay visible, as it carries the button that
    // unfolds the group.
    EXPECT_TRUE(groups[0]->Visible);
    EXPECT_FALSE(groups[0]->nodeList[0]->Visible);
}

TEST_F(TerritoryPageTest, AKingdomWithoutCitiesShowsNoRows) {
    OpenTerritory();
    auto list = Rows();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->nodeList.empty());
    // Nothing listens to this event even while the territory page is open, so publishing it does
    // not redraw the rows.
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::KingdomCityListChange), 0u);
}

}  // namespace

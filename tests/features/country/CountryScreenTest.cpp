/*
 * Exercises the country screens: leaving a kingdom, comparing wars, the member and kingdom lists,
 * the decision screens and the knowledge grid. Server answers are injected, which fills the shared
 * store, and screens are opened from templates and read back by widget path; two lists are built
 * from JSON text instead and started by hand. CountryTest registers the screens, and the derived
 * fixtures add readers for their own lists. Choices show up in three places that must agree: the
 * store, the recorded events and the row highlights. Kingdom and relation data generally has to be
 * injected before the screen that shows it is opened.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/network/NetworkEventID.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/country/CountryUiRegistration.h"
#include "features/country/KingdomWarComScrollView.h"
#include "features/country/KingdomListNode.h"
#include "features/country/KnowledgeNode.h"
#include "features/country/KnowledgeScrollView.h"
#include "features/country/UICountryDecision.h"
#include "features/country/UICountryDecision2.h"
#include "features/country/KingdomListScrollView.h"
#include "features/country/KingdomMemberIconNode.h"
#include "platform/engine/TemplateReader.h"
#include "tables/city/Kingdom.pb.h"
#include "features/country/KingdomMemberIconScrollView.h"
#include "features/country/KingdomMemberLineNode.h"
#include "features/country/KingdomMemberListScrollView.h"
#include "features/country/KingdomMemberRankNode.h"
#include "features/country/UICountryDetails.h"
#include "features/country/UICountryMember.h"
#include "features/country/UICountrySet.h"
#include "features/kingdom/ui/UICountry.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "tests/features/kingdom_ui/KingdomUiFixture.h"

namespace {

using namespace kingdomtest;
using features::country::UICountryDetails;
using features::country::UICountrySet;

class CountryTest : public KingdomUiFixture {
protected:
    void SetUp() override {
        KingdomUiFixture::SetUp();
        // Registration, rows and templates are all in place before a test opens a screen, since
        // opening goes by name.
        features::country::CountryUiRegistration::RegisterAll();
        SetRows({{UICountrySet::kName, 1, false}, {UICountryDetails::kName, 0, false}, {"UICountry", 0, false},
                 {features::country::UICountryMember::kName, 0, false}, {"UICountryDecision", 0, false},
                 {"UICountryDecision2", 0, false}});
        for (const char* name : {UICountrySet::kName, UICountryDetails::kName, features::country::UICountryMember::kName,
                                 "UICountryDecision", "UICountryDecision2"}) {
            AddTemplate(name, Shipped(name));
        }
        UsePack();
    }
    // Null means that no screen of this name is open, which is how the tests tell closed from
    // still closing.
    std::shared_ptr<engine::GameObject> OpenOf(const char* name) const { return ui().FindOpen(name); }
};

TEST_F(CountryTest, LeavingTheKingdomAsksOnceAndTheAnswerClosesBothScreens) {
    Kingdom({Member(1, 1, "a")});
    OpenScreen("UICountry");
    // Opened second on purpose: screenGo follows the latest screen, so the click paths below
    // resolve inside the settings screen while the country screen stays open behind it.
    OpenScreen(UICountrySet::kName);
    auto set = screenGo->GetComponent<UICountrySet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TextAt("Root/BG/Menu/mQuitBtn/mQuitText"), app::TableManager::Instance().GetLocalString("ui_country_set_btn_quit"));
    // Drops what opening the screens has sent, so that the count below comes from the clicks
    // alone.
    server->ClearSent();
    Click("Root/BG/Menu/mQuitBtn");
    Click("Root/BG/Menu/mQuitBtn");
    EXPECT_EQ(server->SentOf<kd::KingdomQuitReq>(Code::Msg_Kingdom_KingdomQuitReq).size(), 1u);
    Click("Root/BG/mCloseBtn");  // waiting: nothing
    Click("Root/BG/Menu/mListBtn");
    // The list button normally has the screen closed within 0.4 s, so being open after 0.5 s shows
    // that the click was ignored and not just slow.
    Seconds(0.5f);
    EXPECT_NE(OpenOf(UICountrySet::kName), nullptr);

    // An answer with no fields set counts as success. It must close both screens, clear the
    // player's kingdom in the store and give a single tip.
    server->Inject(Code::Msg_Kingdom_KingdomQuitAck, kd::KingdomQuitAck());
    Step();
    EXPECT_EQ(OpenOf(UICountrySet::kName), nullptr);
    EXPECT_EQ(OpenOf("UICountry"), nullptr);
    EXPECT_EQ(store().PlayerKingdomId, 0);
    EXPECT_EQ(store().PlayerKingdomInfo, nullptr);
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{app::TableManager::Instance().GetLocalString(UICountrySet::kLeft)});
}

TEST_F(CountryTest, AWaitEndsAfterTenSecondsOrWhenTheConnectionDrops) {
    OpenScreen(UICountrySet::kName);
    auto set = screenGo->GetComponent<UICountrySet>();
    Click("Root/BG/Menu/mQuitBtn");
    // The two steps straddle the limit: still waiting at 9.8 s, over at 10.2 s.
    Seconds(9.8f);
    EXPECT_TRUE(set->WaitSecede);
    Seconds(0.4f);
    EXPECT_FALSE(set->WaitSecede);
    // The button works again once the wait has run out. This second wait is cut short by the lost
    // connection, and the total of two requests shows that neither ending resends anything.
    Click("Root/BG/Menu/mQuitBtn");
    EXPECT_TRUE(set->WaitSecede);
    server->Event(app::NetworkEventID::DisConnect);
    Step();
    EXPECT_FALSE(set->WaitSecede);
    EXPECT_EQ(server->SentOf<kd::KingdomQuitReq>(Code::Msg_Kingdom_KingdomQuitReq).size(), 2u);
}

TEST_F(CountryTest, CloseSkipsTheAnimationAndTheListEntryClosesAtItsEnd) {
    OpenScreen(UICountrySet::kName);
    Click("Root/BG/mCloseBtn");
    // Checked without stepping a frame: the close button takes effect within the click itself.
    EXPECT_EQ(OpenOf(UICountrySet::kName), nullptr);
    OpenScreen(UICountrySet::kName);
    Seconds(1.0f);
    Click("Root/BG/Menu/mListBtn");
    // The list button closes through an animation instead, so the screen is still there at 0.2 s
    // and gone at 0.4 s.
    Seconds(0.2f);
    EXPECT_NE(OpenOf(UICountrySet::kName), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(OpenOf(UICountrySet::kName), nullptr);
}

TEST(WarBarsTest, SharesOfTheSum) {
    struct Case {
        std::int64_t mine, other;
        float left, right;
    };
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    // Shares are side / sum, so 3 and 1 give 0.75 and 0.25. A sum of zero, including -5 and 5,
    // gives two empty bars instead of a division by zero. Two maximum values would overflow a
    // 64-bit sum, yet must still come out as halves.
    const Case cases[] = {{3, 1, 0.75f, 0.25f}, {0, 0, 0, 0}, {0, 1, 0, 1}, {-5, 5, 0, 0}, {big, big, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        const auto [l, r] = UICountryDetails::Bars(c.mine, c.other);
        EXPECT_FLOAT_EQ(l, c.left) << c.mine;
        EXPECT_FLOAT_EQ(r, c.right) << c.mine;
    }
}

class WarDetailsTest : public CountryTest {
protected:
    // Each tuple is kingdom id, at war or not, and power. Tests inject it before opening the
    // screen, which then builds its two groups from the stored relations.
    void Relations(const std::vector<std::tuple<std::int32_t, bool, std::int64_t>>& relations) {
        kd::KingdomWarUIAck ack;
        for (auto [kingdom, war, power] : relations) {
            auto* r = ack.add_relations();
            r->set_kingdom(kingdom);
            r->set_war(war);
            r->set_power(power);
        }
        server->Inject(Code::Msg_Kingdom_KingdomWarUIAck, ack);
        Step();
    }
    std::shared_ptr<features::country::KingdomWarComScrollView> List() const {
        return At<features::country::KingdomWarComScrollView>("Root/mKingdomWarComScrollView");
    }
    std::string Row(std::size_t i, const char* path) const {
        auto details = screenGo->GetComponent<UICountryDetails>();
        if (i >= details->list_ga.size()) return "<none>";
        auto t = ui::UIFind::Get<engine::Text>(details->list_ga[i]->transform(), path);
        return t ? t->text() : "<none>";
    }
};

TEST_F(WarDetailsTest, WithoutRelationsBothHeadersShowAndTheOtherSideIsEmpty) {
    Kingdom({Member(1, 1, "a")});
    OpenScreen(UICountryDetails::kName);
    auto list = List();
    ASSERT_NE(list, nullptr);
    // Both groups exist even with nothing in them, each with a header that counts 0.
    ASSERT_EQ(list->customCanvasList().size(), 2u);
    for (const auto& g : list->customCanvasList()) {
        ASSERT_NE(g->node, nullptr);
        EXPECT_EQ(ui::UIFind::Get<engine::Text>(g->node->transform(), "mCount")->text(), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_country_war_txt_count"), {"0"}));
    }
    // Zero stands for no kingdom chosen. The comparison still draws its five lines, with an empty
    // name and a power of 0 on the other side.
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 0);
    EXPECT_EQ(TextAt("Root/Compare/Mine/mName"), "Northmark");
    EXPECT_EQ(TextAt("Root/Compare/Other/mName"), "");
    EXPECT_EQ(screenGo->GetComponent<UICountryDetails>()->list_ga.size(), 5u);
    EXPECT_EQ(Row(0, "mLeft/mValue"), "123456");
    EXPECT_EQ(Row(0, "mRight/mValue"), "0");
}

TEST_F(WarDetailsTest, TheFirstWarIsChosenAndChoosingRedrawsTheComparison) {
    Kingdom({Member(1, 1, "a")});
    AddKingdom(8, "kingdom_8");
    AddKingdom(9, "kingdom_9");
    AddText("kingdom_9", "Ninefold");
    // Two cities owned by kingdom 9, which the cities line of the comparison must count as 2.
    cities().DicCityOwner[1] = 9;
    cities().DicCityOwner[2] = 9;
    // The peaceful kingdom comes first in the message, so choosing 9 proves that the war group is
    // looked at before the peace group.
    Relations({{8, false, 10}, {9, true, 200}});
    Listen(core::KingdomWarListChoose);
    OpenScreen(UICountryDetails::kName);
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 9);
    EXPECT_EQ(TextAt("Root/Compare/Other/mName"), "Ninefold");
    EXPECT_EQ(Row(3, "mTitle"), app::TableManager::Instance().GetLocalString("ui_country_war_detail_txt_cities"));
    EXPECT_EQ(Row(3, "mRight/mValue"), "2");
    auto list = List();
    auto war = list->customCanvasList()[0];
    auto peace = list->customCanvasList()[1];
    ASSERT_EQ(war->nodeList.size(), 1u);
    auto node = peace->nodeList[0]->node;
    ASSERT_NE(node, nullptr);
    // Clears whatever opening the screen announced, so the list below holds only the event of the
    // click.
    events.clear();
    ui::UIFind::Get<engine::Button>(node->transform(), "mBG")->Click();
    EXPECT_EQ(events, std::vector<std::string>{"31103"});
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 8);
    // Row 0 compares power, so the right side now shows the 10 of kingdom 8. The line count below
    // must stay at five: a redraw replaces the lines and does not append to them.
    EXPECT_EQ(Row(0, "mRight/mValue"), "10");
    EXPECT_EQ(screenGo->GetComponent<UICountryDetails>()->list_ga.size(), 5u);
    // The node is looked up again through its group and not reused from before the redraw. Unlike
    // the member list, a repeated choice here raises the event again.
    ui::UIFind::Get<engine::Button>(peace->nodeList[0]->node->transform(), "mBG")->Click();  // again: still announced
    EXPECT_EQ(events.size(), 2u);

    // Folding the war group moves the peace header up under it.
    ui::UIFind::Get<engine::Button>(war->node->transform(), "mCollapseBtn")->Click();
    // Positions grow downward as negative y. With the war rows folded away, the peace header
    // starts right where the war group's remaining height ends.
    EXPECT_FLOAT_EQ(peace->rect.y, -war->rect.height);
    EXPECT_FALSE(war->nodeList[0]->Visible);
}

TEST_F(WarDetailsTest, ShownAgainWhileOpenItKeepsBothGroupsAndTheirRows) {
    Kingdom({Member(1, 1, "a")});
    Relations({{8, false, 10}, {9, true, 200}});
    OpenScreen(UICountryDetails::kName);
    auto details = screenGo->GetComponent<UICountryDetails>();
    // Two more shows on a screen that is already open. One row in each of the two groups must
    // still add up to four objects, two headers and two rows.
    for (int show = 0; show < 2; ++show) details->OnShow(app::UIComponent::NoData());
    auto list = List();
    ASSERT_EQ(list->customCanvasList().size(), 2u);
    for (const auto& g : list->customCanvasList()) {
        ASSERT_NE(g->node, nullptr);
        EXPECT_TRUE(g->node->activeSelf());
        ASSERT_EQ(g->nodeList.size(), 1u);
        EXPECT_NE(g->nodeList[0]->node, nullptr);
    }
    // The objects of the earlier shows went back to the list, not left in its content.
    EXPECT_EQ(list->content()->childCount(), 4);
    EXPECT_EQ(details->list_ga.size(), 5u);
    // Being shown again also leaves the first war as the choice.
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 9);
}

// --- kingdom member screen ---

class MemberScreenTest : public CountryTest {
protected:
    std::shared_ptr<features::country::KingdomMemberListScrollView> List() const {
        return At<features::country::KingdomMemberListScrollView>("Root/Left/mKingdomMemberListScrollView");
    }
    // What the list shows, in order: "R<level>" for a header, the member id for a row.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // Headers and rows share one flat list in display order. An object carries one of the two
        // components, so checking for both in turn keeps the sequence.
        for (const auto& go : List()->cacheObjs) {
            if (auto h = go->GetComponent<features::country::KingdomMemberRankNode>()) out.push_back(h->mGradeTitle->text());
            if (auto r = go->GetComponent<features::country::KingdomMemberLineNode>()) out.push_back(std::to_string(r->Info->id()));
        }
        return out;
    }
    // Finds the row by member id and gives null when its level is folded, since no object exists
    // for it then. Call it again after a rebuild instead of keeping the pointer.
    std::shared_ptr<features::country::KingdomMemberLineNode> Row(std::int64_t id) const {
        for (const auto& go : List()->cacheObjs) {
            auto r = go->GetComponent<features::country::KingdomMemberLineNode>();
            if (r && r->Info->id() == id) return r;
        }
        return nullptr;
    }
};

TEST_F(MemberScreenTest, MembersGroupByLevelAndTheFirstOfTheHighestIsChosenOnce) {
    // Makes member 2 the player, which decides who gets the own-row mark and the black name.
    app::GameInstance::Instance().mPID = 2;
    auto robot = Member(4, 1, "key_name");
    robot.set_robot(true);
    // Member takes id, level and name. Levels are listed from high to low, so 5, 3, 1, and within
    // level 3 member 1 stays ahead of member 3.
    Kingdom({Member(1, 3, "a"), Member(2, 5, "me"), Member(3, 3, "<b>c</b>"), robot});
    store().KingdomMemberShowID = 3;  // an earlier choice is not kept
    Listen(core::KingdomMemberChoose);
    OpenScreen(features::country::UICountryMember::kName);
    EXPECT_EQ(TextAt("Root/mTitle"), app::TableManager::Instance().GetLocalString("ui_country_member_title"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"R5", "2", "R3", "1", "3", "R1", "4"}));
    EXPECT_EQ(store().KingdomMemberShowID, 2);
    // One event for the whole opening: building the rows must not announce a choice for each of
    // them.
    EXPECT_EQ(events, std::vector<std::string>{"31092"});
    EXPECT_TRUE(Row(2)->mSelectImg->activeSelf());
    EXPECT_TRUE(Row(2)->ownMark->activeSelf());
    // A player's name is shown exactly as entered, tags included.
    EXPECT_EQ(Row(3)->mCountryName->text(), "<b>c</b>");
    EXPECT_EQ(Row(4)->mCountryName->text(), "Localised Name");  // a robot's name is a key

    // Copied while row 2 is chosen, to compare later with the newly chosen row, which must take on
    // the same highlight colour.
    const engine::Color gold = Row(2)->TextColor;
    Row(1)->mButton->Click();
    EXPECT_EQ(store().KingdomMemberShowID, 1);
    EXPECT_FALSE(Row(2)->mSelectImg->activeSelf());
    EXPECT_EQ(Row(2)->mCountryName->color(), engine::Color(0, 0, 0, 1));  // own row, not chosen: black
    EXPECT_EQ(Row(3)->mCountryName->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(Row(1)->mCountryName->color(), gold);
    Row(1)->mButton->Click();  // the chosen row again: nothing
    EXPECT_EQ(events.size(), 2u);

    // A header folding its own level away: the list is rebuilt around the click.
    auto header = List()->cacheObjs[2]->GetComponent<features::country::KingdomMemberRankNode>();
    // Index 2 is the level 3 header, after the level 5 header and its single row.
    header->mButton->Click();
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"R5", "2", "R3", "R1", "4"}));
    // The chosen member has just been folded out of sight. The choice must survive this in the
    // store, and no event may be raised for it.
    EXPECT_EQ(store().KingdomMemberShowID, 1);
    EXPECT_EQ(events.size(), 2u);
    // Fetched anew because the rebuild can replace the header objects. The index still holds, as
    // nothing above it has changed.
    auto refolded = List()->cacheObjs[2]->GetComponent<features::country::KingdomMemberRankNode>();
    EXPECT_EQ(refolded->unfoldMark->localScale(), engine::Vector3(1, 1, 1));
    refolded->mButton->Click();
    Step();
    // The unfolded row is built again and has to take its highlight from the stored choice, not
    // from its former object.
    EXPECT_TRUE(Row(1)->mSelectImg->activeSelf());

    Click("Root/mProposeBtn");
    Click("Root/mReturnBtn");
    EXPECT_EQ(OpenOf(features::country::UICountryMember::kName), nullptr);
}

TEST_F(MemberScreenTest, HeroCellsPopInOneAfterAnother) {
    OpenScreen(features::country::UICountryMember::kName);
    auto grid = At<features::country::KingdomMemberIconScrollView>("Root/Right/mKingdomMemberIconScrollView");
    ASSERT_NE(grid, nullptr);
    std::vector<std::shared_ptr<msg::structs::HeroInfo>> heroes;
    for (int i = 0; i < 7; ++i) {
        heroes.push_back(std::make_shared<msg::structs::HeroInfo>());
        heroes.back()->set_level(i + 1);
    }
    grid->ShowHeroes(heroes);
    ASSERT_EQ(grid->cacheObjs.size(), 7u);
    auto content = ui::UIFind::Get<engine::RectTransform>(grid->transform(), "Viewport/Content");
    // Seven heroes at three to a line need three lines, the last with a single cell: 3 * 130 =
    // 390.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 3 * (120.0f + 10.0f));  // three to a line: three lines
    // The cells start at scale 0 and grow with staggered delays, so the seventh is still invisible
    // at 0.44 s and fully grown by 0.94 s.
    Seconds(0.44f);
    EXPECT_EQ(grid->cacheObjs[6]->transform()->localScale(), engine::Vector3(0, 0, 0));
    Seconds(0.5f);
    EXPECT_EQ(grid->cacheObjs[6]->transform()->localScale(), engine::Vector3(1, 1, 1));
    // An empty list must remove the old cells and bring the height back to zero.
    grid->ShowHeroes({});
    EXPECT_TRUE(grid->cacheObjs.empty());
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 0.0f);
}

// --- kingdom list (placed by no screen yet: a list made from its own layout) ---

TEST_F(CountryTest, TheKingdomListChoosesItsFirstKingdomAndFollowsTouches) {
    // The single Row under Content is the template the list copies for each kingdom. The colour
    // given to mCountryName here is the one the chosen row is expected to keep, while the others
    // turn white.
    const std::string json = R"({"name": "list", "components": [{"type": "KingdomListScrollView"}], "children": [
        {"name": "Viewport", "children": [{"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"size": [600, 0]}}, {"type": "VerticalLayoutGroup", "fields": {"spacing": 10}}],
          "children": [{"name": "Row", "components": [{"type": "RectTransform", "fields": {"size": [600, 90]}},
            {"type": "KingdomListNode"}], "children": [
            {"name": "mCountryName", "components": [{"type": "Text", "fields": {"color": [1, 0.8, 0.2, 1]}}]},
            {"name": "mPermissionsText", "components": [{"type": "Text"}]},
            {"name": "mFroceText", "components": [{"type": "Text"}]},
            {"name": "mPopulaionText", "components": [{"type": "Text"}]},
            {"name": "mLanguageText", "components": [{"type": "Text"}]},
            {"name": "mCountryIcon", "components": [{"type": "Image"}]},
            {"name": "mSelectImg", "components": [{"type": "Image"}]},
            {"name": "mButton", "components": [{"type": "Button"}]}]}]}]}]})";
    auto go = engine::GameObject::Instantiate(engine::TemplateReader::BuildFromText(json, "list"), hud->transform());
    auto list = go->GetComponent<features::country::KingdomListScrollView>();
    ASSERT_NE(list, nullptr);
    // This list is not opened as a screen, so the test makes the lifecycle calls itself, OnStart
    // before the first OnShow.
    list->OnStart();
    Listen(core::KingdomListChoose);
    // With an empty store there is nothing to choose, so neither rows nor an event may appear.
    list->OnShow(app::UIComponent::NoData());
    EXPECT_TRUE(list->cacheObjs.empty());  // nothing fills the store's kingdom list
    EXPECT_TRUE(events.empty());
    // Ids are added out of numeric order. The list must begin with 2, so it follows the order of
    // insertion and does not sort by id.
    for (std::int32_t id : {2, 1, 3}) {
        ExcelToProtobuf::Kingdom row;
        row.set_id(id);
        row.set_name("kingdom_" + std::to_string(id));
        row.set_language("EN");
        AddRow("Table_Kingdom", tables_test::Entry(id, row));
        auto info = std::make_shared<kd::KingdomViewInfo>();
        info->set_id(id);
        // Values are derived from the id, which makes rows easy to tell apart: the third row is
        // kingdom 3 and shows 300.
        info->set_influence(id * 100);
        info->set_membernum(id);
        store().DicKingdomList[id] = info;
    }
    list->OnShow(app::UIComponent::NoData());
    ASSERT_EQ(list->cacheObjs.size(), 3u);
    // Looks the node up at each call, so the checks do not rely on a pointer taken before a choice
    // changed the rows.
    auto row = [&](std::size_t i) { return list->cacheObjs[i]->GetComponent<features::country::KingdomListNode>(); };
    EXPECT_EQ(row(0)->Info->id(), 2);
    EXPECT_EQ(store().KingdomListChoose, 2);
    EXPECT_EQ(events, std::vector<std::string>{"31091"});
    EXPECT_TRUE(row(0)->mSelectImg->activeSelf());
    EXPECT_EQ(row(0)->mCountryName->color(), engine::Color(1, 0.8f, 0.2f, 1));
    EXPECT_EQ(row(1)->mCountryName->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(row(2)->mPermissionsText->text(), app::TableManager::Instance().GetLocalString(features::country::KingdomListNode::kJoinRule));
    EXPECT_EQ(row(2)->mFroceText->text(), "300");
    EXPECT_EQ(row(2)->mLanguageText->text(), "EN");
    row(0)->mButton->Click();  // the chosen row: nothing
    row(1)->mButton->Click();
    // One event from the first show and one from touching the second row; touching the chosen row
    // added none.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(store().KingdomListChoose, 1);
    EXPECT_FALSE(row(0)->mSelectImg->activeSelf());
    EXPECT_TRUE(row(1)->mSelectImg->activeSelf());
}

// --- decisions and the knowledge grid ---

TEST_F(CountryTest, DecisionScreensActOnNothingAndKeepOneListenerPerButton) {
    for (const char* name : {"UICountryDecision", "UICountryDecision2"}) {
        SCOPED_TRACE(name);
        OpenScreen(name);
        OpenScreen(name);  // shown twice
        auto back = At<engine::Button>("Root/mReturnBtn");
        ASSERT_NE(back, nullptr);
        // The screen has been shown twice by now, so a second listener here would mean that the
        // show handler adds one each time without removing the last.
        EXPECT_EQ(back->onClick.GetListenerCount(), 1);
        back->Click();
        Step();
        EXPECT_NE(OpenOf(name), nullptr);  // the return button does not close it
        ui().CloseUI(name);
        EXPECT_EQ(OpenOf(name), nullptr);
    }
}

TEST_F(CountryTest, TheKnowledgeGridMakesOneEntryPerElement) {
    // The content is 330 wide. Three cells of 100 with two gaps of 10 take 320, and a fourth would
    // need 430, so the grid has three columns.
    const std::string json = R"({"name": "grid", "components": [{"type": "KnowledgeScrollView", "fields": {"dataList": [5, 6, 7, 8, 9, 10, 11]}}],
      "children": [{"name": "Viewport", "children": [{"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"size": [330, 0]}},
          {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 80], "spacing": [10, 5]}}],
        "children": [{"name": "Entry", "components": [{"type": "RectTransform", "fields": {"size": [100, 80]}},
          {"type": "KnowledgeNode"}], "children": [{"name": "mKnowledgeItem", "components": [{"type": "Button"}]}]}]}]}]})";
    struct Case {
        bool empty;
        std::size_t entries;
        float height;
    };
    // Seven entries in three columns make three lines of 80 plus a gap of 5, so 255. The empty
    // case must give no entries and a height of zero.
    for (const Case& c : {Case{false, 7, 3 * 85.0f}, Case{true, 0, 0.0f}}) {
        auto go = engine::GameObject::Instantiate(engine::TemplateReader::BuildFromText(json, "grid"), hud->transform());
        auto grid = go->GetComponent<features::country::KnowledgeScrollView>();
        ASSERT_NE(grid, nullptr);
        // The data has to be cleared before the grid starts and is shown, because the entries are
        // made from it.
        if (c.empty) grid->dataList.clear();
        grid->OnStart();
        grid->OnShow(app::UIComponent::NoData());
        EXPECT_EQ(grid->entries.size(), c.entries);
        auto content = ui::UIFind::Get<engine::RectTransform>(go->transform(), "Viewport/Content");
        EXPECT_FLOAT_EQ(content->sizeDelta().y, c.height);
        EXPECT_EQ(content->transform()->Find("Entry"), nullptr);  // the template is taken out
        if (!c.empty) {
            // An entry adds its listener beside others and removes only its own.
            auto node = grid->entries[0]->GetComponent<features::country::KnowledgeNode>();
            // A foreign listener next to the entry's own. After another show the count must be 2,
            // so the entry has not added itself twice, and hiding must leave the foreign one in
            // place.
            node->mKnowledgeItem->onClick.AddListener([] {});
            node->OnShow(app::UIComponent::NoData());
            EXPECT_EQ(node->mKnowledgeItem->onClick.GetListenerCount(), 2);
            node->OnHide();
            EXPECT_EQ(node->mKnowledgeItem->onClick.GetListenerCount(), 1);
        }
        // Both cases hang their grid under the same parent, so each removes its own before the
        // next begins.
        engine::EngineObject::Destroy(go);
    }
}

}  // namespace

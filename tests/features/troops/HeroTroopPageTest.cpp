/*
 * Tests the troop screen: its hero page, the hero chooser and the soldier tab. The fixture fills
 * the shared TroopInstance store, opens the screen and waits for the five hero cards; tests then
 * inject troop details as the server, click, and check the scene, the store or the requests sent.
 * On the hero page mUpBtn has two roles, first bringing the chooser in and then confirming the
 * choice, while mBtn cancels. The choice being edited lives in the store as ShowMainHero and
 * ShowListSubHero, so a test can change it directly or through the chooser's cards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/ChooseHeroNode.h"
#include "features/troops/ChooseHeroPage.h"
#include "features/troops/ChooseHeroScrollView.h"
#include "features/troops/HeroTroopPage.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_type.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::HeroTroopPage;
using features::troops::UITroopsNew;
using Code = msg::MsgCode;

// A component that does nothing. With it under the chooser's name, the hero page's tests set the
// choice in the store themselves and no chooser code changes it in between.
class Chooser : public app::UIComponent {
public:
    void OnStart() override {}
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override {}
};

// The main troop 20001 with chief 7 and vice heroes 8 and 9; the extra troop 20002 with chief 10.
// Level 1 opens two vice places, level 6 four.
class HeroTroopPageTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::troops::TroopsRegistration::RegisterAll();
        // Comes after RegisterAll so that the empty component is the later registration under this
        // name. ChooseHeroTest skips it and keeps the real chooser.
        if (!realChooser) app::RegisterUIClassAndComponent<Chooser>("ChooseHeroPage");
        // Pairs of level and open vice places. With nothing between levels 1 and 6, a third place
        // first opens at level 6.
        for (auto [id, vice] : {std::tuple{1, 2}, {6, 4}}) {
            ExcelToProtobuf::Player_level row;
            row.set_id(id);
            row.set_vice_num(vice);
            row.set_troop_num(2);
            AddRow("Table_Player_level", tables_test::Entry(id, row));
        }
        AddText("tips_troop_deputy_unlock", "Opens at level {0}");
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        SetRows({{"UITroopsNew", 0, false}});
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroopsNew.json");
        std::stringstream s;
        s << in.rdbuf();
        AddTemplate("UITroopsNew", s.str());
        UsePack();
        auto& store = TroopInstance::Instance();
        store.Init();
        store.MainTroopID = 20001;
        store.ListSubTroopID = {20002};
        for (auto [id, troop, chief] : {std::tuple{7, 20001, true}, {8, 20001, false}, {9, 20001, false}, {10, 20002, true}}) {
            msg::structs::HeroInfo h;
            h.set_cfgid(id);
            h.set_troopid(troop);
            h.set_ischief(chief);
            // The level equals the hero's id, so a card's level text tells which hero it shows:
            // "Lv8" is hero 8.
            h.set_level(id);
            store.DicHeroAll.insert({id, std::make_shared<const msg::structs::HeroInfo>(h)});
        }
        app::UIManager::Instance().ShowUIAsync(UITroopsNew::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            go->GetComponent<UITroopsNew>()->OnShow(app::UIComponent::NoData());
            screen = go->GetComponent<UITroopsNew>();
        });
        Step(2);
        ASSERT_NE(screen, nullptr);
        // The screen's member is cast to the concrete page, because the tests read and call
        // members of HeroTroopPage itself.
        page = std::dynamic_pointer_cast<HeroTroopPage>(screen->mHeroTroopPage);
        ASSERT_NE(page, nullptr);
        Seconds(0.3f);  // the five cards come one after another
        // Name and Brightness look places up with at(), which throws for a place that is not
        // there, so the tests start only once the five cards exist.
        ASSERT_EQ(page->DicHero.size(), 5u);
    }
    // Plays the server's detail message for a troop. The power of 4321 is the figure a test later
    // looks for in the attack text.
    void Details(std::int64_t troop) {
        msg::troop::TroopDetailInfoNtf ntf;
        ntf.set_troopid(troop);
        ntf.set_power(4321);
        server->Inject(Code::Msg_Troop_TroopDetailInfoNtf, ntf);
    }
    float DetailsAlpha(std::int32_t place) const {
        return page->DicHero.at(place)->transform()->Find("Details")->gameObject()->GetComponent<engine::CanvasGroup>()->alpha();
    }
    std::string Name(std::int32_t place) const {
        return page->DicHero.at(place)->transform()->Find("Details/mHeroName1")->gameObject()->GetComponent<engine::Text>()->text();
    }
    // Reads the red channel alone, as a measure of how far the place's picture is dimmed: 0.5 for
    // a locked place, 1 for an open one.
    float Brightness(std::int32_t place) const {
        return page->DicHeroBtn.at(place)->transform()->Find("Image")->gameObject()->GetComponent<engine::Image>()->color().r;
    }
    // Steps of 0.01 s, so the 0.3 s in SetUp runs as about 30 short frames rather than one long
    // one.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.01f); }
    template <class T>
    std::vector<std::shared_ptr<const T>> Sent(std::int32_t code) const { return server->SentOf<T>(code); }

    std::shared_ptr<UITroopsNew> screen;
    std::shared_ptr<HeroTroopPage> page;
    // Read once, inside SetUp, so a derived fixture has to set it before it calls the base SetUp.
    bool realChooser = false;
};

// The same troops with the real chooser; hero 11 (free, quality 6) and 12 (free, quality 6, later),
// and qualities 3 for the chief 7 and 5 for the vice hero 8.
class ChooseHeroTest : public HeroTroopPageTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the flag to decide which chooser gets
        // registered.
        realChooser = true;
        HeroTroopPageTest::SetUp();
        // The qualities and the two free heroes are added before the click on mUpBtn below,
        // because that click is what builds the sorted list.
        for (auto [id, quality] : {std::tuple{7, 3}, {8, 5}, {9, 1}, {10, 2}, {11, 6}, {12, 6}}) {
            ExcelToProtobuf::Hero row;
            row.set_id(id);
            row.set_quality(quality);
            AddRow("Table_Hero", tables_test::Entry(id, row));
        }
        auto& store = TroopInstance::Instance();
        for (std::int32_t id : {11, 12}) {
            msg::structs::HeroInfo h;
            // No troop id is set, so it keeps the protobuf default of 0 and the hero belongs to
            // neither troop.
            h.set_cfgid(id);
            store.DicHeroAll.insert({id, std::make_shared<const msg::structs::HeroInfo>(h)});
        }
        Details(20001);
        ASSERT_TRUE(page->mUpBtn->Click());  // the chooser slides in and lists the heroes
        chooser = std::dynamic_pointer_cast<features::troops::ChooseHeroPage>(screen->mChooseHeroPage);
        ASSERT_NE(chooser, nullptr);
    }
    std::shared_ptr<features::troops::ChooseHeroNode> Card(std::int32_t cfgId) const {
        for (const auto& n : chooser->mChooseHeroScrollView->nodeList) {
            auto c = n->gameObject()->GetComponent<features::troops::ChooseHeroNode>();
            // Cards without a hero are passed over; a hero with no card gives null.
            if (c->heroInfo && c->heroInfo->cfgid() == cfgId) return c;
        }
        return nullptr;
    }
    // A number in the current choice comes before the label of another troop, and "-" means the
    // hero has neither. The hero asked for must have a card.
    std::string Badge(std::int32_t cfgId) const {
        auto c = Card(cfgId);
        if (c->mCountRoot->activeSelf()) return c->mIndex->text();
        if (c->mInTroop->activeSelf()) return c->mTroopText->text();
        return "-";
    }
    std::shared_ptr<features::troops::ChooseHeroPage> chooser;
};

TEST_F(ChooseHeroTest, HeroesAreListedChiefsFirstThenServingThenByQualityAndTapsEditTheChoice) {
    std::vector<std::int32_t> order;
    for (const auto& [id, h] : TroopInstance::Instance().SortHeroAll) order.push_back(id);
    // Chiefs by quality (7: 3, 10: 2), then serving (8: 5, 9: 1), then free heroes of one quality in the store order.
    EXPECT_EQ(order, (std::vector<std::int32_t>{7, 10, 8, 9, 11, 12}));
    EXPECT_EQ(Badge(7), "1");
    EXPECT_EQ(Badge(8), "2");
    EXPECT_EQ(Badge(9), "3");
    // Troop 20002 is the second troop, after the main one, so its label is formatted with 2.
    EXPECT_EQ(Badge(10), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_troop_txt_troop_num"), {"2"}));  // the extra troop's chief
    EXPECT_EQ(Badge(11), "-");
    EXPECT_TRUE(Card(10)->mItem->Click());  // another troop's hero is inert
    EXPECT_EQ(Badge(10), app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_troop_txt_troop_num"), {"2"}));
    // The choice is full with chief 7 and vice heroes 8 and 9, so the click is taken but changes
    // nothing.
    EXPECT_TRUE(Card(11)->mItem->Click());  // two vice places open at level 1, both taken
    EXPECT_EQ(Badge(11), "-");
    // The choice goes from 7, 8, 9 to 8, 9: the numbers close up, and hero 8 is now the chief.
    EXPECT_TRUE(Card(7)->mItem->Click());   // the chief goes: the first vice hero takes its place
    EXPECT_EQ(Badge(8), "1");
    EXPECT_EQ(Badge(9), "2");
    EXPECT_EQ(Badge(7), "-");
    // One vice place is free again, so hero 11 joins at the end: 8, 9, 11.
    EXPECT_TRUE(Card(11)->mItem->Click());
    EXPECT_EQ(Badge(11), "3");
    // Taking out hero 9 leaves 8 and 11, and hero 11 moves from 3 to 2.
    EXPECT_TRUE(Card(9)->mItem->Click());
    EXPECT_EQ(Badge(11), "2");
    // Confirm sends the edited choice.
    EXPECT_TRUE(page->mUpBtn->Click());
    auto edits = Sent<msg::troop::EditTroopHeroReq>(Code::Msg_Troop_EditTroopHeroReq);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0]->chiefid(), 8);
    EXPECT_EQ(std::vector<std::int32_t>(edits[0]->viceids().begin(), edits[0]->viceids().end()), (std::vector<std::int32_t>{11}));
}

TEST(HeroTroopPageOrderTest, TheChiefComesFirstAndFourViceHeroesComeOneFourTwoThree) {
    // Row n is for n vice heroes and column p for place p. Place 3 is the chief's, and places 1,
    // 2, 4 and 5 take the first to fourth vice hero. With four of them the row 2, 4, 1, 5, 3
    // brings in place 3, then 1, 5, 2 and 4: chief, then vice one, four, two, three. Places
    // without a hero keep 1, and five gives the same order as four.
    const std::vector<std::vector<std::int32_t>> orders = {
        {1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {2, 3, 1, 1, 1}, {2, 3, 1, 4, 1}, {2, 4, 1, 5, 3}, {2, 4, 1, 5, 3}};
    for (std::size_t n = 0; n < orders.size(); ++n) {
        // Places count from 1 and the row's columns from 0, hence p - 1.
        for (std::int32_t p = 1; p <= 5; ++p) EXPECT_EQ(HeroTroopPage::EntryOrder(n, p), orders[n][static_cast<std::size_t>(p - 1)]) << n;
    }
}

TEST_F(HeroTroopPageTest, TheTroopsHeroesComeInChiefFirstAndEmptyPlacesShowWhetherTheyAreOpen) {
    Details(20001);
    EXPECT_EQ(Name(3), "");  // no row: GetHeroName is empty, the card is shown all the same
    EXPECT_TRUE(page->DicHero.at(3)->activeSelf());
    EXPECT_TRUE(page->DicHero.at(1)->activeSelf());
    EXPECT_TRUE(page->DicHero.at(2)->activeSelf());
    EXPECT_FALSE(page->DicHero.at(4)->activeSelf());
    // Place 4 is the third vice place, and level 1 opens two.
    EXPECT_FLOAT_EQ(Brightness(4), 0.5f);  // a third vice place opens at level 6
    app::PlayerInfoInstance::Instance().FamilyLevel = 6;
    // Changing the level is followed by a direct call to ShowHeroList, so the places are drawn
    // again with four vice places open.
    page->ShowHeroList();
    EXPECT_FLOAT_EQ(Brightness(4), 1.0f);
    // Place 1 holds the first vice hero, which is hero 8 at level 8.
    EXPECT_EQ(page->DicHero.at(1)->transform()->Find("Details/mLevel1")->gameObject()->GetComponent<engine::Text>()->text(), "Lv8");
    EXPECT_EQ(screen->TroopNew_Page(), UITroopsNew::UITroopNew_Page::HeroPage);
    EXPECT_EQ(page->mAttackText->text(), "4321");
}

TEST_F(HeroTroopPageTest, ConfirmSendsWhatTheSlotNeedsAndCancelPutsTheChoiceBack) {
    auto& store = TroopInstance::Instance();
    Details(20001);
    // Cancel: the choice saved at the slide-in comes back.
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_TRUE(page->HeroList);
    EXPECT_FALSE(page->DicHeroBtn.at(3)->activeSelf());  // places cannot be tapped while the chooser is in
    // Changes the choice the way a chooser would: hero 10 as chief and no vice heroes. Cancel has
    // to undo both parts.
    store.ShowMainHero = store.DicHeroAll.at(10);
    store.ShowListSubHero.clear();
    EXPECT_TRUE(page->mBtn->Click());
    EXPECT_EQ(store.ShowMainHero->cfgid(), 7);
    EXPECT_EQ(store.ShowListSubHero.size(), 2u);
    EXPECT_FALSE(page->HeroList);

    // The main troop: edit with the ids; without a chief, refused with a tip and the chooser stays in.
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_TRUE(page->mUpBtn->Click());
    auto edits = Sent<msg::troop::EditTroopHeroReq>(Code::Msg_Troop_EditTroopHeroReq);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0]->troopid(), 20001);
    EXPECT_EQ(edits[0]->chiefid(), 7);
    EXPECT_EQ(std::vector<std::int32_t>(edits[0]->viceids().begin(), edits[0]->viceids().end()), (std::vector<std::int32_t>{8, 9}));
    EXPECT_FALSE(page->HeroList);
    EXPECT_TRUE(page->mUpBtn->Click());
    // Taking the chief out of the main troop's choice is refused on confirm: a tip is shown, the
    // chooser stays, and the count of edit requests stays at 1.
    store.ShowMainHero.reset();
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_EQ(tipRoot->shown.back(), std::string("tip:") + app::TableManager::Instance().GetLocalString(HeroTroopPage::kNoChiefTip));
    EXPECT_TRUE(page->HeroList);
    EXPECT_EQ(Sent<msg::troop::EditTroopHeroReq>(Code::Msg_Troop_EditTroopHeroReq).size(), 1u);
    // The refusal left the chooser in, so it is cancelled here before the next case begins.
    page->mBtn->Click();

    // The extra troop left without a chief is dissolved and the main troop shown.
    store.SetShowTroopIndex(2);
    page->ShowDetails(nullptr);
    EXPECT_TRUE(page->mUpBtn->Click());
    store.ShowMainHero.reset();
    EXPECT_TRUE(page->mUpBtn->Click());
    auto deletes = Sent<msg::troop::DeleteExtTroopReq>(Code::Msg_Troop_DeleteExtTroopReq);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]->troopid(), 20002);
    // The index falls back to 1 right after the request, with no answer injected from the server.
    EXPECT_EQ(store.ShowTroopIndex(), 1);

    // A slot without a troop: a chief creates one, none sends nothing.
    store.ListSubTroopID.clear();
    store.SetShowTroopIndex(2);
    page->ShowDetails(nullptr);
    EXPECT_EQ(store.ShowTroopID, 0);
    EXPECT_EQ(page->transform()->Find("Info")->localScale().x, 0.0f);
    EXPECT_TRUE(page->mUpBtn->Click());
    // The chief alone is chosen, so the create request carries chief 10 and an empty vice list.
    store.ShowMainHero = store.DicHeroAll.at(10);
    EXPECT_TRUE(page->mUpBtn->Click());
    auto creates = Sent<msg::troop::CreateExtTroopReq>(Code::Msg_Troop_CreateExtTroopReq);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0]->chiefid(), 10);
    EXPECT_EQ(creates[0]->viceids_size(), 0);
    EXPECT_TRUE(page->mUpBtn->Click());
    store.ShowMainHero.reset();
    EXPECT_TRUE(page->mUpBtn->Click());
    // Still the one request from before. Unlike the main troop, an empty slot confirmed without a
    // chief gives no refusal: the chooser just closes.
    EXPECT_EQ(Sent<msg::troop::CreateExtTroopReq>(Code::Msg_Troop_CreateExtTroopReq).size(), 1u);
    EXPECT_FALSE(page->HeroList);
}

TEST_F(HeroTroopPageTest, ALockedPlaceTipsItsLevelAndTheChiefsPlaceOpensTheChooser) {
    Details(20001);
    // Place 4 is the third vice place. At level 1 two are open, and the first level with at least
    // three is 6, which the tip names.
    EXPECT_TRUE(page->DicHeroBtn.at(4)->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Opens at level 6"}));
    EXPECT_FALSE(page->HeroList);
    // Where no level opens the place, the tip says so rather than naming level 0.
    ExcelToProtobuf::Player_level most;
    most.set_id(6);
    most.set_vice_num(2);
    // Both level rows now give two vice places, so no level reaches the three that place 4 needs.
    AddRow("Table_Player_level", tables_test::Entry(6, most));
    AddText("tips_function_lock", "Not open yet");
    EXPECT_TRUE(page->DicHeroBtn.at(4)->GetComponent<engine::Button>()->Click());
    // Tips() keeps the earlier tip, so the second click adds to the list.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Opens at level 6", "Not open yet"}));
    EXPECT_FALSE(page->HeroList);
    // Place 3 is the chief's and is not locked. Both the page's own flag and the one in the store
    // record that the chooser is in.
    EXPECT_TRUE(page->DicHeroBtn.at(3)->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(page->HeroList);
    EXPECT_TRUE(TroopInstance::Instance().Troop_HeroList_ShowOrHide);
}

// Infantry rows 101 (level 3) and 102 (level 5); cavalry rows 201 (level 1) and 202 (level 1, later).
TEST_F(HeroTroopPageTest, TheSoldierTabCountsTheMainTroopsKindsAndOpensTheDetailOnAKind) {
    for (auto [id, type, level, card] : {std::tuple{101, 1, 3, "inf3"}, {102, 1, 5, "inf5"}, {201, 2, 1, "cav1"}, {202, 2, 1, "cav1b"}}) {
        ExcelToProtobuf::Soldier row;
        row.set_id(id);
        row.set_type(type);
        row.set_level(level);
        row.set_card(card);
        AddRow("Table_Soldier", tables_test::Entry(id, row));
    }
    ExcelToProtobuf::Soldier_type infantry;
    infantry.set_id(1);
    infantry.set_name("kind_infantry");
    AddRow("Table_Soldier_type", tables_test::Entry(1, infantry));
    AddText("kind_infantry", "Infantry");
    AddText("ui_troop_soldier_txt_02", "{0} x{1}");
    // The detail screen is a recording one, so the test can read what data it was shown with and
    // needs no template for it.
    AddScreen("UITroopsDetail");
    RegisterScreens({"UITroopsDetail"});
    SetRows({{"UITroopsNew", 0, false}, {"UITroopsDetail", 0, false}});
    UsePack();
    msg::troop::TroopDetailInfoNtf ntf;
    ntf.set_troopid(20001);
    ntf.set_nowtroops(300);
    ntf.set_maxtroops(300);
    // Soldier kind, count and how many can be upgraded. Both kinds are infantry, so their counts
    // add up on one card; only 102 has upgrades.
    for (auto [kind, count, upgrades] : {std::tuple{101, 10, 0}, {102, 4, 2}}) {
        auto* s = ntf.add_soldiers();
        s->set_soldiercfgid(kind);
        s->set_count(count);
        s->set_upgradecount(upgrades);
    }
    server->Inject(Code::Msg_Troop_TroopDetailInfoNtf, ntf);
    ASSERT_TRUE(screen->mSoldierBtn->Click());
    auto soldier = screen->mSoldierTroopPage;
    auto at = [&soldier](const std::string& path) { return soldier->transform()->Find(path); };
    auto picture = [&at](const char* card) { return at(std::string("Left/") + card + "/Img")->gameObject()->GetComponent<engine::Image>(); };
    // The card takes the picture of the highest level present: 102 at level 5 wins over 101 at
    // level 3.
    EXPECT_EQ(picture("mInfantry")->sprite(), "inf5");
    EXPECT_FLOAT_EQ(picture("mInfantry")->color().a, 1.0f);
    // The count is the sum over the infantry kinds, 10 + 4 = 14.
    EXPECT_EQ(at("Left/mInfantry/Details/mInfantryName")->gameObject()->GetComponent<engine::Text>()->text(), "Infantry x14");
    // The upgrade mark shows, since 102 has 2 soldiers ready.
    EXPECT_FLOAT_EQ(at("Left/mInfantry/Details/mInfantryName/UpImg")->localScale().x, 1.0f);
    // No cavalry: the first cavalry row of level 1 under a dark veil, no details.
    EXPECT_EQ(picture("mCavalry")->sprite(), "cav1");
    EXPECT_FLOAT_EQ(picture("mCavalry")->color().a, 0.85f);
    EXPECT_FLOAT_EQ(at("Left/mCavalry/Details")->localScale().x, 0.0f);
    EXPECT_EQ(at("mSlider/mExp")->gameObject()->GetComponent<engine::Text>()->text(), "300/300");
    // 300 of 300 troops gives a slider value of 1.
    EXPECT_FLOAT_EQ(at("mSlider")->gameObject()->GetComponent<engine::Slider>()->value(), 1.0f);

    // The caster card opens the detail screen on kind 4.
    EXPECT_TRUE(at("Left/mCaster")->gameObject()->GetComponent<engine::Button>()->Click());
    Step(2);
    auto detail = app::UIManager::Instance().FindOpen("UITroopsDetail");
    ASSERT_NE(detail, nullptr);
    // The recorder keeps the data as text, hence "4" and not a number.
    EXPECT_EQ(detail->GetComponent<uitest::RecordingScreen>()->lastData, "4");

    // An extra troop: no figures, every card veiled.
    TroopInstance::Instance().SetShowTroopIndex(2);
    // OnShow is called by hand after the index changes, so that the tab is filled again for the
    // extra troop.
    soldier->OnShow(app::UIComponent::NoData());
    EXPECT_FLOAT_EQ(at("Info")->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(picture("mInfantry")->color().a, 0.85f);
}

}  // namespace

#include <gtest/gtest.h>

#include <limits>

#include "app/network/NetworkEventID.h"
#include "features/country/CountryUiRegistration.h"
#include "features/country/KingdomWarComScrollView.h"
#include "features/country/UICountryDetails.h"
#include "features/country/UICountrySet.h"
#include "features/kingdom/ui/UICountry.h"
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
        features::country::CountryUiRegistration::RegisterAll();
        SetRows({{UICountrySet::kName, 1, false}, {UICountryDetails::kName, 0, false}, {"UICountry", 0, false}});
        for (const char* name : {UICountrySet::kName, UICountryDetails::kName}) AddTemplate(name, Shipped(name));
        UsePack();
    }
    std::shared_ptr<engine::GameObject> OpenOf(const char* name) const { return ui().FindOpen(name); }
};

TEST_F(CountryTest, LeavingTheKingdomAsksOnceAndTheAnswerClosesBothScreens) {
    Kingdom({Member(1, 1, "a")});
    OpenScreen("UICountry");
    OpenScreen(UICountrySet::kName);
    auto set = screenGo->GetComponent<UICountrySet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(TextAt("Root/BG/Menu/mQuitBtn/mQuitText"), "退出王国");
    server->ClearSent();
    Click("Root/BG/Menu/mQuitBtn");
    Click("Root/BG/Menu/mQuitBtn");
    EXPECT_EQ(server->SentOf<kd::KingdomQuitReq>(Code::Msg_Kingdom_KingdomQuitReq).size(), 1u);
    Click("Root/BG/mCloseBtn");  // waiting: nothing
    Click("Root/BG/Menu/mListBtn");
    Seconds(0.5f);
    EXPECT_NE(OpenOf(UICountrySet::kName), nullptr);

    server->Inject(Code::Msg_Kingdom_KingdomQuitAck, kd::KingdomQuitAck());
    Step();
    EXPECT_EQ(OpenOf(UICountrySet::kName), nullptr);
    EXPECT_EQ(OpenOf("UICountry"), nullptr);
    EXPECT_EQ(store().PlayerKingdomId, 0);
    EXPECT_EQ(store().PlayerKingdomInfo, nullptr);
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{UICountrySet::kLeft});
}

TEST_F(CountryTest, AWaitEndsAfterTenSecondsOrWhenTheConnectionDrops) {
    OpenScreen(UICountrySet::kName);
    auto set = screenGo->GetComponent<UICountrySet>();
    Click("Root/BG/Menu/mQuitBtn");
    Seconds(9.8f);
    EXPECT_TRUE(set->WaitSecede);
    Seconds(0.4f);
    EXPECT_FALSE(set->WaitSecede);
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
    EXPECT_EQ(OpenOf(UICountrySet::kName), nullptr);
    OpenScreen(UICountrySet::kName);
    Seconds(1.0f);
    Click("Root/BG/Menu/mListBtn");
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
    const Case cases[] = {{3, 1, 0.75f, 0.25f}, {0, 0, 0, 0}, {0, 1, 0, 1}, {-5, 5, 0, 0}, {big, big, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        const auto [l, r] = UICountryDetails::Bars(c.mine, c.other);
        EXPECT_FLOAT_EQ(l, c.left) << c.mine;
        EXPECT_FLOAT_EQ(r, c.right) << c.mine;
    }
}

class WarDetailsTest : public CountryTest {
protected:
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
    ASSERT_EQ(list->customCanvasList().size(), 2u);
    for (const auto& g : list->customCanvasList()) {
        ASSERT_NE(g->node, nullptr);
        EXPECT_EQ(ui::UIFind::Get<engine::Text>(g->node->transform(), "mCount")->text(), "数量 0");
    }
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
    cities().DicCityOwner[1] = 9;
    cities().DicCityOwner[2] = 9;
    Relations({{8, false, 10}, {9, true, 200}});
    Listen(core::KingdomWarListChoose);
    OpenScreen(UICountryDetails::kName);
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 9);
    EXPECT_EQ(TextAt("Root/Compare/Other/mName"), "Ninefold");
    EXPECT_EQ(Row(3, "mTitle"), "城市数量");
    EXPECT_EQ(Row(3, "mRight/mValue"), "2");
    auto list = List();
    auto war = list->customCanvasList()[0];
    auto peace = list->customCanvasList()[1];
    ASSERT_EQ(war->nodeList.size(), 1u);
    auto node = peace->nodeList[0]->node;
    ASSERT_NE(node, nullptr);
    events.clear();
    ui::UIFind::Get<engine::Button>(node->transform(), "mBG")->Click();
    EXPECT_EQ(events, std::vector<std::string>{"31103"});
    EXPECT_EQ(store().NowChooseKingdomRelationInfo, 8);
    EXPECT_EQ(Row(0, "mRight/mValue"), "10");
    EXPECT_EQ(screenGo->GetComponent<UICountryDetails>()->list_ga.size(), 5u);
    ui::UIFind::Get<engine::Button>(peace->nodeList[0]->node->transform(), "mBG")->Click();  // again: still announced
    EXPECT_EQ(events.size(), 2u);

    // Folding the war group moves the peace header up under it.
    ui::UIFind::Get<engine::Button>(war->node->transform(), "mCollapseBtn")->Click();
    EXPECT_FLOAT_EQ(peace->rect.y, -war->rect.height);
    EXPECT_FALSE(war->nodeList[0]->Visible);
}

}  // namespace

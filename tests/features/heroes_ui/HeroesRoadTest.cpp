/*
 * Drives two whole journeys through the hero screens against a started realm: levelling a hero and
 * then drawing ten recruits, and swapping the chief of a troop. The fixture installs hooks and
 * registers screens first; each test then starts the realm, boots, and waits for the world map
 * before opening a screen. From there a test alternates button presses with polling, because
 * replies arrive while the game runs. Progress is read from the open screen's component, from the
 * shared TroopInstance store and from the messages the realm reports as received.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/HeroesUiRegistration.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "features/heroes/ui/UIRecruit.h"
#include "features/items/ItemInstance.h"
#include "features/troops/ChooseHeroNode.h"
#include "features/troops/ChooseHeroPage.h"
#include "features/troops/ChooseHeroScrollView.h"
#include "features/troops/HeroTroopPage.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsNew.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::heroes::ui::HeroDetailPage;
using features::heroes::ui::UIHeroMain;
using features::heroes::ui::UIRecruit;

class HeroesRoadTest : public roadtest::RoadFixture {
protected:
    // The base fixture is set up first, then the hooks and registrations. This all happens before
    // a test body calls Boot, so the screens can already be opened by name once the world map is
    // up.
    void SetUp() override {
        RoadFixture::SetUp();
        features::ItemInstance::InstallHooks();
        features::RewardInstance::InstallHooks();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::heroes::ui::HeroesUiRegistration::RegisterAll();
        features::heroes::ui::HeroesUiRegistration::InstallHooks();
        features::troops::TroopsRegistration::RegisterAll();
    }
    // Gives null both when no screen of that name is open and when its object lacks the component
    // T, so it can serve directly as a polling condition while a screen is still loading.
    template <class T>
    static std::shared_ptr<T> Screen(const std::string& name) {
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Showing is asynchronous, so the screen may not exist when this returns and callers poll
    // Screen before touching it. The callback also runs OnShow itself, with no data, and skips it
    // when the object or its component is missing.
    static void OpenByName(const std::string& name) {
        app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
    }
    static std::string TextAt(const std::shared_ptr<engine::GameObject>& go, const std::string& path) {
        auto node = go->transform()->Find(path);
        auto t = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
};

TEST_F(HeroesRoadTest, AHeroIsLevelledAndATenDrawShowsItsHeroFirst) {
    StartRealm({"--scenario", "heroes"});
    Boot();
    ASSERT_TRUE(RunUntil([] {
        // The ten tickets are part of the condition because the ten-draw further down spends on
        // them; starting once the map shows could be before the bag has arrived.
        return OnWorldMap() && TroopInstance::Instance().MainHero && features::ItemInstance::Instance().GetRecruit() == 10;
    }, 30.0)) << Steps();

    // The hero screen opens on the chief; two presses of the level-up button with one book chosen
    // send 1304, and the pushed hero opens the level-up pop-up with its rows.
    OpenByName(UIHeroMain::kName);
    ASSERT_TRUE(RunUntil([] { return Screen<UIHeroMain>(UIHeroMain::kName) != nullptr; }));
    auto main = Screen<UIHeroMain>(UIHeroMain::kName);
    auto detail = std::dynamic_pointer_cast<HeroDetailPage>(main->mHeroDetailPage);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(TroopInstance::Instance().HeroAllChoose, 10103);
    // The first press comes before a book is chosen. The book cells in Dic_ExpItem are read after
    // it, and the contains check guards the at() call, which would throw on a missing key.
    detail->mUpBtn->Click();
    ASSERT_TRUE(detail->Dic_ExpItem.contains(1042001));
    detail->BtnExpAdd(detail->Dic_ExpItem.at(1042001));
    detail->mUpBtn->Click();
    // Waits on the realm's side for the request. The pop-up is polled for separately, since it
    // depends on the reply travelling back.
    ASSERT_TRUE(game->WaitFor("RECV 1304").has_value()) << "no level-up request";
    ASSERT_TRUE(RunUntil([] { return Open("UIHeroLevelUp"); })) << Steps();
    auto popup = app::UIManager::Instance().FindOpen("UIHeroLevelUp");
    // The plain text holds the value before the level-up and the Arrow child the value after it,
    // so level 1 turning into 2 reads as "1" and "2".
    EXPECT_EQ(TextAt(popup, "Root/Info/Level/TextRoot"), "1");
    EXPECT_EQ(TextAt(popup, "Root/Info/Level/TextRoot/Arrow"), "2");
    EXPECT_EQ(TextAt(popup, "Root/Info/Attack/TextRoot/Arrow"), "14");
    EXPECT_TRUE(popup->transform()->Find("Root/Info/SoldierNum")->gameObject()->activeSelf());
    // The store must agree with the pop-up: the pushed hero has replaced the level 1 record under
    // the same id.
    EXPECT_EQ(TroopInstance::Instance().DicHeroAll.at(10103)->level(), 2);
    app::UIManager::Instance().CloseUI("UIHeroLevelUp");
    main->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIHeroMain::kName); }));

    // Recruitment: a ten-draw for the ten tickets; the draw ends (the reward pop-up is asked for)
    // 1.75 s after the answer, a hero of quality 5 being among the results.
    OpenByName(UIRecruit::kName);
    ASSERT_TRUE(RunUntil([] { return Screen<UIRecruit>(UIRecruit::kName) != nullptr; }));
    // LucyValue doubles as the sign of which answer has arrived: 3 comes with the panel and 7 with
    // the draw, so the two waits cannot be confused.
    ASSERT_TRUE(RunUntil([] { return TroopInstance::Instance().LucyValue == 3; })) << "no panel answer";
    auto recruit = Screen<UIRecruit>(UIRecruit::kName);
    recruit->mBtnRecruit_10->Click();
    // Waiting is checked straight after the press, with no frames run between, so it has to be set
    // by the click itself and not by the answer.
    ASSERT_TRUE(recruit->Waiting);
    ASSERT_TRUE(RunUntil([] { return TroopInstance::Instance().LucyValue == 7; })) << "no draw answer";
    // The clock is read once polling has noticed the answer, which can be slightly after it was
    // handled. The bound below is therefore 1.7 and not the full 1.75.
    const float answeredAt = engine::Time::time();
    EXPECT_TRUE(TroopInstance::Instance().DicHeroAll.contains(10104));
    // The lambda captures the shared pointer by value, which keeps the component alive for as long
    // as the polling lasts.
    ASSERT_TRUE(RunUntil([recruit] { return !recruit->Waiting; }));
    EXPECT_GE(engine::Time::time() - answeredAt, 1.7f);
    recruit->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIRecruit::kName); }));
}

TEST_F(HeroesRoadTest, ATroopEditSendsTheChosenHeroes) {
    StartRealm({"--scenario", "heroes"});
    Boot();
    ASSERT_TRUE(RunUntil([] { return OnWorldMap() && TroopInstance::Instance().MainHero; })) << Steps();
    OpenByName(features::troops::UITroopsNew::kName);
    ASSERT_TRUE(RunUntil([] { return Screen<features::troops::UITroopsNew>(features::troops::UITroopsNew::kName) != nullptr; }));
    auto troops = Screen<features::troops::UITroopsNew>(features::troops::UITroopsNew::kName);
    // The request for troop details has to reach the realm first; the switch to the hero page is
    // then the visible sign that its answer was handled.
    ASSERT_TRUE(game->WaitFor("RECV 1311").has_value());
    ASSERT_TRUE(RunUntil([troops] {
        return troops->TroopNew_Page() == features::troops::UITroopsNew::UITroopNew_Page::HeroPage;
    })) << "no troop details";
    auto page = std::dynamic_pointer_cast<features::troops::HeroTroopPage>(troops->mHeroTroopPage);
    ASSERT_NE(page, nullptr);
    // Lets the page run for half a second before the press, whose result is asserted because the
    // chooser is needed by everything that follows.
    RunFor(0.5);
    ASSERT_TRUE(page->mUpBtn->Click());  // the chooser slides in
    auto chooser = std::dynamic_pointer_cast<features::troops::ChooseHeroPage>(troops->mChooseHeroPage);
    ASSERT_NE(chooser, nullptr);
    // Searches the scroll view's nodes afresh on each call, so it finds the current card even if
    // nodes were refilled between clicks. Nodes without a hero are skipped, and null means that no
    // card shows that id.
    auto card = [&chooser](std::int32_t cfgId) -> std::shared_ptr<features::troops::ChooseHeroNode> {
        for (const auto& n : chooser->mChooseHeroScrollView->nodeList) {
            auto c = n->gameObject()->GetComponent<features::troops::ChooseHeroNode>();
            if (c->heroInfo && c->heroInfo->cfgid() == cfgId) return c;
        }
        return nullptr;
    };
    // Both cards are checked before either is pressed, because the presses below dereference the
    // result directly.
    ASSERT_NE(card(10103), nullptr);
    ASSERT_NE(card(10101), nullptr);
    card(10103)->mItem->Click();  // the chief steps down
    card(10101)->mItem->Click();  // and another takes its place
    // The same button that opened the chooser now confirms the edit, which is what sends 1315.
    page->mUpBtn->Click();
    const auto edit = game->WaitFor("RECV 1315");
    ASSERT_TRUE(edit.has_value());
    // The received message is compared as text, field by field, so other fields in it may change
    // without failing the test. The chief must be 10101, the second card pressed, and not 10103.
    EXPECT_NE(edit->find("troopId: 20001"), std::string::npos) << *edit;
    EXPECT_NE(edit->find("chiefId: 10101"), std::string::npos) << *edit;
    // Level 2 on the removed chief is the mark of the hero push that follows the edit, so this
    // wait proves that the store took in the push.
    ASSERT_TRUE(RunUntil([] { return TroopInstance::Instance().DicHeroAll.at(10103)->level() == 2; })) << "no pushed hero";
    troops->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(features::troops::UITroopsNew::kName); }));
}

}  // namespace

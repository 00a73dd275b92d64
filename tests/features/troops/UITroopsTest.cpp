/*
 * Drives the troops screen against a fixture whose tables, texts, hero store and server the tests
 * control. SetUp fills those before a screen exists; Open then shows it and keeps its component,
 * through which the tests click buttons and read labels. TroopInstance is the state shared by the
 * tests and the screen: a test changes the store, publishes an event or lets time pass, and checks
 * what the screen shows. Clicks are judged by their effects: a tip, another screen, a request on
 * the server or a closed screen. Animations and the recovery label need simulated time, so those
 * checks follow a call to Seconds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/troops/TroopSoldierGridScrollView.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroops.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::UITroops;
using Code = msg::MsgCode;

// Main hero 7 (star 2), vice list {8, 0}; level 1 opens two vice slots, level 4 three. Soldier
// kind 101 costs 300 coin and has 1 ready to upgrade.
class UITroopsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        features::troops::TroopsRegistration::RegisterAll();
        // The element type is deduced from the first entry, and {4, 3} is converted to it. Levels
        // 2 and 3 have no row, so the next level that opens another slot is 4, the number the
        // locked-slot tip must show.
        for (auto [id, vice] : {std::tuple{1, 2}, {4, 3}}) {
            ExcelToProtobuf::Player_level row;
            row.set_id(id);
            row.set_vice_num(vice);
            AddRow("Table_Player_level", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::Soldier soldier;
        soldier.set_id(101);
        soldier.set_upgrade_gold(300);
        AddRow("Table_Soldier", tables_test::Entry(101, soldier));
        AddText("tips_troop_no_hero_can_use", "No hero free");
        AddText("tips_troop_deputy_unlock", "Opens at level {0}");
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        SetRows({{UITroops::kName, 0, false}, {"UITroopsHeroOrder", 1, false}});
        // The screen is built from the JSON template in the source tree, so the part names that
        // Slot looks up must exist in that file. The hero order screen needs no content here, as
        // the tests check just that it opens.
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroops.json");
        std::stringstream s;
        s << in.rdbuf();
        AddTemplate(UITroops::kName, s.str());
        AddScreen("UITroopsHeroOrder");
        RegisterScreens({"UITroopsHeroOrder"});
        UsePack();
        auto& store = TroopInstance::Instance();
        // Both heroes carry troop id 1 and are also placed in the main or vice position below.
        // That leaves no unplaced hero until a test adds one.
        for (auto [id, troop] : {std::tuple{7, 1}, {8, 1}}) {
            msg::structs::HeroInfo h;
            h.set_cfgid(id);
            h.set_troopid(troop);
            h.set_starlevel(id == 7 ? 2 : 0);
            store.DicHeroAll.insert({id, std::make_shared<const msg::structs::HeroInfo>(h)});
        }
        store.MainHero = store.DicHeroAll.at(7);
        // Entry 0 marks an open slot without a hero. With two slots open at level 1, slot 1 holds
        // hero 8 and slot 2 is empty.
        store.ListViceHero = {8, 0};
        auto k = std::make_shared<msg::structs::SoldierInfo>();
        k->set_soldiercfgid(101);
        k->set_upgradecount(1);
        // The key must equal the Soldier row's id, as the choice of kind 101 has to lead to both
        // this count and the price of 300.
        store.DicTroopSoldier.insert({101, k});
    }
    // Returns void because ASSERT_NE leaves the function with a plain return. The callback calls
    // OnShow itself, so store values meant for the first display have to be set before Open.
    void Open() {
        app::UIManager::Instance().ShowUIAsync(UITroops::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            screen = go->GetComponent<UITroops>();
            screen->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        ASSERT_NE(screen, nullptr);
    }
    // Takes a slot number counted from 1 and needs Open to have run. A part counts as shown when
    // its x scale is above 0, not by its active flag. The lock is tested first, then the add sign,
    // so the answer names the first visible part in that order.
    std::string Slot(std::int32_t s) const {
        auto cell = screen->ListViceHero[static_cast<std::size_t>(s - 1)]->transform();
        auto shown = [&cell](const char* part) { return cell->Find(part)->localScale().x > 0.0f; };
        if (shown("mLock_510956991d02459eae334985113480cc")) return "lock";
        if (shown("mAdd")) return "add";
        if (shown("HeroItem")) return "hero";
        return "none";
    }
    // Advances simulated time in small slices instead of one large frame, so that timed routines
    // and animations pass through their intermediate states.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.01f); }
    // Null until the callback in Open has run. The shared pointer keeps the component object alive
    // for the test's own use.
    std::shared_ptr<UITroops> screen;
};

TEST_F(UITroopsTest, TheCardStarsAndViceSlotsAndTheHeroButtonsRules) {
    TroopInstance::Instance().TroopSoldierChoose = 101;  // from an earlier visit
    Open();
    EXPECT_EQ(TroopInstance::Instance().TroopSoldierChoose, 0);
    EXPECT_EQ(Slot(1), "hero");
    EXPECT_EQ(Slot(2), "add");  // id 0
    EXPECT_EQ(Slot(3), "lock");
    // The stars appear through an animation, so their scale is read after it has had time to
    // finish. Indices start at 0: with star level 2, stars[1] is the last one at full size and
    // stars[2] stays at scale 0.
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(screen->stars[1]->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(screen->stars[2]->transform()->localScale().x, 0.0f);
    // Two heroes, two listed vice ids: no hero free for the main slot.
    EXPECT_TRUE(screen->mMainBtn->Click());
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"No hero free"}));
    // List index 2 is slot 3. Level 1 allows two slots and the row for level 4 allows three, so
    // {0} in the tip becomes 4.
    EXPECT_TRUE(screen->ListViceHero[2]->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(tipRoot->Tips().back(), "Opens at level 4");
    EXPECT_TRUE(screen->ListViceHero[1]->GetComponent<engine::Button>()->Click());  // every hero serves: tip
    EXPECT_EQ(tipRoot->Tips().size(), 3u);
    // Hero 9 is neither the main hero nor in the vice list, so the same click that gave a tip now
    // has a candidate and opens the order screen.
    msg::structs::HeroInfo free;
    free.set_cfgid(9);
    TroopInstance::Instance().DicHeroAll.insert({9, std::make_shared<const msg::structs::HeroInfo>(free)});
    EXPECT_TRUE(screen->ListViceHero[1]->GetComponent<engine::Button>()->Click());
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UITroopsHeroOrder"), nullptr);
    EXPECT_FALSE(TroopInstance::Instance().UIHeroOrderIsMain);
    // The stored index counts from 1: the button at list index 1 yields 2. The flag checked before
    // it tells the order screen that a vice slot is being filled.
    EXPECT_EQ(TroopInstance::Instance().HeroOrderIndex, 2);
}

TEST_F(UITroopsTest, TheChosenKindsCostAndTheUpgradeForCoinAndTheOverfullCountFlashes) {
    TroopInstance::Instance().SoldierNowCount = 130;
    TroopInstance::Instance().SoldierMaxCount = 120;
    Open();
    EXPECT_EQ(screen->mFavorabilityText->text(), "130/120");
    // The flash moves the colour over time, so this samples it at a moment when green is almost
    // gone. At rest green is 1.
    Seconds(0.76f);
    EXPECT_LT(screen->mFavorabilityText->color().g, 0.05f);  // flashing red
    // A count equal to the maximum is still within capacity. The refresh must restore the colour
    // at once, as no time passes before the next check; the later wait shows that the old
    // animation does not go on.
    TroopInstance::Instance().SoldierNowCount = 120;
    core::EventManager::Instance().Publish(core::TroopRefresh);
    EXPECT_FLOAT_EQ(screen->mFavorabilityText->color().g, 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(screen->mFavorabilityText->color().g, 1.0f);  // within capacity: no flashing

    features::ItemInstance::Instance().PlayerCurrencies[5] = 299;
    // The choice is set after Open because showing the screen resets it to 0. Publishing the event
    // makes the screen read the choice and the coin amount again.
    TroopInstance::Instance().TroopSoldierChoose = 101;
    core::EventManager::Instance().Publish(core::TroopSoldierChoose);
    EXPECT_NE(screen->mUpgradeCost->text(), "300");  // red: one coin short
    EXPECT_TRUE(screen->mUpgradeBtn->gameObject()->activeSelf());
    // Click returns true although no request follows, so the empty server list is the real check
    // that nothing was bought.
    EXPECT_TRUE(screen->mUpgradeBtn->Click());
    EXPECT_TRUE(server->SentOf<msg::troop::SoldierLevelUpReq>(Code::Msg_Troop_SoldierLevelUpReq).empty());
    features::ItemInstance::Instance().PlayerCurrencies[5] = 300;
    core::EventManager::Instance().Publish(core::TroopSoldierChoose);
    EXPECT_EQ(screen->mUpgradeCost->text(), "300");
    // The request carries the id of the player's own troop, so the troop has to be stored before
    // the click. Having exactly 300 coin is enough.
    auto troop = std::make_shared<app::WorldTroop>();
    troop->id = 20001;
    app::GameInstance::Instance().SetOwnPlayerTroopData(troop);
    EXPECT_TRUE(screen->mUpgradeBtn->Click());
    const auto sent = server->SentOf<msg::troop::SoldierLevelUpReq>(Code::Msg_Troop_SoldierLevelUpReq);
    // An ASSERT, since the lines below index sent[0] and must not run on an empty list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->cfgid(), 101);
    EXPECT_EQ(sent[0]->count(), 1);
    EXPECT_EQ(sent[0]->troopid(), 20001);
    EXPECT_TRUE(screen->mReturnBtn->Click());
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroops::kName), nullptr);
}

// The recovery time, shown from the first show on: whole seconds of the store's time, read once a
// second (the store counts it down; the label does not lower it again), empty while none is left
// and shown again when a new time comes. A closed screen's routine ends. (The store's own countdown
// is not stepped here.)
TEST_F(UITroopsTest, TheRecoveryTimeShowsTheStoresTimeLeftWhileTheScreenIsOpen) {
    AddText(UITroops::kRecoverKey, "Wounded back in {0}");
    auto& store = features::heroes::TroopInstance::Instance();
    // The store counts in milliseconds and the label drops the fraction: 62500 is 62.5 s, shown as
    // 62 s or 00:01:02. Likewise 61400 gives 00:01:01.
    store.SoldierRecoverTime = 62500;
    Open();
    Step(1);
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "Wounded back in 00:01:02");
    store.SoldierRecoverTime = 61400;
    // Slightly more than one second, so that the once-a-second read is certain to have happened
    // despite rounding in the steps. The unchanged 61400 shows that the screen reads the store
    // without writing to it.
    Seconds(1.05f);
    EXPECT_EQ(store.SoldierRecoverTime, 61400);
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "Wounded back in 00:01:01");
    store.SoldierRecoverTime = 0;
    Seconds(1.05f);
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "");
    store.SoldierRecoverTime = 90000;
    Seconds(1.05f);
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "Wounded back in 00:01:30");
    // Shown again while open: one routine still.
    screen->OnShow(app::UIComponent::NoData());
    // Showing the screen again clears the label first; the text returns once the restarted routine
    // has run.
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "");
    Seconds(1.05f);
    EXPECT_EQ(screen->mSoldierRecoverTime->text(), "Wounded back in 00:01:30");

    app::UIManager::Instance().CloseUI(UITroops::kName);
    Step(2);
    // Set after the close, then given three seconds, so a countdown still running for the closed
    // screen would show up as a changed store value.
    store.SoldierRecoverTime = 10000;
    Seconds(3.0f);
    EXPECT_EQ(store.SoldierRecoverTime, 10000);
}

}  // namespace

/*
 * Opens the shipped HUD screen on the test fixture and checks how it reacts to events, server
 * messages, queued tips and button clicks. Tests publish an event or click a button, advance the
 * frames, then read the widgets, the recorded screen events or the tips. HudTest prepares the
 * screens and texts; RightTopBtnsTest builds on it, keeps one HUD open and supplies the soldier
 * numbers through a hook. Frames last 0.05 s, so the frame counts below are positions on the
 * animations' time lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/TipInstance.h"
#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "player.pb.h"
#include "protocol/MsgCode.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/RightTopBtns.h"
#include "ui/TipList.h"
#include "ui/TipNode.h"
#include "ui/UIGM.h"
#include "ui/UIMain.h"

namespace {

using engine::Vector3;

class HudTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        // Screens the HUD may open must be both added and registered; their OnShow entries later
        // prove which one a button opened.
        for (const char* n : {"UIRecruit", "UIArenaMain", "UIHeroMain", "UITroopsNew", "UICountryMain", "UIBirthSelection"}) {
            AddScreen(n);
        }
        RegisterScreens({"UIRecruit", "UIArenaMain", "UIHeroMain", "UITroopsNew", "UICountryMain", "UIBirthSelection"});
        AddText("show_gm", "GM");
        UseShipped({"UIMain", "UIGM"});
    }
    std::shared_ptr<ui::UIMain> OpenHud() {
        auto go = Open("UIMain");
        auto hud = go->GetComponent<ui::UIMain>();
        // The show is run by hand, since the tests depend on what OnShow sets up, such as the GM
        // button's visibility.
        hud->OnShow(app::UIComponent::NoData());
        return hud;
    }
    static void Publish(std::int32_t id) { core::EventManager::Instance().Publish(id); }
    void GmCommands() {
        // One command is enough to make the GM button appear, but the message alone changes
        // nothing on screen until OnShow runs again.
        msg::player::GmNtf ntf;
        auto* info = ntf.add_gminfos();
        info->set_group("A");
        info->set_name("x");
        server->Inject(msg::MsgCode::Msg_Player_GmNtf, ntf);
    }
};

TEST_F(HudTest, TheGmButtonFollowsTheCommandsKnownAtShowAndOpensTheConsole) {
    auto hud = OpenHud();
    EXPECT_EQ(ui::UIMain::Instance(), hud);
    EXPECT_FALSE(hud->mGM->gameObject()->activeSelf());
    GmCommands();
    EXPECT_FALSE(hud->mGM->gameObject()->activeSelf());  // not until the next show
    hud->OnShow(app::UIComponent::NoData());
    ASSERT_TRUE(hud->mGM->gameObject()->activeSelf());
    // The HUD has been shown twice by now, so a handler added at each show without removal would
    // count 2.
    EXPECT_EQ(hud->mGM->onClick.GetListenerCount(), 1);
    EXPECT_EQ(hud->mGM->gameObject()->GetComponentInChildren<engine::Text>()->text(), "GM");
    hud->mGM->Click();
    Step();
    auto console = app::UIManager::Instance().FindOpen("UIGM");
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->GetComponent<ui::UIGM>()->mSendBtn->onClick.GetListenerCount(), 1);  // shown
}

TEST_F(HudTest, TheMaskFollowsItsEventsAndANewHudTakesOverFromTheOld) {
    auto hud = OpenHud();
    EXPECT_FALSE(hud->mAllMask->gameObject()->activeSelf());
    Publish(core::AllMask_Open);
    Publish(core::AllMask_Open);
    EXPECT_TRUE(hud->mAllMask->gameObject()->activeSelf());
    // One close undoes two opens: the mask is a switch and does not count its requests.
    Publish(core::AllMask_Close);
    EXPECT_FALSE(hud->mAllMask->gameObject()->activeSelf());
    Publish(core::AllMask_Close);
    EXPECT_FALSE(hud->mAllMask->gameObject()->activeSelf());

    // Kept so that the mask can still be asked about after its screen is gone.
    auto oldMask = hud->mAllMask;
    app::UIManager::Instance().CloseUI("UIMain");
    EXPECT_EQ(ui::UIMain::Instance(), nullptr);
    // A subscription left behind would call into the closed HUD at the next event.
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::AllMask_Open), 0u);
    auto again = OpenHud();
    EXPECT_EQ(ui::UIMain::Instance(), again);
    Publish(core::AllMask_Open);
    EXPECT_TRUE(again->mAllMask->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Alive(oldMask));  // gone with its screen, and never called
}

TEST_F(HudTest, TheTipListTakesOneQueuedTextPerTenthOfASecondAndKeepsTheNewestNine) {
    auto hud = OpenHud();
    auto list = hud->mTipList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ui::TipList::instance(), list);
    auto tmpl = list->mTipNode->gameObject();
    for (int i = 1; i <= 12; ++i) app::TipInstance::Instance().AddTip("news " + std::to_string(i));
    Frames(1);
    EXPECT_EQ(list->list_ga.size(), 0u);  // 0.05 s: not yet
    Frames(1);
    EXPECT_EQ(list->list_ga.size(), 1u);
    EXPECT_EQ(list->list_ga[0]->GetComponent<ui::TipNode>()->mTipText->text(), "news 1");
    // One tip per 0.1 s empties the queue of twelve within this time. The list holds nine, so the
    // three oldest are dropped and news 4 becomes the first.
    Seconds(1.2f);
    ASSERT_EQ(list->list_ga.size(), 9u);
    EXPECT_TRUE(app::TipInstance::Instance().listTip.empty());
    EXPECT_EQ(list->list_ga.front()->GetComponent<ui::TipNode>()->mTipText->text(), "news 4");
    EXPECT_EQ(list->list_ga.back()->GetComponent<ui::TipNode>()->mTipText->text(), "news 12");
    // The nodes are copies of this template, so dropping old nodes must not destroy it, and it
    // stays hidden itself.
    EXPECT_TRUE(engine::Alive(tmpl));
    EXPECT_FALSE(tmpl->activeSelf());
    Seconds(0.5f);
    auto scroll = list->mTipScrollView->gameObject()->GetComponent<engine::ScrollRect>();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);  // the newest in view

    // Without a HUD the queue waits; the next tip list shows it.
    app::UIManager::Instance().CloseUI("UIMain");
    app::TipInstance::Instance().AddTip("later");
    // Long enough for several tips if a list were taking them, yet the tip stays queued.
    Seconds(0.5f);
    EXPECT_EQ(app::TipInstance::Instance().listTip.size(), 1u);
    auto next = OpenHud()->mTipList;
    Seconds(0.2f);
    ASSERT_EQ(next->list_ga.size(), 1u);
    EXPECT_EQ(next->list_ga[0]->GetComponent<ui::TipNode>()->mTipText->text(), "later");
}

class RightTopBtnsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        UseShippedHudWithKitRow();
        AddText("ui_hud_txt_01", "New");
        // The hook reads the two members at each call, so a test changes the count by setting now
        // and then publishing HUD_MainInfoChange.
        ui::UIKitHooks::Current().soldierCount = [this] { return std::pair<std::int32_t, std::int32_t>(now, max); };
        hud = OpenHud();
        btns = ui::UIFind::Get<ui::RightTopBtns>(hud->transform(), "Root/mOuterCity/RightTopBtns");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use btns
        // without checking it.
        ASSERT_NE(btns, nullptr);
    }
    // Keeps just the show entries, in the order they happened, so a test can compare the whole
    // sequence of opened screens.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& e : uitest::Events()) {
            if (e.find(":OnShow") != std::string::npos) out.push_back(e);
        }
        return out;
    }
    std::int32_t now = 0;
    std::int32_t max = 100;
    std::shared_ptr<ui::UIMain> hud;
    std::shared_ptr<ui::RightTopBtns> btns;
};

TEST_F(RightTopBtnsTest, ButtonsOpenTheirScreensAndTheKingdomButtonFollowsTheKingdom) {
    EXPECT_EQ(btns->mPVPText->text(), app::TableManager::Instance().GetLocalString("ui_hud_btn_03"));
    EXPECT_EQ(btns->mHeroText->text(), app::TableManager::Instance().GetLocalString("ui_hud_btn_04"));
    btns->mGuildBtn->Click();
    Step();
    // Without a kingdom the guild button opens UIBirthSelection; with an id set it opens
    // UICountryMain.
    features::KingdomInstance::Instance().PlayerKingdomId = 3;
    btns->mGuildBtn->Click();
    Step();
    btns->mHeroBtn->Click();
    Step();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"UIBirthSelection(Clone):OnShow 0", "UICountryMain(Clone):OnShow 0",
                                                 "UIRecruit(Clone):OnShow 0"}));
    btns->mTerritoryBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{app::TableManager::Instance().GetLocalString("tips_territory_lock")}));
    int arena = 0;
    // Set after the HUD was opened, so the button has to look the hook up at the click.
    ui::UIKitHooks::Current().enterArena = [&] { ++arena; };
    btns->mPVPBtn->Click();
    EXPECT_EQ(arena, 1);
}

TEST_F(RightTopBtnsTest, TheNewHeroBadgePopsInPulsesAndTheHeroesButtonHidesIt) {
    auto badge = btns->mHeroTipBG->transform();
    // The badge is hidden by its scale of 0, not by being inactive.
    EXPECT_EQ(badge->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(btns->mHeroTipText->text(), "New");
    Publish(core::HUD_NewHero);
    Frames(7);  // 0.35 s
    EXPECT_EQ(badge->localScale(), Vector3(1, 1, 0));
    // After the pop-in the scale swings to 1.1 and back to 1, seven frames each way.
    Frames(7);
    EXPECT_NEAR(badge->localScale().x, 1.1f, 1e-4f);
    Frames(7);
    EXPECT_NEAR(badge->localScale().x, 1.0f, 1e-4f);  // back and forth
    Publish(core::HUD_NewHero);  // restarts the pop-in
    EXPECT_EQ(badge->localScale(), Vector3(0, 0, 0));
    btns->mCompanionBtn->Click();
    // 1.5 s covers two full swings of 0.7 s, so a pulse still running would show here.
    Frames(30);
    EXPECT_EQ(badge->localScale(), Vector3(0, 0, 0));
}

TEST_F(RightTopBtnsTest, TheSoldierCounterShowsZeroFirstThenPopsFromTheLastCount) {
    auto text = btns->mSoldierTipText;
    auto bg = btns->mSoldierTipBG->transform();
    now = 40;
    // The first change only records the count; nothing pops, as there is no earlier count to start
    // from.
    Publish(core::HUD_MainInfoChange);
    EXPECT_EQ(text->text(), "0");
    EXPECT_EQ(btns->last_soldier_count, 40);
    EXPECT_EQ(bg->localScale(), Vector3(0, 0, 0));

    now = 55;
    Publish(core::HUD_MainInfoChange);
    // The old count stays on view until the text's own animation swaps it, so 55 is not shown yet.
    EXPECT_EQ(text->text(), "40/100");
    Frames(8);  // 0.4 s: the background has popped in, the text waits
    EXPECT_EQ(bg->localScale(), Vector3(1, 1, 0));
    // Comes 0.4 s in, before 55 was shown or stored, so the animation starts over from 40 and goes
    // straight to 70.
    now = 70;  // a second change within the animation
    Publish(core::HUD_MainInfoChange);
    EXPECT_EQ(text->text(), "40/100");  // the count of the last completed change
    EXPECT_EQ(bg->localScale(), Vector3(0, 0, 0));
    Frames(15);  // 0.75 s: popped
    EXPECT_EQ(text->text(), "70/100");
    EXPECT_EQ(btns->last_soldier_count, 70);
    // With the 0.75 s before it this makes 4.25 s, by which time the background has shrunk away
    // and the text is back at its normal size for the next change.
    Seconds(3.5f);
    EXPECT_EQ(bg->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(text->transform()->localScale(), Vector3(1, 1, 1));
}

}  // namespace

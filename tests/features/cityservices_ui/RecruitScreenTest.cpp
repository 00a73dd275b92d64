/*
 * The recruit screen and its result pop-up are tested from offer to purchase. An injected offer
 * fills grid cells by slot key; taps on cells put those keys into TroopInstance and publish an
 * event that updates the screen. Completing sends the chosen keys, and the answer marks the slots,
 * raises the troop count and opens the pop-up. The choice list and the troop counts are shared
 * state, so tests set them before the screen opens. Tests that depend on the day fix the device
 * clock and give it back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEventID.h"
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"
#include "features/cityservices/ui/RecruitSoldierNode.h"
#include "features/cityservices/ui/UIRecruitSoldier.h"
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tests/features/cityservices_ui/CityScreenFixture.h"

namespace {

using features::cityservices::RecruitSoldierNode;
using features::cityservices::UIRecruit_GetSoldier;
using features::cityservices::UIRecruitSoldier;
using features::heroes::TroopInstance;
using Code = msg::MsgCode;
using platform::DateTime;
using platform::TimeSpan;

TEST(RecruitSoldierNodeTest, EntranceWaveGoesByRowsOfFive) {
    // The delay is a tenth of a second times the row, counted from 0, plus the column, counted
    // from 1. Position 7 is in row 1, column 2, so it waits 0.3 s; position 15 is in row 2, column
    // 5, and waits 0.7 s.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (int p = 1; p <= 15; ++p) EXPECT_FLOAT_EQ(RecruitSoldierNode::EntranceDelay(p), expected[p - 1]) << p;
}

TEST(RecruitBarsTest, TheBarsHoldTheirValueBetweenEmptyAndFull) {
    struct Case {
        std::int64_t x, y;
        float value;
    };
    // Values are clamped to 0 through 1: 12 of 10 gives 1 and -3 of 10 gives 0. A maximum of 0
    // gives an empty bar instead of a division by zero.
    const Case cases[] = {{7, 10, 0.7f}, {12, 10, 1.0f}, {0, 10, 0.0f}, {-3, 10, 0.0f}, {5, 0, 0.0f}, {0, 0, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UIRecruitSoldier::BarValue(c.x, c.y), c.value) << c.x << "/" << c.y;
}

class RecruitScreenTest : public citytest::CityScreenFixture {
protected:
    void SetUp() override {
        CityScreenFixture::SetUp();
        AddText("ui_barrack_txt_03", "Needs level {0}");
        AddText("tip_no_room", "No room");
        AddText("tips_recruit_card_not_enough", "Not enough {0}");
        AddTip(137, "tip_no_room");
        // Code 9 shares its text with tip 137. The first is the refusal code of an injected
        // answer, the second the screen's own refusal when the troop is full.
        AddTip(9, "tip_no_room");
        // The fraction matters: the base price is cut to 20 before multiplying, so the expected
        // price is 1.5 × 20 × 3 = 90. With 20.9 kept it would be about 94.
        AddConst(UIRecruitSoldier::kBasePriceConst, "recruit_refresh", 20.9f);
        AddCity(1.5f);
        // Soldiers 1..20 of level 1; 90 is of level 3, which level 2 reaches; 99 no level reaches.
        for (int id = 1; id <= 20; ++id) AddSoldier(id, 1, 100);
        // The different cost makes soldier 21 recognisable in a cell and in the total, where the
        // first twenty all cost 100.
        AddSoldier(21, 1, 250);
        AddSoldier(90, 3, 10);
        AddSoldier(99, 50, 10);
        AddPlayerLevel(1, 1, 10);
        AddPlayerLevel(2, 3, 20);
        AddPlayerLevel(3, 5, 30);
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        auto& troops = TroopInstance::Instance();
        // Seven of ten gives a bar of 0.7 and leaves three places for choices.
        troops.SoldierNowCount = 7;
        troops.SoldierMaxCount = 10;
        Ship({UIRecruitSoldier::kName, UIRecruit_GetSoldier::kName});
    }

    void OpenScreen() {
        screen = Open<UIRecruitSoldier>(UIRecruitSoldier::kName);
        ASSERT_NE(screen, nullptr);
        grid = screen->mRecruitSoldierGridScrollView;
        ASSERT_NE(grid, nullptr);
    }
    // An offer of soldiers under slot keys 1.. in order.
    void Offer(std::initializer_list<std::int32_t> soldiers, std::int32_t refreshNum = 0, std::int64_t lastFree = 0,
               std::int32_t code = 0) {
        // Slot keys count from 1 and are independent of soldier ids, so the same soldier may be
        // offered in several slots.
        msg::city::RecruitSoldierListAck ack;
        ack.set_code(code);
        ack.set_refreshnum(refreshNum);
        ack.set_lastfreerefreshtime(lastFree);
        std::int32_t key = 0;
        for (std::int32_t s : soldiers) (*ack.mutable_soldiers())[++key].set_soldiercfgid(s);
        server->Inject(Code::Msg_City_RecruitSoldierListAck, ack);
    }
    // Entries that are null or lack the node component are skipped. The rest keep the grid's
    // order, which the tests use as an index.
    std::vector<std::shared_ptr<RecruitSoldierNode>> Cells() const {
        std::vector<std::shared_ptr<RecruitSoldierNode>> out;
        for (const auto& n : grid->nodeList) {
            if (auto c = n ? n->gameObject()->GetComponent<RecruitSoldierNode>() : nullptr) out.push_back(c);
        }
        return out;
    }
    // Scrolling gives a cell a new key, so a cell is looked up by the key it holds now, and hidden
    // cells are passed over.
    std::shared_ptr<RecruitSoldierNode> CellOf(std::int32_t key) const {
        for (const auto& c : Cells()) {
            if (c->Key == key && c->gameObject()->activeSelf()) return c;
        }
        return nullptr;
    }
    std::string CountText() const { return screen->mFavorabilityText->text(); }
    float Bar(const char* path) const { return ui::UIFind::Get<engine::Slider>(screen->transform(), path)->value(); }

    // The screen and grid are held by strong references, so a test that checks for release must
    // reset both.
    std::shared_ptr<UIRecruitSoldier> screen;
    std::shared_ptr<features::cityservices::RecruitSoldierGridScrollView> grid;
};

TEST_F(RecruitScreenTest, OpeningClearsTheChoiceAsksForTheOfferAndShowsNothingToPay) {
    auto& troops = TroopInstance::Instance();
    // Choices left from an earlier visit are planted before opening, to show that opening clears
    // them.
    troops.ListRecruitSoldierChoose = {4, 5};
    troops.RecruitSoldierChoose = 5;
    OpenScreen();
    EXPECT_TRUE(troops.ListRecruitSoldierChoose.empty());
    EXPECT_EQ(troops.RecruitSoldierChoose, 0);
    const auto sent = server->SentOf<msg::city::RecruitSoldierListReq>(Code::Msg_City_RecruitSoldierListReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->citycfgid(), kCity);
    // Opening asks for the current offer with the refresh flag off; the refresh button sends the
    // same message with it on.
    EXPECT_FALSE(sent[0]->refresh());
    EXPECT_EQ(screen->mCompleteCost->text(), "0");
    EXPECT_EQ(screen->mRefreshCost->text(), "<color=#FFFFFFFF>0</color>");
    EXPECT_EQ(Bar("Root/NumberRoot/mBagSlider/mChooseSlider"), 0.0f);
    EXPECT_FLOAT_EQ(Bar("Root/NumberRoot/mBagSlider"), 0.7f);
    EXPECT_EQ(CountText(), "7/10");
    // The grid stays empty until the server has answered.
    EXPECT_TRUE(Cells().empty());
    // Showing again adds no second handler or subscription: one answer builds the grid once.
    screen->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(Code::Msg_City_RecruitSoldierListAck), 1u);
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::RecruitSoldierChoose), 1u);
}

TEST_F(RecruitScreenTest, ATroopAboveItsMaximumPulsesRedAndOneWithinStaysWhite) {
    TroopInstance::Instance().SoldierNowCount = 12;
    OpenScreen();
    EXPECT_FLOAT_EQ(Bar("Root/NumberRoot/mBagSlider"), 1.0f);
    // The colour pulses, so the time is chosen to meet it near full red, where green and blue are
    // almost 0.
    engine::FrameLoop::Instance().StepSeconds(0.75f);
    auto fill = ui::UIFind::Get<engine::Image>(screen->transform(), "Root/NumberRoot/mBagSlider/Fill Area/Fill");
    EXPECT_LT(fill->color().g, 0.1f);
    EXPECT_LT(screen->mFavorabilityText->color().b, 0.1f);
    auto& troops = TroopInstance::Instance();
    // The pair holds the present count and the maximum. A troop exactly at its maximum isn't over
    // it, so the pulse must stop and the fill return to white.
    troops.Tem_SolderCount = {10, 10};
    screen->ShowSolderCount();
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    EXPECT_EQ(fill->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(RecruitScreenTest, TwentySlotsAreAllReachableAndACellMovedByScrollingDrawsItsNewSlot) {
    OpenScreen();
    // Slot 20 holds soldier 21, so its key, its soldier id and its cost all differ from what a
    // cell left over from the first row would show.
    Offer({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21});
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 15u);  // five columns, two rows in view and one more
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->Key, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(cells[14]->Index, 15);
    // Four rows of 200: the content holds them all.
    EXPECT_FLOAT_EQ(grid->content()->sizeDelta().y, 800.0f);
    // Scroll one row down: the first row's cells now show slots 16 to 20, drawn from those slots.
    grid->content()->transform()->SetLocalPosition(engine::Vector3(0.0f, 200.0f, 0.0f));
    grid->OnScrollGrid(engine::Vector2());
    auto last = CellOf(20);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->info, nullptr);
    EXPECT_EQ(last->info->soldiercfgid(), 21);
    EXPECT_EQ(last->mCost->text(), "250");
    last->mItem->Click();
    // The choice list stores the slot key 20, not the soldier id 21.
    EXPECT_EQ(TroopInstance::Instance().ListRecruitSoldierChoose, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(screen->mCompleteCost->text(), "250");
}

TEST_F(RecruitScreenTest, TheTroopRoomRuleRefusesAChoiceWithTip137AndRemovingIsNeverRefused) {
    TroopInstance::Instance().SoldierNowCount = 9;  // one place left
    OpenScreen();
    Offer({1, 2, 3});
    Listen(core::RecruitSoldierChoose);
    auto cells = Cells();
    // This choice takes the last free place, so the next tap must be refused although the troop
    // itself still counts 9.
    cells[0]->mItem->Click();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(cells[0]->mSelectImg->activeSelf());
    EXPECT_TRUE(cells[0]->mCheckIcon->activeSelf());
    cells[1]->mItem->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"No room"}));
    EXPECT_EQ(events.size(), 1u);  // a refusal publishes nothing
    EXPECT_EQ(TroopInstance::Instance().ListRecruitSoldierChoose, (std::vector<std::int32_t>{1}));
    // Chosen soldiers appear as a coloured addition and are not yet part of the count of 9.
    EXPECT_EQ(CountText(), "9<color=#CBFE65>+1</color>/10");
    // A second tap on a chosen cell withdraws it. The room rule applies to adding only, so this
    // works with no place left.
    cells[0]->mItem->Click();
    EXPECT_TRUE(TroopInstance::Instance().ListRecruitSoldierChoose.empty());
    EXPECT_FALSE(cells[0]->mSelectImg->activeSelf());
    EXPECT_EQ(CountText(), "9/10");
}

TEST_F(RecruitScreenTest, WithdrawingAnEarlierChoiceClearsTheLastMarkAndTheBackButtonTakesTheLast) {
    OpenScreen();
    // The costs by slot are 100, 250 and 100, so the first two together make 350.
    Offer({1, 21, 3});
    auto cells = Cells();
    cells[0]->mItem->Click();
    cells[1]->mItem->Click();
    EXPECT_EQ(screen->mCompleteCost->text(), "350");
    EXPECT_EQ(screen->mCompleteCostShadow->text(), "350");
    EXPECT_EQ(CountText(), "7<color=#CBFE65>+2</color>/10");
    // The choice bar shows the troop with the chosen soldiers included: 7 + 2 of 10.
    EXPECT_FLOAT_EQ(Bar("Root/NumberRoot/mBagSlider/mChooseSlider"), 0.9f);
    cells[2]->mItem->Click();
    // The list goes from 1, 2, 3 to 2, 3. The current choice drops to 0, so no cell keeps its mark
    // even though two are still chosen.
    cells[0]->mItem->Click();  // not the last one chosen
    EXPECT_EQ(TroopInstance::Instance().RecruitSoldierChoose, 0);
    for (const auto& c : cells) EXPECT_FALSE(c->mSelectImg->activeSelf());
    // The back button removes the latest choice, slot 3, and leaves slot 2.
    screen->mBackBtn->Click();
    EXPECT_EQ(TroopInstance::Instance().ListRecruitSoldierChoose, (std::vector<std::int32_t>{2}));
    screen->mBackBtn->Click();
    screen->mBackBtn->Click();  // nothing left: no effect
    EXPECT_EQ(screen->mCompleteCost->text(), "0");
    EXPECT_EQ(CountText(), "7/10");
}

TEST_F(RecruitScreenTest, LockedAndRecruitedSlotsIgnoreTaps) {
    OpenScreen();
    // Built by hand because Offer can't set the recruited flag.
    msg::city::RecruitSoldierListAck ack;
    (*ack.mutable_soldiers())[1].set_soldiercfgid(90);
    (*ack.mutable_soldiers())[2].set_soldiercfgid(99);
    (*ack.mutable_soldiers())[3].set_soldiercfgid(1);
    (*ack.mutable_soldiers())[3].set_recruit(true);
    server->Inject(Code::Msg_City_RecruitSoldierListAck, ack);
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    // Level 3 is first reached by the row of level 2 (equality counts); 50 by no row.
    EXPECT_TRUE(cells[0]->mLock->activeSelf());
    EXPECT_EQ(TextAt(cells[0]->mLock, "mText")->text(), "Needs level 2");
    EXPECT_TRUE(cells[1]->mLock->activeSelf());
    EXPECT_FALSE(cells[2]->mLock->activeSelf());
    EXPECT_TRUE(cells[2]->mRecruited->activeSelf());
    Listen(core::RecruitSoldierChoose);
    // Two locked cells and one recruited cell are tapped; none may publish a choice or enter the
    // list.
    for (const auto& c : cells) c->mItem->Click();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(TroopInstance::Instance().ListRecruitSoldierChoose.empty());
    // At level 2 the first slot opens; the unreachable one stays locked.
    app::PlayerInfoInstance::Instance().FamilyLevel = 2;
    // The choice event is published without any change of choice, simply to make the cells redraw
    // with the new player level.
    core::EventManager::Instance().Publish(core::RecruitSoldierChoose);
    EXPECT_FALSE(cells[0]->mLock->activeSelf());
    EXPECT_TRUE(cells[1]->mLock->activeSelf());
}

TEST_F(RecruitScreenTest, TheFreeRefreshIsCountedByUtcPlus8DaysWhateverTheDevicesZone) {
    // The device is at UTC-5. Free refresh used on 2026-03-01 10:00 at UTC+8 (02:00 UTC).
    engine::DeviceClock::SetLocalOffset(TimeSpan::FromHours(-5));
    const DateTime usedUtc(2026, 3, 1, 2, 0, 0, platform::DateTimeKind::Utc);
    // The server's time is in milliseconds since the Unix epoch, so the tick difference is divided
    // down to that unit.
    const std::int64_t usedMs = (usedUtc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    struct Case {
        const char* comment;
        DateTime nowUtc;
        const char* price;
    };
    const Case cases[] = {
        // 23:59 at UTC+8 on the same day, 10:59 on the device: paid, 1.5 × 20 × 3.
        {"before midnight at UTC+8", DateTime(2026, 3, 1, 15, 59, 0, platform::DateTimeKind::Utc), "<color=#FF0000FF>90</color>"},
        // 00:01 the next day at UTC+8 while the device's date is still March 1: free again.
        {"after midnight at UTC+8", DateTime(2026, 3, 1, 16, 1, 0, platform::DateTimeKind::Utc), "<color=#FFFFFFFF>0</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        // The clock is set before the screen opens, so the whole case runs at that moment.
        engine::DeviceClock::SetUtcNow(c.nowUtc);
        OpenScreen();
        // Two refreshes are already counted, which leads to the factor 3 in the price. The paid
        // price is red because this test gives the player no diamonds.
        Offer({1, 2}, 2, usedMs);
        EXPECT_EQ(screen->mRefreshCost->text(), c.price);
        // The screen is closed and a frame stepped, so the next case opens a new one with the same
        // name.
        app::UIManager::Instance().CloseUI(UIRecruitSoldier::kName);
        Step(1);
    }
    // The clock setting is global, so it is handed back to the system here.
    engine::DeviceClock::UseSystemClock();
}

TEST_F(RecruitScreenTest, APaidRefreshNeedsTheDiamondsAndEqualDiamondsSend) {
    const DateTime now(2026, 3, 1, 4, 0, 0, platform::DateTimeKind::Utc);
    engine::DeviceClock::SetUtcNow(now);
    const std::int64_t nowMs = (now.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    // One diamond short of the price of 90.
    features::ItemInstance::Instance().PlayerCurrencies[1] = 89;
    OpenScreen();
    // The free refresh was used at this very moment, so it falls on the same day and the next one
    // has to be paid.
    Offer({1}, 2, nowMs);
    // Opening has already sent a list request; dropping it lets the next check show that the
    // refused click sent nothing.
    server->ClearSent();
    screen->mRefreshBtn->Click();
    EXPECT_TRUE(server->sent().empty());
    ASSERT_EQ(tipRoot->Tips().size(), 1u);
    features::ItemInstance::Instance().PlayerCurrencies[1] = 90;
    // The button is redrawn after the diamonds change; at exactly 90 the price turns white.
    screen->ShowRefreshBtn();
    EXPECT_EQ(screen->mRefreshCost->text(), "<color=#FFFFFFFF>90</color>");
    screen->mRefreshBtn->Click();
    const auto sent = server->SentOf<msg::city::RecruitSoldierListReq>(Code::Msg_City_RecruitSoldierListReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]->refresh());
    // A refused answer keeps the offer; its time is stored all the same.
    Offer({5, 6, 7}, 0, 0, 9);
    // The refused answer named three soldiers, yet the grid still shows the single cell of the
    // earlier offer.
    EXPECT_EQ(Cells().size(), 1u);
    EXPECT_EQ(tipRoot->Tips().back(), "No room");
    engine::DeviceClock::UseSystemClock();
}

TEST_F(RecruitScreenTest, ARecruitmentMarksTheSlotsRaisesTheCountAndOpensThePopUp) {
    OpenScreen();
    // Slots 1 and 2 offer the same soldier. They are recruited as separate slots, but the pop-up
    // counts them as one kind.
    Offer({1, 1, 21, 4});
    auto cells = Cells();
    cells[0]->mItem->Click();
    cells[2]->mItem->Click();
    cells[1]->mItem->Click();
    screen->mCompleteBtn->Click();
    const auto sent = server->SentOf<msg::city::RecruitSoldierReq>(Code::Msg_City_RecruitSoldierReq);
    ASSERT_EQ(sent.size(), 1u);
    // The request lists slot keys in the order of the taps, not sorted and not as soldier ids.
    EXPECT_EQ(std::vector<std::int32_t>(sent[0]->recruitlist().begin(), sent[0]->recruitlist().end()),
              (std::vector<std::int32_t>{1, 3, 2}));
    // This answer names no slots: the marks and the new count of 7 + 3 come from the choices the
    // client made itself.
    msg::city::RecruitSoldierAck ack;
    ack.set_oldpower(500);
    ack.set_newpower(800);
    server->Inject(Code::Msg_City_RecruitSoldierAck, ack);
    Step(2);
    auto& troops = TroopInstance::Instance();
    EXPECT_EQ(troops.Tem_SolderCount.first, 10);
    EXPECT_TRUE(troops.ListRecruitSoldierChoose.empty());
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyPower, 800);
    EXPECT_TRUE(cells[0]->mRecruited->activeSelf());
    EXPECT_TRUE(cells[2]->mRecruited->activeSelf());
    EXPECT_FALSE(cells[3]->mRecruited->activeSelf());
    EXPECT_EQ(CountText(), "10/10");
    auto popupGo = app::UIManager::Instance().FindOpen(UIRecruit_GetSoldier::kName);
    ASSERT_NE(popupGo, nullptr);
    auto popup = popupGo->GetComponent<UIRecruit_GetSoldier>();
    EXPECT_EQ(popup->CountOld, 7);
    EXPECT_EQ(popup->CountNew, 10);
    EXPECT_EQ(popup->mAttackText2->text(), "800");
    // Kinds in order of first appearance: soldier 1 twice, then 21.
    ASSERT_EQ(popup->ListItem.size(), 2u);
    // The two escapes are the UTF-8 bytes of the multiplication sign. The literal is split because
    // the digit 2 would otherwise be read as part of the second hexadecimal escape.
    EXPECT_EQ(TextAt(popup->ListItem[0].lock(), "mName")->text(), "\xC3\x97" "2");
    EXPECT_EQ(TextAt(popup->ListItem[1].lock(), "mName")->text(), "\xC3\x97" "1");
}

TEST_F(RecruitScreenTest, ClosingFromTheReturnButtonWithTweensAndAnAnswerPendingLeavesNothingBehind) {
    OpenScreen();
    Offer({1, 2, 3});
    Cells()[0]->mItem->Click();
    // The request is now waiting for an answer, and the screen is closed before one comes.
    screen->mCompleteBtn->Click();
    std::weak_ptr<UIRecruitSoldier> weak = screen;
    screen->mReturnBtn->Click();  // the entrance tweens are still running
    // Both references kept by the fixture are dropped, so the weak pointer can show whether a
    // running tween or a subscription still holds the screen.
    screen.reset();
    grid.reset();
    Step(60);
    EXPECT_TRUE(weak.expired());
    auto& bus = core::EventManager::Instance();
    EXPECT_EQ(bus.SubscriberCount(Code::Msg_City_RecruitSoldierAck), 0u);
    EXPECT_EQ(bus.SubscriberCount(core::RecruitSoldierChoose), 0u);
    msg::city::RecruitSoldierAck ack;
    // The late answer arrives after closing and must not open the pop-up.
    server->Inject(Code::Msg_City_RecruitSoldierAck, ack);
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIRecruit_GetSoldier::kName), nullptr);
}

class RecruitPopUpTest : public RecruitScreenTest {
protected:
    // Opens the pop-up without the recruit screen, with one slot for each of the soldiers 1 to
    // kinds. Their rows come from SetUp, which defines ids 1 to 21 without a gap.
    std::shared_ptr<UIRecruit_GetSoldier> ShowKinds(int kinds) {
        auto recruited = std::make_shared<UIRecruit_GetSoldier::Recruited>();
        for (int i = 1; i <= kinds; ++i) {
            auto slot = std::make_shared<msg::city::RecruitSoldierInfo>();
            slot->set_soldiercfgid(i);
            recruited->slots.push_back(slot);
        }
        std::shared_ptr<UIRecruit_GetSoldier> popup;
        app::UIManager::Instance().ShowUIAsync(UIRecruit_GetSoldier::kName, [&](const std::shared_ptr<engine::GameObject>& go) {
            popup = go->GetComponent<UIRecruit_GetSoldier>();
            // The old and new counts are handed over first, then the slots through OnShow. With
            // two kinds the count goes from 3 to 5.
            popup->OnShow_SoldierRecruit(3, 3 + kinds, 10, 20);
            popup->OnShow(core::BoxedValue::FromObject(recruited));
        });
        Step(1);
        return popup;
    }
};

TEST_F(RecruitPopUpTest, KindsAreLaidOutInOneOrTwoRowsOfAtMostEight) {
    struct Case {
        int kinds;
        std::size_t first, second;
        bool shortLine, longLine;
    };
    // Five kinds still fit one row and get the long line. From six on they are split in half with
    // the odd one in the first row, so 7 gives 4 and 3. Ten kinds are cut to eight, 4 and 4.
    const Case cases[] = {{0, 0, 0, true, false}, {1, 1, 0, true, false}, {5, 5, 0, false, true}, {6, 3, 3, true, false},
                          {7, 4, 3, true, false}, {8, 4, 4, true, false}, {10, 4, 4, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kinds);
        auto popup = ShowKinds(c.kinds);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(popup->mGrid1->transform()->childCount()), c.first);
        EXPECT_EQ(static_cast<std::size_t>(popup->mGrid2->transform()->childCount()), c.second);
        // A row without items is hidden, so with no kinds at all both grids are off while the
        // pop-up still opens.
        EXPECT_EQ(popup->mGrid1->gameObject()->activeSelf(), c.first > 0);
        EXPECT_EQ(popup->mGrid2->gameObject()->activeSelf(), c.second > 0);
        EXPECT_EQ(popup->mShortLine->activeSelf(), c.shortLine);
        EXPECT_EQ(popup->mLongLine->activeSelf(), c.longLine);
        // The number counts all recruited soldiers, including kinds that found no place: ten kinds
        // show 13.
        EXPECT_EQ(popup->mNumberText2->text(), std::to_string(3 + c.kinds));
        app::UIManager::Instance().CloseUI(UIRecruit_GetSoldier::kName);
        Step(1);
    }
}

TEST_F(RecruitPopUpTest, ItClosesOnlyOnceTheInfoBlockHasFadedIn) {
    auto popup = ShowKinds(1);  // the info block fades in from 0.75 s to 1.0 s
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    // At half a second the fade hasn't begun, so this click must be ignored.
    popup->mCloseBtn->Click();
    EXPECT_NE(app::UIManager::Instance().FindOpen(UIRecruit_GetSoldier::kName), nullptr);
    EXPECT_FALSE(popup->CanClose);
    // This brings the time to just over 1.0 s, when the fade is complete and closing is allowed.
    engine::FrameLoop::Instance().StepSeconds(0.55f);
    EXPECT_TRUE(popup->CanClose);
    // A weak reference to an item is taken before closing, to check afterwards that the item was
    // destroyed along with the pop-up.
    auto item = popup->ListItem[0];
    popup->mCloseBtn->Click();
    Step(1);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIRecruit_GetSoldier::kName), nullptr);
    EXPECT_FALSE(engine::Alive(item.lock()));
}

}  // namespace

// A soldier's name and its level label read as two words on the offer's cells and in the pop-up.
TEST_F(RecruitPopUpTest, ASoldiersNameAndLevelAreTwoWords) {
    // These are the keys of soldier 1 and of soldier level 1. The cell and the pop-up show the
    // same soldier, so both must join the texts with one space.
    AddText("soldier_name_1", "Militia");
    AddText("soldier_level_01", "Lv.I");
    OpenScreen();
    Offer({1});
    auto cell = CellOf(1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->mLevel, nullptr);
    EXPECT_EQ(cell->mLevel->text(), "Militia Lv.I");
    auto popup = ShowKinds(1);
    ASSERT_NE(popup, nullptr);
    // The child count is asserted first because the next step takes child 0.
    ASSERT_EQ(popup->mGrid1->transform()->childCount(), 1);
    auto name = ui::UIFind::Get<engine::Text>(popup->mGrid1->transform()->GetChild(0), "mItem/Normal/mCost");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Militia Lv.I");
}

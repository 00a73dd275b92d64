/*
 * Checks the lobby's reward list from table rows to claim requests. Apart from the direct check of
 * the position formula, a test writes arena rows, places the player with StandAt and opens the
 * lobby on its reward page through OpenList. The rows then come from the table, while the
 * selection follows the player's place. Assertions read the list's data and row objects, the
 * selected order in the shared store, the recorded events and the requests that reached the fake
 * server. The waits matter, since they decide which side of the opening's delayed redraw an
 * assertion looks at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "arena/screens/ArenaGiftItem.h"
#include "arena/screens/ArenaGiftScrollView.h"
#include "arena/screens/GiftArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/arena_screens/lobby/ArenaScreensFixture.h"

namespace {

using arena::screens::ArenaGiftItem;
using arena::screens::ArenaGiftScrollView;
using arena::screens::UIArenaMain;
using arenascreenstest::ArenaRow;
using msg::MsgCode;

// Orders 1 to 10 (ids 100 + order); rows of the test's reward orders carry item 7 x order.
class ArenaRewardListTest : public arenascreenstest::ArenaScreensFixture {
protected:
    void SetUp() override {
        ArenaScreensFixture::SetUp();
        ExcelToProtobuf::Item item;
        item.set_name("item_7");
        item.set_icon("icon_7");
        item.set_color(3);
        AddRow("Table_Item", tables_test::Entry(7, item));
        // The message is reused, so item 8 keeps colour 3 from item 7. A text is added for item_7
        // alone, so tests compare the shown name for that item and just the icon for item 8.
        item.set_name("item_8");
        item.set_icon("icon_8");
        AddRow("Table_Item", tables_test::Entry(8, item));
        AddText("item_7", "Gold");
        AddText("ui_arena_star_txt_03", "Your rank");
        UseShipped({"UIArenaMain"});
        // Both events end up in the same events list, which Redraws filters by id and the claim
        // test compares by its total size.
        Listen(core::GuideUINewPlayerMove);
        Listen(core::ArenaRewardLevelShow);
    }
    // Writes ten rows whose level equals their order and whose stage is 1, so StandAt(5, 1) points
    // at order 5 and makes order 4 the held rank. Orders named in the argument get a reward whose
    // count is the order: order 2 becomes id 102 with two of item 7.
    void Orders(std::initializer_list<int> rewardOrders) {
        for (int o = 1; o <= 10; ++o) {
            std::vector<std::pair<std::int32_t, std::int32_t>> rewards;
            if (std::find(rewardOrders.begin(), rewardOrders.end(), o) != rewardOrders.end()) rewards = {{7, o}};
            AddArena({100 + o, o, o, 1, o, 1, 0, rewards});
        }
    }
    // Opens the lobby on its reward page, as the reward button does.
    std::shared_ptr<ArenaGiftScrollView> OpenList() {
        lobby = OpenWith<UIArenaMain>(UIArenaMain::kName, app::UIComponent::NoData());
        lobby->OnClickGiftButton();
        return lobby->mGiftArenaPage->mArenaGiftScrollView;
    }
    // Finds a row by its node name, which is the order for real rows. Placeholders share the name
    // "0", so the lookup suits real orders only. It returns null when no node matches, and callers
    // assert on that before using the row.
    static std::shared_ptr<ArenaGiftItem> Row(const std::shared_ptr<ArenaGiftScrollView>& list, const std::string& name) {
        for (const auto& node : list->nodeList) {
            if (node && node->gameObject()->GetName() == name) return node->gameObject()->GetComponent<ArenaGiftItem>();
        }
        return nullptr;
    }
    // Counts by event id because the recorded list mixes redraws with guide moves.
    std::size_t Redraws() const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), std::to_string(core::ArenaRewardLevelShow)));
    }
    // Collects the ids of the claims sent so far in the test. Nothing clears them in between, so
    // an unchanged result after another press means that no further request went out.
    std::vector<std::int32_t> Claims() const {
        std::vector<std::int32_t> ids;
        for (const auto& req : server->SentOf<msg::city::ArenaRewardGetReq>(MsgCode::Msg_City_ArenaRewardGetReq)) {
            ids.push_back(req->arenacfgid());
        }
        return ids;
    }

    std::shared_ptr<UIArenaMain> lobby;
};

TEST_F(ArenaRewardListTest, TheListHoldsTheRewardRowsBetweenPlaceholders) {
    // The argument is unsorted on purpose of the lookup alone: Orders walks from 1 to 10, so rows
    // enter the table in ascending order. The list adds two placeholders in front and one behind,
    // which puts the first reward row at index 2.
    Orders({9, 2, 5});
    StandAt(6, 1);
    auto list = OpenList();
    std::vector<std::int32_t> orders, ids;
    for (const auto& row : list->dataList) {
        orders.push_back(row.order());
        ids.push_back(row.id());
    }
    EXPECT_EQ(orders, (std::vector<std::int32_t>{0, 0, 2, 5, 9, 0}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 0, 102, 105, 109, 0}));
    // Placeholders stand invisible in their place; real rows are named after their order.
    ASSERT_EQ(list->nodeList.size(), 6u);
    EXPECT_EQ(list->nodeList[0]->gameObject()->GetName(), "0");
    EXPECT_FLOAT_EQ(ScaleOf(list->nodeList[0]->transform()), 0.0f);
    EXPECT_EQ(list->nodeList[2]->gameObject()->GetName(), "2");
    EXPECT_FLOAT_EQ(ScaleOf(list->nodeList[2]->transform()), 1.0f);
}

TEST_F(ArenaRewardListTest, PositionsCentreTheEntryAndStayWithinTheList) {
    struct Case {
        const char* comment;
        std::int32_t p;
        std::int32_t n;
        float v;
    };
    // p is a zero-based index and n counts the entries with their three placeholders. The expected
    // values fit (p - 2) / (n - 5), limited to 0 and 1: index 3 of 8 gives 1 / 3, and index 6
    // gives 4 / 3, which becomes 1. With five entries or fewer the result has to be 0.
    const Case cases[] = {
        {"second reward row of eight entries", 3, 8, 1.0f / 3.0f},
        {"first reward row", 2, 8, 0.0f},
        {"last reward row sits at the right end", 6, 8, 1.0f},
        {"an order no row has: the last entry, clamped", 7, 8, 1.0f},
        {"a placeholder before the rows, clamped", 0, 8, 0.0f},
        {"six entries", 3, 6, 1.0f},
        {"five entries: nothing to divide by", 2, 5, 0.0f},
        {"four entries", 3, 4, 0.0f},
        {"three entries", 2, 3, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ArenaGiftScrollView::Position(c.p, c.n), c.v) << c.comment;
    }
}

TEST_F(ArenaRewardListTest, OpeningCentresAndSelectsTheHeldRankAndRedrawsOnceLater) {
    Orders({2, 4, 6, 8, 10});
    StandAt(5, 1);  // the held rank is order 4, the second reward row
    auto list = OpenList();
    ASSERT_EQ(list->dataList.size(), 8u);
    // first_index counts from one. The data is 0, 0, 2, 4, 6, 8, 10, 0, so order 4 has index 3 and
    // first_index 4, while the scroll position below is that of index 3.
    EXPECT_EQ(list->first_index, 4);
    // The opening's own redraw comes 0.1 s later, with the held rank selected.
    Seconds(0.05f);
    // The count is taken shortly before the delay ends and compared afterwards, so redraws
    // published during the opening itself cannot satisfy the check.
    const std::size_t before = Redraws();
    Seconds(0.15f);
    EXPECT_GT(Redraws(), before);
    EXPECT_NEAR(list->scrollRect()->horizontalNormalizedPosition(), 1.0f / 3.0f, 1e-5);
    EXPECT_EQ(store().ArenaRewardLevelShow, 4);
    EXPECT_EQ(list->CentreOrder(), 4);
    auto held = Row(list, "4");
    ASSERT_TRUE(held);
    EXPECT_TRUE(Shown(held->mSelectedBG));
    EXPECT_TRUE(Shown(held->mCurrentLevelInfo));
    EXPECT_EQ(held->mSelectedTitle1->text(), "Your rank");
    auto other = Row(list, "2");
    ASSERT_TRUE(other);
    EXPECT_FALSE(Shown(other->mSelectedBG));
    EXPECT_FALSE(Shown(other->mCurrentLevelInfo));
}

TEST_F(ArenaRewardListTest, OpeningOnTheLastRewardRowScrollsToTheRightEnd) {
    Orders({2, 4, 6, 8, 10});
    store().SetArenaLevel(99);  // no row: the held rank is order 1 ... which bears no reward
    // Level 11 needs a row of its own, because the held rank is the order before the one StandAt
    // points at.
    AddArena({200, 11, 11, 1, 11, 1, 0});
    StandAt(11, 1);  // held rank: order 10, the last reward row
    auto list = OpenList();
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(list->scrollRect()->horizontalNormalizedPosition(), 1.0f);
    EXPECT_EQ(store().ArenaRewardLevelShow, 10);
}

TEST_F(ArenaRewardListTest, ARowShowsItsFirstTwoRewardsOnly) {
    // The third reward repeats item 7 with count 9, so writing it over one of the two slots would
    // show up as a wrong number there.
    AddArena({101, 1, 1, 1, 1, 1, 0, {{7, 5}, {8, 6}, {7, 9}}});
    AddArena({102, 2, 2, 1, 2, 1, 0});
    StandAt(2, 1);
    auto list = OpenList();
    auto row = Row(list, "1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(Shown(row->mGift[0].root));
    EXPECT_TRUE(Shown(row->mGift[1].root));
    EXPECT_EQ(row->mGift[0].num->text(), "5");
    EXPECT_EQ(row->mGift[0].name->text(), "Gold");
    EXPECT_EQ(row->mGift[0].icon->sprite(), "icon_7");
    EXPECT_EQ(row->mGift[1].num->text(), "6");
    EXPECT_EQ(row->mGift[1].icon->sprite(), "icon_8");
    EXPECT_EQ(row->mMedal->sprite(), "medal_101");
}

TEST_F(ArenaRewardListTest, AClaimGoesToTheButtonsOwnRowAndOnlyWhenItCanBeClaimed) {
    Orders({2, 4, 8});
    StandAt(5, 1);  // orders 2 and 4 are passed; 8 is locked
    auto list = OpenList();
    // Lets the opening's redraw pass first; otherwise it could be counted among the events that
    // follow the button press.
    Seconds(0.2f);
    ASSERT_EQ(store().ArenaRewardLevelShow, 4);

    // A locked row sends nothing; the guide still hears the press.
    auto locked = Row(list, "8");
    ASSERT_TRUE(locked);
    // The total covers redraws as well as guide moves, so exactly one more event also means that
    // the refused press redrew nothing.
    const std::size_t moves = events.size();
    EXPECT_FALSE(locked->CanGeted);
    EXPECT_FLOAT_EQ(ScaleOf(locked->mGift[0].readyFx), 0.0f);
    locked->OnButtonClick_mBtnGet();
    EXPECT_TRUE(Claims().empty());
    EXPECT_EQ(events.size(), moves + 1);

    // The side row claims itself, not the selected one.
    auto side = Row(list, "2");
    ASSERT_TRUE(side);
    EXPECT_TRUE(side->CanGeted);
    EXPECT_FLOAT_EQ(ScaleOf(side->mGift[0].readyFx), 1.0f);
    side->OnButtonClick_mBtnGet();
    EXPECT_EQ(Claims(), (std::vector<std::int32_t>{102}));

    // The answer redraws every row: the claimed one shows its ticks and no effect.
    msg::city::ArenaRewardGetAck ack;
    ack.set_code(0);
    ack.add_arenacfgids(102);
    ack.set_arenacfgid(102);
    server->Inject(MsgCode::Msg_City_ArenaRewardGetAck, ack);
    // side was fetched before the answer arrived, so the existing row object has to be updated in
    // place.
    EXPECT_TRUE(Shown(side->mGift[0].checkIcon));
    EXPECT_FLOAT_EQ(ScaleOf(side->mGift[0].readyFx), 0.0f);
    side->OnButtonClick_mBtnGet();
    EXPECT_EQ(Claims(), (std::vector<std::int32_t>{102}));
}

TEST_F(ArenaRewardListTest, ClickingARowSelectsItAndScrollsToIt) {
    Orders({2, 4, 6, 8, 10});
    StandAt(5, 1);
    auto list = OpenList();
    Seconds(0.2f);
    auto row = Row(list, "8");
    ASSERT_TRUE(row);
    // Order 4 is selected at position 1 / 3 before the click, so both the selection and the scroll
    // position have to change.
    ASSERT_TRUE(row->mArenaLevelItemNode->Click());
    Seconds(0.5f);
    EXPECT_NEAR(list->scrollRect()->horizontalNormalizedPosition(), 1.0f, 1e-5);  // (6 - 3) / 3
    EXPECT_EQ(store().ArenaRewardLevelShow, 8);
}

TEST_F(ArenaRewardListTest, TheListDestroyedWithItsRowsSubscribedHearsNothingMore) {
    Orders({2, 4, 6, 8, 10});
    StandAt(5, 1);
    auto list = OpenList();
    std::vector<std::weak_ptr<ArenaGiftItem>> rows;
    // Weak pointers let the test watch the rows without keeping them alive.
    for (const auto& node : list->nodeList) rows.push_back(node->gameObject()->GetComponent<ArenaGiftItem>());
    app::UIManager::Instance().CloseUI(UIArenaMain::kName);
    // The test's own strong references have to go as well, or they would hold the list and the
    // lobby past the close.
    list.reset();
    lobby.reset();
    // Before and after the frame's release: neither the rows nor the list are reached.
    core::EventManager::Instance().Publish(core::ArenaRewardLevelShow);
    core::EventManager::Instance().Publish<std::int32_t>(core::ArenaRewardLevelShowClick, 4);
    Step(2);
    for (const auto& row : rows) EXPECT_TRUE(row.expired() || !row.lock()->IsAlive());
    core::EventManager::Instance().Publish(core::ArenaRewardLevelShow);
    core::EventManager::Instance().Publish<std::int32_t>(core::ArenaRewardLevelShowClick, 4);
    // Leaves time for delayed work that the events might have started, such as a scroll or a
    // redraw, to run against destroyed objects.
    Seconds(0.5f);
}

}  // namespace

/*
 * Runs the purchase and confirm box as opened from the shipped template, with prices, texts and
 * hooks written by the fixture. Purchase hands OnShow a wrapped item message, a click on confirm
 * sends the request to the fixture's server, and Answer injects the reply. Results are read from
 * the sent messages, the tip list and the rewards that a hook records. go and box belong to one
 * opening, so a test that closes the box and goes on must fetch both again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "item.pb.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/MsgCode.h"
#include "tables/item/Item.pb.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/UIMessagePop.h"

namespace {

using Code = msg::MsgCode;
using ui::UIMessagePop;

class UIMessagePopTest : public uikittest::UIKitFixture {
protected:
    // The base set-up comes first because it registers the kit's classes, and the template, texts
    // and price are in place before the box opens. Item 5 at 1.5 diamonds is the only priced item
    // unless a test adds more.
    void SetUp() override {
        UIKitFixture::SetUp();
        UseShipped({"UIMessagePop"});
        AddText("ui_supply_item_title", "Buy {0}");
        AddText("ui_supply_item_txt_01", "{0} x {1} for {2}");
        AddText("ui_supply_item_btn_01", "Buy");
        AddText("tips_recruit_card_not_enough", "Not enough {0}");
        AddText("tips_refused", "Refused");
        AddTip(55, "tips_refused");
        Price(5, 1.5f);
        auto& hooks = ui::UIKitHooks::Current();
        hooks.itemName = [](std::int32_t id) { return id == 5 ? std::string("Coin") : "item" + std::to_string(id); };
        // Reads the member at the time of the call, so a test can set diamonds after Purchase and
        // still have it count at the click.
        hooks.playerDiamonds = [this] { return diamonds; };
        // Notes along with each reward whether the box was still open, which lets a test check the
        // order of closing and rewarding.
        hooks.showReward = [this](const std::map<std::int32_t, std::int32_t>& r) {
            rewards.push_back(r);
            rewardWhileOpen.push_back(app::UIManager::Instance().FindOpen("UIMessagePop") != nullptr);
        };
        go = Open("UIMessagePop");
        ASSERT_NE(go, nullptr);
        box = go->GetComponent<UIMessagePop>();
        ASSERT_NE(box, nullptr);
    }

    void Price(std::int32_t id, float dimond) {
        ExcelToProtobuf::Item row;
        row.set_dimond(dimond);
        AddRow("Table_Item", tables_test::Entry(id, row));
    }
    // Calls OnShow on the box that is already open, so several purchases in a row reuse one object
    // and must not leave state behind.
    void Purchase(std::int32_t cfgId, std::int64_t count) {
        auto info = std::make_shared<msg::structs::ItemSimpleInfo>();
        info->set_itemcfgid(cfgId);
        info->set_count(count);
        box->OnShow(core::BoxedValue::FromObject(platform::MessageObject::Wrap(info)));
    }
    // Code 0 is success; code 55 is the refusal for which SetUp wrote a tip.
    void Answer(std::int32_t code) {
        msg::item::DiamondBuyItemAck ack;
        ack.set_code(code);
        server->Inject(Code::Msg_Item_DiamondBuyItemAck, ack);
    }
    // Counts the requests sent since the test began, answered or not.
    std::size_t Requests() const {
        return server->SentOf<msg::item::DiamondBuyItemReq>(Code::Msg_Item_DiamondBuyItemReq).size();
    }
    // The underscore keeps this from hiding the fixture's Open(name), which the tests still call.
    bool Open_() const { return app::UIManager::Instance().FindOpen("UIMessagePop") != nullptr; }

    std::int64_t diamonds = 0;
    std::vector<std::map<std::int32_t, std::int32_t>> rewards;
    std::vector<bool> rewardWhileOpen;
    std::shared_ptr<engine::GameObject> go;
    std::shared_ptr<UIMessagePop> box;
};

TEST_F(UIMessagePopTest, PurchaseShowsTheTruncatedCostAndBuysWithExactlyEnoughDiamonds) {
    Purchase(5, 3);
    EXPECT_EQ(box->Cost, 4);  // 1.5 x 3 = 4.5, cut toward zero
    EXPECT_EQ(box->mTitle->text(), "Buy Coin");
    EXPECT_EQ(box->mItemTitle->text(), "3 x Coin for 4");
    EXPECT_EQ(box->mConfimText->text(), "Buy");
    diamonds = 4;
    box->mConfimBtn->Click();
    auto sent = server->SentOf<msg::item::DiamondBuyItemReq>(Code::Msg_Item_DiamondBuyItemReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->buyitems().itemcfgid(), 5);
    EXPECT_EQ(sent[0]->buyitems().count(), 3);
    EXPECT_TRUE(Open_());  // open until the answer
    Answer(0);
    EXPECT_FALSE(Open_());
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], (std::map<std::int32_t, std::int32_t>{{5, 3}}));
    EXPECT_EQ(rewardWhileOpen, (std::vector<bool>{false}));
    Answer(0);  // an answer for nothing finds no handler
    EXPECT_EQ(rewards.size(), 1u);
}

// The cost is 4 as above, so a balance of 3 is the nearest one that must fail. The box stays open.
TEST_F(UIMessagePopTest, TooFewDiamondsShowTheShortageAndSendNothing) {
    Purchase(5, 3);
    diamonds = 3;
    box->mConfimBtn->Click();
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Not enough 1"}));  // the diamond item, named by the core
    EXPECT_TRUE(Open_());
}

TEST_F(UIMessagePopTest, OneRequestInFlightUntilItsAnswerAndARefusalAllowsARetry) {
    Purchase(5, 2);
    diamonds = 100;
    box->mConfimBtn->Click();
    box->mConfimBtn->Click();
    EXPECT_EQ(Requests(), 1u);
    Answer(55);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Refused"}));
    EXPECT_TRUE(Open_());
    box->mConfimBtn->Click();
    EXPECT_EQ(Requests(), 2u);
    // The second request is still unanswered here; closing the box must not produce a reward.
    box->mCloseBtn->Click();
    EXPECT_FALSE(Open_());
    EXPECT_TRUE(rewards.empty());
}

TEST_F(UIMessagePopTest, PurchasesThatCannotBePricedLeaveConfirmOff) {
    Price(9, std::nanf(""));
    Price(10, 3.0e38f);
    struct Case {
        std::int32_t id;
        std::int64_t count;
    };
    // Item 7 has no row, 0 and -4 are not amounts to buy, item 9 costs NaN, and 3.0e38 x 1000 is
    // beyond the range of a float.
    for (const Case c : {Case{7, 1}, Case{5, 0}, Case{5, -4}, Case{9, 1}, Case{10, 1000}}) {
        SCOPED_TRACE(std::to_string(c.id) + " x " + std::to_string(c.count));
        Purchase(c.id, c.count);
        EXPECT_FALSE(box->mConfimBtn->interactable());
        // With the largest possible balance, a shortage cannot be the reason that nothing is sent.
        diamonds = INT64_MAX;
        // Calls the handler directly, so that it has to refuse by itself and not rely on the
        // disabled button.
        box->OnButtonClick_mConfimBtn();
        EXPECT_EQ(Requests(), 0u);
    }
    // A good purchase on the same box turns confirm on again after the bad ones.
    Purchase(5, 1);
    EXPECT_TRUE(box->mConfimBtn->interactable());
}

TEST_F(UIMessagePopTest, ConfirmModeClosesBeforeTheActionAndCloseNeverRunsIt) {
    std::vector<bool> openWhenRun;
    box->Show_AutoFighting("Auto", "Fight for 20?", "Go", [&] { openWhenRun.push_back(Open_()); });
    EXPECT_EQ(box->mTitle->text(), "Auto");
    EXPECT_EQ(box->mItemTitle->text(), "Fight for 20?");
    EXPECT_EQ(box->mConfimText->text(), "Go");
    Answer(0);  // no handler in this mode
    EXPECT_TRUE(rewards.empty());
    box->mConfimBtn->Click();
    EXPECT_EQ(openWhenRun, (std::vector<bool>{false}));

    // Confirm closed the first box, so the second half needs a new opening and new pointers.
    go = Open("UIMessagePop");
    box = go->GetComponent<UIMessagePop>();
    int ran = 0;
    box->Show_AutoFighting("t", "d", "b", [&] { ++ran; });
    box->mCloseBtn->Click();
    EXPECT_FALSE(Open_());
    // Gives an action put off to a later frame the time to show up.
    Frames(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(UIMessagePopTest, RepeatedShowsKeepOneListenerAndTheOpeningPlays) {
    Purchase(5, 1);
    Purchase(5, 1);
    box->Show_AutoFighting("t", "d", "b", [] {});
    EXPECT_EQ(box->mConfimBtn->onClick.GetListenerCount(), 1);
    EXPECT_EQ(box->mCloseBtn->onClick.GetListenerCount(), 1);
    auto root = Part<engine::CanvasGroup>(go, "Root");
    // No frame has run since the last show, so this is the start value of the opening.
    EXPECT_EQ(root->alpha(), 0.0f);
    Seconds(0.6f);
    EXPECT_EQ(root->alpha(), 1.0f);
}

}  // namespace

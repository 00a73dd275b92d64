/*
 * Drives the reward popup and the stamina item dialog through the UI manager, on templates read
 * from the source tree, and checks what a player would see: rows, glow, counts, countdowns and the
 * requests sent. The fixtures build on each other: the base loads templates and makes items and
 * rewards, the next adds energy items and opens the dialog, the last sets the device clock. Tests
 * inject server notices, then call Step to let frames pass before reading the screen. Stepped
 * frames move tweens and the redraw timer, while the expected countdowns move with the device
 * clock alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/UIAddPhysical.h"
#include "features/items/ui/UIReward.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/player.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::ItemInstance;
using features::RewardInstance;
using features::itemsui::UIAddPhysical;
using features::itemsui::UIReward;
using Code = msg::MsgCode;

// A file that cannot be opened yields an empty string instead of an error, so the caller has to
// check for emptiness, as SetUp does.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(ITEMS_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ItemScreensFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        SetRows({{"UIReward", 1, false}, {"UIAddPhysical", 0, false}});
        for (const char* name : {"UIReward", "UIAddPhysical"}) {
            const std::string json = Shipped(name);
            // A fatal failure in SetUp makes googletest skip the test body, so no test runs
            // against a screen whose layout could not be read.
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        UsePack();
        // The returned object is dropped; the call is made for its effect, ahead of any bag notice
        // a test injects.
        ItemInstance::Instance();
    }
    // The display text is registered under the row's own name, which is how item 303, named
    // item_303, comes to read "Item303" in the dialog. The function value decides whether the
    // stamina dialog lists the item: 41 is listed, 0 is not.
    void AddItem(std::int32_t id, std::int32_t function, std::int32_t color = 1) {
        ExcelToProtobuf::Item row;
        row.set_type(1);
        row.set_color(color);
        row.set_function(function);
        row.set_name("item_" + std::to_string(id));
        row.set_icon("icon_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
        AddText(row.name(), "Item" + std::to_string(id));
    }
    // Gives null when the screen is not open, which the tests rely on to tell that it has closed.
    template <class T>
    std::shared_ptr<T> Find(const std::string& name) {
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Makes an entry with a quality of its own, while Simple makes one that has none. Both come
    // back as the base Message type so that one reward list can mix them.
    static std::shared_ptr<google::protobuf::Message> Piece(std::int32_t cfg, std::int32_t quality) {
        auto m = std::make_shared<msg::structs::ItemInfo>();
        m->set_cfgid(cfg);
        m->set_count(1);
        m->mutable_equipinfo()->set_quality(quality);
        return m;
    }
    static std::shared_ptr<google::protobuf::Message> Simple(std::int32_t cfg) {
        auto m = std::make_shared<msg::structs::ItemSimpleInfo>();
        m->set_itemcfgid(cfg);
        m->set_count(2);
        return m;
    }
};

using RewardPopupTest = ItemScreensFixture;

// Five cells stay in one row; six and seven are split, with the odd cell going to the first row,
// so 7 gives 4 and 3.
TEST_F(RewardPopupTest, RowsSplitAfterFiveAndTheTapClosesOnlyOnceTheHintHasAppeared) {
    AddItem(101, 0);
    struct Case {
        std::size_t n;
        int first, second;
    };
    for (const Case c : {Case{5, 5, 0}, Case{6, 3, 3}, Case{7, 4, 3}}) {
        SCOPED_TRACE(c.n);
        events.clear();
        Listen(core::GetRewardClose);
        RewardInstance::RewardList list;
        for (std::size_t i = 0; i < c.n; ++i) list.push_back(Simple(101));
        RewardInstance::Instance().ShowReward(list);
        Step(2);
        auto pop = Find<UIReward>(UIReward::kName);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->mPoint1->transform()->childCount(), c.first);
        EXPECT_EQ(pop->mPoint2->transform()->childCount(), c.second);
        // The hint fades in from 0.45 + 0.15 n s over 0.5 s; before its end a tap does nothing.
        const float hintDone = 0.45f + 0.15f * static_cast<float>(c.n) + 0.5f;
        // For five cells the hint is done at 0.45 + 0.75 + 0.5 = 1.7 s. Stepping 1.6 s at 60
        // frames a second, on top of the two frames already run, puts the first tap just short of
        // that, and the later Step(12) adds 0.2 s to get past it.
        Step(static_cast<int>((hintDone - 0.1f) * 60.0f));
        pop->mBG1->Click();
        Step();
        EXPECT_NE(Find<UIReward>(UIReward::kName), nullptr);
        EXPECT_TRUE(events.empty());
        Step(12);
        ASSERT_TRUE(pop->CanTouch);
        // The second tap comes before a frame has run, with the close already asked for. It must
        // not raise the event again, so one entry is expected in events.
        pop->mBG1->Click();
        pop->mBG1->Click();
        Step(2);
        EXPECT_EQ(Find<UIReward>(UIReward::kName), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"31050"}));
        // Pairs with the Listen at the top of the loop. A subscription left over from an earlier
        // pass would record the same close twice and break the single-event check.
        core::EventManager::Instance().RemoveAllSubscribe(core::GetRewardClose);
    }
}

TEST_F(RewardPopupTest, OnlyTheFirstHighQualityCellLightsTheBackdropAndPlainItemsNeverGlow) {
    AddItem(101, 0);
    AddItem(201, 0);
    RewardInstance::Instance().ShowReward(RewardInstance::RewardList{Simple(101), Piece(201, 5), Piece(201, 6), Piece(201, 2)});
    Step(2);
    auto pop = Find<UIReward>(UIReward::kName);
    ASSERT_NE(pop, nullptr);
    // Four entries are too few to be split into two rows, so they all sit under mPoint1 and the
    // child index equals the index in the list.
    auto ring = [&](int i) {
        return ui::UIFind::Get<engine::RawImage>(pop->mPoint1->transform()->GetChild(i), "mOrange")->color().a;
    };
    EXPECT_FLOAT_EQ(ring(0), 0.0f);
    EXPECT_FLOAT_EQ(ring(1), 1.0f);
    EXPECT_FLOAT_EQ(ring(2), 1.0f);
    EXPECT_FLOAT_EQ(ring(3), 0.0f);
    // Two frames in, the rings already have their final alpha, but the backdrop is still dark
    // because its fade waits for the first glowing cell to pop.
    EXPECT_FALSE(pop->ui_orange);
    EXPECT_FLOAT_EQ(pop->mBG0->color().a, 0.0f);
    // Cell 1 pops from 0.3 s for 0.25 s, then the backdrop fades in over 0.15 s.
    Step(60);
    // Sixty more frames are about 1 s, which is past the 0.3 + 0.25 + 0.15 = 0.7 s that the pop
    // and the fade take together.
    EXPECT_TRUE(pop->ui_orange);
    EXPECT_FLOAT_EQ(pop->mBG0->color().a, 1.0f);
    EXPECT_EQ(UIReward::EntryQuality(Simple(101).get()), 0);
    // A negative quality reads as 0, the same as an entry that carries no quality.
    EXPECT_EQ(UIReward::EntryQuality(Piece(201, -3).get()), 0);
    // Closing while cells still pop leaves no tween running on freed cells.
    app::UIManager::Instance().CloseUI(UIReward::kName);
    Step(120);
}

// Open has to run before Count, Selected or any other use of dialog, which is null until then. The
// pointer is shared, so the component object outlives the closing of its screen.
class StaminaDialogTest : public ItemScreensFixture {
protected:
    void SetUp() override {
        ItemScreensFixture::SetUp();
        // Two rows have function 41 and belong in the dialog. Item 101, with function 0, stands
        // between them to show that other items are left out.
        AddItem(303, 41);
        AddItem(101, 0);
        AddItem(301, 41, 3);  // table order: 303 before 301
        AddText("tips_recruit_card_not_enough", "Not enough {0}");
    }
    void Open() {
        // The callback makes the OnShow call itself, with no data, and does nothing if the open
        // produced no object; the null check after Step then reports it.
        app::UIManager::Instance().ShowUIAsync(UIAddPhysical::kName, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        dialog = Find<UIAddPhysical>(UIAddPhysical::kName);
        ASSERT_NE(dialog, nullptr);
    }
    // Reports one bag entry by its uid. Sending the same uid again replaces the count: 4 followed
    // by 5 reads as 5 in the dialog, not 9.
    void Bag(std::int64_t uid, std::int32_t cfg, std::int64_t count) {
        msg::item::ItemChangeNtf ntf;
        auto* i = ntf.add_items();
        i->set_uid(uid);
        i->set_cfgid(cfg);
        i->set_count(count);
        server->Inject(Code::Msg_Item_ItemChangeNtf, ntf);
    }
    std::string Count(std::int32_t id) const {
        return ui::UIFind::Get<engine::Text>(dialog->DicItem.at(id)->transform(), "Count")->text();
    }
    bool Selected(std::int32_t id) const {
        return ui::UIFind::Node(dialog->DicItem.at(id)->transform(), "Select")->gameObject()->activeSelf();
    }
    std::shared_ptr<UIAddPhysical> dialog;
};

TEST_F(StaminaDialogTest, ListsEnergyItemsInTableOrderChoosesTheFirstAndFollowsTheBag) {
    Bag(1, 301, 4);
    Open();
    ASSERT_EQ(dialog->DicItem.size(), 2u);
    // 303 leads because its row was added first; sorting by id would put 301 in front.
    EXPECT_EQ(dialog->DicItem.begin()->first, 303);
    EXPECT_EQ(dialog->ItemChoose, 303);  // first in table order, though none is owned
    EXPECT_EQ(Count(303), "0");
    EXPECT_EQ(Count(301), "4");
    EXPECT_TRUE(Selected(303));
    EXPECT_FALSE(Selected(301));
    EXPECT_EQ(dialog->mDesc->text(), "Item303");
    // The dialog is already open and no frame is stepped before the check, so the notice itself
    // has to refresh the cell.
    Bag(1, 301, 5);
    EXPECT_EQ(Count(301), "5");
    // An unowned item takes the not-enough path and the dialog stays; the cancel button does nothing.
    dialog->mDissolveBtn->Click();
    dialog->mCancelBtn->Click();
    Step(2);
    ASSERT_FALSE(tipRoot->shown.empty());
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // the tip starts with this text. What replaces {0} is not checked.
    EXPECT_EQ(tipRoot->shown.back().rfind("tip:Not enough ", 0), 0u);
    EXPECT_TRUE(server->sent().empty());
    ASSERT_NE(Find<UIAddPhysical>(UIAddPhysical::kName), nullptr);
    // Choosing and using an owned one sends one use request and closes at once.
    dialog->DicItem.at(301)->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Selected(301));
    EXPECT_EQ(dialog->mDesc->text(), "Item301");
    dialog->mDissolveBtn->Click();
    Step(2);
    // Five of the item are owned, yet the request must ask for one: the size of the stack does not
    // carry over into the count.
    const auto uses = server->SentOf<msg::item::UseItemReq>(Code::Msg_Item_UseItemReq);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0]->useitem().itemcfgid(), 301);
    EXPECT_EQ(uses[0]->useitem().count(), 1);
    EXPECT_EQ(Find<UIAddPhysical>(UIAddPhysical::kName), nullptr);
}

TEST_F(StaminaDialogTest, ShownAgainStartsFromFreshCells) {
    Open();
    // Open has already shown the dialog once, so this is a second show of the same object. Cells
    // left from the first would make 1 + 2 + 2 = 5 children under the root instead of 3.
    dialog->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(dialog->DicItem.size(), 2u);
    Step();
    // The template and the two cells.
    EXPECT_EQ(dialog->mItemRoot->transform()->childCount(), 3);
}

TEST_F(StaminaDialogTest, TimeRowsCountInEpochMillisecondsAndHideAtTheCap) {
    struct Case {
        const char* comment;
        std::int64_t now, last, interval, missing;
        std::int64_t next, full;
    };
    // Arguments are in milliseconds, results in whole seconds. Take now = 70'000, last = 0 and a
    // pace of 60'000. With three missing, the next boundary is 120 - 70 = 50 s away and full is
    // 180 - 70 = 110 s away. With one missing, the bar was full at 60 s, so both results are 0 and
    // no further boundary is counted.
    const Case cases[] = {
        {"one missing, before the point: both the same", 10'000, 0, 60'000, 1, 50, 50},
        {"three missing", 10'000, 0, 60'000, 3, 50, 170},
        {"point overdue: the next boundary, full already passed", 70'000, 0, 60'000, 1, 0, 0},
        {"point overdue, three missing: the second boundary", 70'000, 0, 60'000, 3, 50, 110},
        {"exactly on a boundary", 120'000, 0, 60'000, 3, 0, 60},
        {"last recovery ahead of the clock", 0, 25'000, 60'000, 3, 85, 205},
        {"no pace: due at the last recovery", 0, 25'000, 0, 3, 25, 25},
        {"sums saturate", 0, INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX / 1000, INT64_MAX / 1000},
        {"far past", INT64_MAX, INT64_MIN, 60'000, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        // The last two cases use the ends of the 64-bit range: a sum that would overflow stops at
        // INT64_MAX, and a time long past gives 0 instead of a negative number.
        const auto t = UIAddPhysical::EnergyTimes(c.now, c.last, c.interval, c.missing);
        EXPECT_EQ(t.next, c.next);
        EXPECT_EQ(t.full, c.full);
    }
    // The last recovery time is not set, so it reads as the protobuf default of 0. That is enough
    // here, since these checks look at whether the rows are visible and not at their text.
    auto recover = [this](std::int64_t now, std::int64_t max) {
        msg::player::RecoverInfoNtf ntf;
        auto* r = ntf.add_recovers();
        r->set_nowvalue(now);
        r->set_maxvalue(max);
        r->set_interval(60'000);
        server->Inject(Code::Msg_Player_RecoverInfoNtf, ntf);
    };
    recover(10, 10);
    Open();
    EXPECT_FALSE(dialog->mRestoreNextTime->activeSelf());
    EXPECT_FALSE(dialog->mRestoreAll->activeSelf());
    recover(8, 10);
    // Sixty frames for the timer and up to ten until it is looked at make 70, so 75 leaves a small
    // margin.
    Step(75);  // the 1 s timer, looked at every tenth frame
    EXPECT_TRUE(dialog->mRestoreNextTime->activeSelf());
    EXPECT_TRUE(dialog->mRestoreAll->activeSelf());
}

class StaminaRowsTest : public StaminaDialogTest {
protected:
    static constexpr std::int64_t kInterval = 60'000;
    void SetUp() override {
        StaminaDialogTest::SetUp();
        // The clock is set in ticks, so the epoch milliseconds are scaled first. With the device's
        // time at kStart, a test can write a last recovery as an offset from it.
        engine::DeviceClock::SetUtcNow(platform::DateTime::UnixEpoch().AddTicks(kStart * platform::TimeSpan::TicksPerMillisecond));
    }
    // The number of points missing is max - now, and last is in epoch milliseconds like kStart.
    void Notice(std::int32_t now, std::int32_t max, std::int64_t last) {
        msg::player::RecoverInfoNtf ntf;
        auto* r = ntf.add_recovers();
        r->set_nowvalue(now);
        r->set_maxvalue(max);
        r->set_lastrecovertime(last);
        r->set_interval(kInterval);
        server->Inject(Code::Msg_Player_RecoverInfoNtf, ntf);
    }
    // The clock moves before the frames run, so the redraw sees the new time. Seventy frames last
    // more than a second, but the expected values count just the ms passed in here.
    void Advance(std::int64_t ms) {
        engine::DeviceClock::Advance(platform::TimeSpan(ms * platform::TimeSpan::TicksPerMillisecond));
        Step(70);  // the 1 s timer redraws
    }
    std::string Next() const { return dialog->mRestoreNextTime2->text(); }
    std::string Full() const { return dialog->mRestoreAll2->text(); }
    static constexpr std::int64_t kStart = 1'700'000'000'000;
};

// Read as a player reads them: the rows at half, one and a half, two and a half and a hundred
// intervals after the last recovery, with one and three points missing.
TEST_F(StaminaRowsTest, RowsReadTheNextBoundaryAndAPassedFullTimeReadsAsFull) {
    struct Case {
        double intervals;
        std::int32_t missing;
        const char* next;
        const char* full;
    };
    // With three missing, 1.5 intervals means 90 s have gone by: the next boundary at 120 s is 30
    // s off and full at 180 s is 90 s off, shown as 00:01:30. After 100 intervals all three points
    // are long due, so both rows read zero.
    const Case cases[] = {
        {0.5, 1, "00:00:30", "00:00:30"}, {1.5, 1, "00:00:00", "00:00:00"}, {2.5, 1, "00:00:00", "00:00:00"},
        {100, 1, "00:00:00", "00:00:00"}, {0.5, 3, "00:00:30", "00:02:30"}, {1.5, 3, "00:00:30", "00:01:30"},
        {2.5, 3, "00:00:30", "00:00:30"}, {100, 3, "00:00:00", "00:00:00"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.intervals) + " intervals, " + std::to_string(c.missing) + " missing");
        const std::int64_t elapsed = static_cast<std::int64_t>(c.intervals * static_cast<double>(kInterval));
        // The dialog is opened once, before the loop, so each case has to reach the rows without
        // another OnShow.
        Notice(100 - c.missing, 100, kStart - elapsed);
        Step(70);
        ASSERT_TRUE(dialog->mRestoreNextTime->activeSelf());
        ASSERT_TRUE(dialog->mRestoreAll->activeSelf());
        EXPECT_EQ(Next(), c.next);
        EXPECT_EQ(Full(), c.full);
    }
}

// The case: a notice whose last recovery lies 25 s ahead of the device's clock, the dialog
// left open and read every 10 s for six minutes. Points fall due 85, 145 and 205 s after the notice,
// and the last of them fills the bar.
TEST_F(StaminaRowsTest, RowsKeepCountingWhileTheDialogStaysOpen) {
    Notice(97, 100, kStart + 25'000);
    // Showing the dialog must fill both rows by itself: the reading at t = 0 comes two frames
    // later, well before the 1 s timer is due.
    Open();
    std::string lastNext;
    for (int t = 0; t <= 360; t += 10) {
        SCOPED_TRACE("t = " + std::to_string(t) + " s");
        // At t = 90 the first point has fallen due, so the row counts towards 145 and reads 55 s,
        // while full reads 205 - 90 = 115 s. From 205 on both are expected to stay at zero.
        const int due = t < 85 ? 85 : t < 145 ? 145 : 205;
        const int next = t < 205 ? due - t : 0;
        const int full = t < 205 ? 205 - t : 0;
        EXPECT_EQ(Next(), app::TimeInstance::SecondToCountDown(next));
        EXPECT_EQ(Full(), app::TimeInstance::SecondToCountDown(full));
        for (const std::string& shown : {Next(), Full()}) {
            EXPECT_FALSE(shown.empty());
            EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
        }
        // The check is for a change and not for a smaller value, because the row jumps up when a
        // point falls due: 5 s at t = 80, then 55 s at t = 90. Past 205 it rests at zero, so equal
        // readings are right there.
        if (t > 0 && t < 205) {
            EXPECT_NE(Next(), lastNext) << "the row stood still";
        }
        lastNext = Next();
        Advance(10'000);
    }
}

}  // namespace

/*
 * Drives the task order screen and the two plot choice panels, feeding them table rows and
 * injected server answers, then reads back widget texts, sent requests, tips and paid rewards.
 * SetUp fills the tables before a screen is opened, because orders carry only a row id and the
 * screen takes their names, needs and rewards from there. OpenOrders must run before Cells or
 * Slot, which read the screen and grid it stores. Orders and held items live in singletons, so
 * tests plant and inspect them directly. Time passes by stepping frames and by advancing the
 * device clock, two separate movements.
 */
#include <gtest/gtest.h>

#include "core/GameEventID.h"
#include "features/cityservices/ui/ChooseMassif.h"
#include "features/cityservices/ui/ChooseMassif_NoSlider.h"
#include "features/cityservices/ui/TaskGridScrollView.h"
#include "features/cityservices/ui/TaskNode.h"
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Plant.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/task/Task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "tests/features/cityservices_ui/CityScreenFixture.h"

namespace {

using features::TaskInstance;
using features::cityservices::TaskNode;
using features::cityservices::UIPlantTaskOrder_New;
using Code = msg::MsgCode;
using platform::DateTime;
using platform::TimeSpan;

// Kept as escaped UTF-8 bytes, so the comparison with the tip does not depend on how the compiler
// reads this source file.
constexpr const char* kToast = "\xE4\xBB\xBB\xE5\x8A\xA1\xE5\x88\x97\xE8\xA1\xA8\xE5\x88\xB7\xE6\x96\xB0\xEF\xBC\x81";

// The fixture owns strong references to the screen and its grid between helper calls. A test that
// checks whether the screen is destroyed has to reset them first.
class TaskOrdersTest : public citytest::CityScreenFixture {
protected:
    void SetUp() override {
        CityScreenFixture::SetUp();
        AddText("item_wood", "Wood");
        AddText("item_stone", "Stone");
        // The placeholders are numbered, not positional: {0} takes the item name and {1} the
        // count, so 3 of item 11 reads "Bring 3 Wood". The not-enough tip below uses them the
        // other way round, count first.
        AddText("need_desc", "Bring {1} {0}");
        AddText("tips_task_item_not_enough", "Need {0} more {1}");
        AddText("tips_task_is_finish", "Delivered");
        AddText("ui_txt_task_info_04", "Renewal in {0}");
        AddText("ui_txt_common_time_second", "s");
        AddText("tip_refused", "Refused");
        // Ties answer code 7 to a text, so a list answer refused with 7 can be recognised by the
        // tip "Refused".
        AddTip(7, "tip_refused");
        for (auto [id, name] : {std::pair{11, "item_wood"}, {12, "item_stone"}}) {
            ExcelToProtobuf::Item item;
            item.set_name(name);
            AddRow("Table_Item", tables_test::Entry(id, item));
        }
        ExcelToProtobuf::Task_type type;
        type.set_icon("task_type_icon");
        AddRow("Table_Task_type", tables_test::Entry(2, type));
        // Row 1: 3 wood (described) and 2 stone (no description); pays 50 of 11 twice and 5 of 12.
        ExcelToProtobuf::Task one;
        one.set_id(1);
        one.set_quality(4);
        one.set_type(2);
        one.set_name("task_one");
        one.set_prosperity(8);
        one.set_relation(3);
        for (auto [item, count] : {std::pair{11, 3}, {12, 2}}) {
            auto* need = one.add_require();
            need->set_id(item);
            need->set_count(count);
        }
        // One description for two requirements: the first slot uses it, and the second has to fall
        // back to item name and count.
        one.add_require_desc("need_desc");
        for (auto [item, count] : {std::pair{11, 50}, {12, 5}, {11, 50}}) {
            auto* reward = one.add_reward();
            reward->set_id(item);
            reward->set_count(count);
        }
        AddRow("Table_Task", tables_test::Entry(1, one));
        ExcelToProtobuf::Task two;
        two.set_id(2);
        two.set_quality(1);
        two.set_name("task_two");
        auto* reward = two.add_reward();
        reward->set_id(12);
        reward->set_count(1);
        AddRow("Table_Task", tables_test::Entry(2, two));
        AddText("task_one", "Timber run");
        AddText("task_two", "Errand");
        Ship({UIPlantTaskOrder_New::kName});
    }

    // The grid is taken from the opened screen itself, so Cells reads the same list that the
    // injected answers fill.
    void OpenOrders() {
        screen = Open<UIPlantTaskOrder_New>(UIPlantTaskOrder_New::kName);
        ASSERT_NE(screen, nullptr);
        grid = screen->mTaskGridScrollView;
        ASSERT_NE(grid, nullptr);
    }
    // Orders 100 + i of the rows given; the ids in `delivered` come finished.
    void List(std::initializer_list<std::int32_t> rows, std::initializer_list<std::int64_t> delivered = {}, std::int32_t code = 0) {
        msg::city::TaskListAck ack;
        ack.set_code(code);
        std::int64_t id = 100;
        for (std::int32_t row : rows) {
            auto* task = ack.add_tasks();
            // The id is raised before use, so the first order is 101 and List({1, 2}) gives 101
            // and 102. Counting restarts with each call, so a later list reuses the same ids.
            task->set_taskid(++id);
            task->set_taskcfgid(row);
            task->set_finish(std::find(delivered.begin(), delivered.end(), id) != delivered.end());
        }
        server->Inject(Code::Msg_City_TaskListAck, ack);
    }
    // The uid is derived from the item id, so holding the same item twice replaces the stack
    // instead of adding a second one.
    void Hold(std::int32_t item, std::int64_t count) {
        auto info = std::make_shared<msg::structs::ItemInfo>();
        info->set_uid(item * 1000);
        info->set_cfgid(item);
        info->set_count(count);
        features::ItemInstance::Instance().PlayerItems[info->uid()] = info;
    }
    // Empty places and nodes without a TaskNode are skipped. The result is a snapshot in list
    // order, so fetch it again after a rebuild or a scroll.
    std::vector<std::shared_ptr<TaskNode>> Cells() const {
        std::vector<std::shared_ptr<TaskNode>> out;
        for (const auto& n : grid->nodeList) {
            if (auto c = n ? n->gameObject()->GetComponent<TaskNode>() : nullptr) out.push_back(c);
        }
        return out;
    }
    std::shared_ptr<engine::GameObject> Slot(int i) const { return screen->List_TaskNeed[static_cast<std::size_t>(i)]; }
    // Counts by the refresh flag and by city, which keeps the requests the screen makes by itself
    // apart from those of the refresh button.
    std::size_t ListRequests(bool refresh) const {
        std::size_t n = 0;
        for (const auto& r : server->SentOf<msg::city::TaskListReq>(Code::Msg_City_TaskListReq)) {
            if (r->refresh() == refresh && r->citycfgid() == kCity) ++n;
        }
        return n;
    }
    // Left at 0, the id names no order, so the screen has to know by itself which delivery the
    // answer belongs to.
    void Finish(std::int32_t code, std::int64_t taskId = 0) {
        msg::city::TaskFinishAck ack;
        ack.set_code(code);
        ack.set_taskid(taskId);
        server->Inject(Code::Msg_City_TaskFinishAck, ack);
    }

    std::shared_ptr<UIPlantTaskOrder_New> screen;
    std::shared_ptr<features::cityservices::TaskGridScrollView> grid;
};

TEST_F(TaskOrdersTest, FiveOrdersAreAllReachableAndTheFirstIsShown) {
    // Plants a leftover order, so the check after opening proves that the store is emptied before
    // any answer has arrived.
    TaskInstance::Instance().DicTask[9].set_taskid(9);
    OpenOrders();
    EXPECT_TRUE(TaskInstance::Instance().DicTask.empty());
    EXPECT_EQ(ListRequests(false), 1u);
    List({1, 2, 2, 2, 2});
    EXPECT_TRUE(tipRoot->Tips().empty());  // the first list after opening is no renewal
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 4u);  // three rows in view and one more
    // The content is as high as all five orders, 200 for each, although only four cells exist.
    // Scrolling has to move a cell to reach the fifth.
    EXPECT_FLOAT_EQ(grid->content()->sizeDelta().y, 1000.0f);
    EXPECT_EQ(screen->ShowTaskID, 101);
    EXPECT_EQ(screen->mTitleRgiht->text(), "Timber run");
    EXPECT_EQ(cells[0]->mIcon->sprite(), "task_type_icon");
    EXPECT_EQ(cells[0]->mProsperityText->text(), "8");
    // The row's quality is 4, so stars 1 to 4 are on and 5 and 6 are off.
    for (int star = 1; star <= 6; ++star) {
        EXPECT_EQ(Shown(ui::UIFind::Object(ui::UIFind::Node(cells[0]->transform(), "mButton/StarRoot/mStar" + std::to_string(star)))),
                  star <= 4);
    }
    // Entrances after 0.15 s, 0.30 s, 0.45 s and 0.60 s.
    engine::FrameLoop::Instance().StepSeconds(0.9f);
    // The last entrance starts at 0.60 s, which leaves it 0.3 s of the 0.9 s step to reach full
    // alpha.
    EXPECT_FLOAT_EQ(cells[3]->fade->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(cells[0]->mSelectImg->color().a, 1.0f);
    EXPECT_FLOAT_EQ(cells[1]->mSelectImg->color().a, 0.0f);
    // Scrolled to the end, the moved cell shows the fifth order at once.
    grid->content()->transform()->SetLocalPosition(engine::Vector3(0.0f, 400.0f, 0.0f));
    // The handler is called directly once the content has moved. With three rows of 200 in view,
    // 400 is the end of the 1000 high content, so the fifth order comes into view.
    grid->OnScrollVertical(engine::Vector2());
    std::shared_ptr<TaskNode> fifth;
    // Searched by order id, because the position of the moved cell in the list is not part of what
    // is tested.
    for (const auto& c : Cells()) {
        if (c->TaskID == 105) fifth = c;
    }
    ASSERT_NE(fifth, nullptr);
    EXPECT_FLOAT_EQ(fifth->fade->alpha(), 1.0f);
    fifth->mButton->Click();
    Step(1);
    EXPECT_EQ(screen->ShowTaskID, 105);
    EXPECT_EQ(screen->mTitleRgiht->text(), "Errand");
}

TEST_F(TaskOrdersTest, RequirementSlotsShowHeldAgainstNeededAndDeliveryTellsWhatIsMissing) {
    // Item 11 is held exactly as often as row 1 needs it (3 of 3), item 12 is one short (1 of 2),
    // so one order shows both states.
    Hold(11, 3);
    Hold(12, 1);
    OpenOrders();
    List({1});
    EXPECT_TRUE(Shown(Slot(0)));
    EXPECT_TRUE(Shown(Slot(1)));
    EXPECT_FALSE(Shown(Slot(2)));
    // Exactly the count held: met.
    EXPECT_EQ(TextAt(Slot(0), "mText1")->text(), "Bring 3 Wood");
    EXPECT_EQ(TextAt(Slot(0), "mText1")->color(), engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    // The held/needed counter belongs to unmet needs; a met slot leaves it empty and shows the
    // check mark through its scale instead.
    EXPECT_EQ(TextAt(Slot(0), "mText2")->text(), "");
    EXPECT_FLOAT_EQ(ui::UIFind::Node(Slot(0)->transform(), "mCheck")->localScale().x, 1.0f);
    // Without a description the bare name and count; one short.
    EXPECT_EQ(TextAt(Slot(1), "mText1")->text(), "Stone 2");
    EXPECT_EQ(TextAt(Slot(1), "mText1")->color(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(TextAt(Slot(1), "mText2")->text(), "1/2");
    EXPECT_FLOAT_EQ(ui::UIFind::Node(Slot(1)->transform(), "mCheck")->localScale().x, 0.0f);
    // The screen lists the three reward entries of the row as they stand. Merging the repeated
    // item 11 happens in the payout.
    ASSERT_EQ(screen->List_Reward.size(), 3u);
    // The tip names the shortfall, 2 needed less 1 held, and a delivery that cannot be met must
    // send nothing to the server.
    screen->mDeliveryBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Need 1 more Stone"}));
    EXPECT_TRUE(server->SentOf<msg::city::TaskFinishReq>(Code::Msg_City_TaskFinishReq).empty());
}

TEST_F(TaskOrdersTest, AnAnswerPaysAndMarksTheOrderItsRequestNamedNotTheOneOnShow) {
    // Stock that exactly covers row 1, so the delivery click gets past the requirement check and
    // sends its request.
    Hold(11, 3);
    Hold(12, 2);
    OpenOrders();
    List({1, 2});
    screen->mDeliveryBtn->Click();
    const auto sent = server->SentOf<msg::city::TaskFinishReq>(Code::Msg_City_TaskFinishReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->taskid(), 101);
    Cells()[1]->mButton->Click();  // the player looks at the other order meanwhile
    ASSERT_EQ(screen->ShowTaskID, 102);
    // The answer carries id 0 while 102 is on show, so marking 101 proves that the order was
    // remembered from the request.
    Finish(0);
    Step(2);
    // A reference into the singleton's map, so the later checks on 102 see the current state
    // without fetching it again.
    auto& orders = TaskInstance::Instance().DicTask;
    EXPECT_TRUE(orders.at(101).finish());
    EXPECT_FALSE(orders.at(102).finish());
    ASSERT_EQ(rewards.size(), 1u);
    // Item 11 listed twice pays 100; 12 pays 5.
    std::vector<std::pair<std::int32_t, std::int64_t>> paid;
    for (const auto& m : rewards[0]) {
        auto item = std::dynamic_pointer_cast<msg::structs::ItemInfo>(m);
        ASSERT_NE(item, nullptr);
        paid.emplace_back(item->cfgid(), item->count());
    }
    EXPECT_EQ(paid, (std::vector<std::pair<std::int32_t, std::int64_t>>{{11, 100}, {12, 5}}));
    auto cells = Cells();
    EXPECT_TRUE(Shown(cells[0]->mType2));
    EXPECT_EQ(cells[0]->mCompletedText->text(), "Delivered");
    EXPECT_EQ(screen->ShowTaskID, 101);  // the rebuilt list shows its first order
    // Order 101 is on show again and already finished, so the click answers with a tip.
    screen->mDeliveryBtn->Click();
    EXPECT_EQ(tipRoot->Tips().back(), "Delivered");
    // A refused answer and an answer nobody asked for change nothing.
    Cells()[1]->mButton->Click();
    // Row 2 has no requirements, so stock cannot hold this delivery back. Code 7 then refuses it,
    // and since the last tip stays "Delivered", the refusal is not announced as a refused list
    // would be.
    screen->mDeliveryBtn->Click();
    Finish(7);
    Finish(0, 555);
    EXPECT_FALSE(orders.at(102).finish());
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(tipRoot->Tips().back(), "Delivered");
}

TEST_F(TaskOrdersTest, MidnightEndsTheCountdownWithOneListRequestAndOnlyARenewalToasts) {
    engine::DeviceClock::SetLocalOffset(TimeSpan::FromHours(2));
    // With the two hour offset this is 30 seconds before local midnight, the moment the countdown
    // runs to. Both clock settings must be in place before the screen opens.
    engine::DeviceClock::SetUtcNow(DateTime(2026, 5, 4, 21, 59, 30, platform::DateTimeKind::Utc));  // 23:59:30 local
    OpenOrders();
    List({2});
    EXPECT_EQ(screen->mTime->text(), "Renewal in 30s");
    // Moves the clock one second past midnight; the frames stepped next give the countdown the
    // chance to notice it.
    engine::DeviceClock::Advance(TimeSpan::FromSeconds(31));
    engine::FrameLoop::Instance().StepSeconds(1.2f);
    // One request from opening and one from midnight. The count must stay at 2 over the next five
    // seconds although no answer comes, or the screen would ask again on every tick.
    EXPECT_EQ(ListRequests(false), 2u);
    engine::DeviceClock::Advance(TimeSpan::FromSeconds(5));
    engine::FrameLoop::Instance().StepSeconds(5.0f);
    EXPECT_EQ(ListRequests(false), 2u);
    EXPECT_EQ(screen->mTime->text(), "Renewal in 30s");
    // The second accepted list is the renewal. The whole tip list is compared, which also proves
    // that the first list stayed silent.
    List({1, 2});
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{kToast}));
    screen->mButton1->Click();
    EXPECT_EQ(ListRequests(true), 1u);
    List({}, {}, 7);  // refused: the list stays
    EXPECT_EQ(TaskInstance::Instance().DicTask.size(), 2u);
    EXPECT_EQ(tipRoot->Tips().back(), "Refused");
    // Code 0 with no orders is a valid answer, unlike the refusal before it: it replaces the list
    // and leaves no cells.
    List({});  // empty: no cells, nothing chosen anew
    EXPECT_TRUE(Cells().empty());
    // The device clock is global, so it is handed back for the tests that run afterwards.
    engine::DeviceClock::UseSystemClock();
}

TEST_F(TaskOrdersTest, ClosingFromTheReturnButtonWithEntrancesAndADeliveryPending) {
    Hold(11, 3);
    Hold(12, 2);
    OpenOrders();
    // Three entrances are now scheduled and no time is stepped before closing, so they are still
    // waiting when the screen goes away.
    List({1, 2, 1});
    // The city's figures follow its data while the screen is shown.
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::CityDataChange), 1u);
    core::EventManager::Instance().Publish(core::CityDataChange);
    screen->mDeliveryBtn->Click();
    std::weak_ptr<UIPlantTaskOrder_New> weak = screen;
    screen->mReturnBtn->Click();
    // The fixture's own references must go before the weak pointer is checked, or they would keep
    // the screen alive themselves.
    screen.reset();
    grid.reset();
    // Two seconds reach well past the last scheduled entrance at 0.45 s, so a callback that
    // outlived the screen would run here.
    engine::FrameLoop::Instance().StepSeconds(2.0f);
    EXPECT_TRUE(weak.expired());
    auto& bus = core::EventManager::Instance();
    EXPECT_EQ(bus.SubscriberCount(core::TaskChoose), 0u);
    EXPECT_EQ(bus.SubscriberCount(core::CityDataChange), 0u);
    EXPECT_EQ(bus.SubscriberCount(Code::Msg_City_TaskFinishAck), 0u);
    // The answer to the pending delivery and both events arrive after closing. With no subscriber
    // left, nothing may be paid.
    Finish(0);
    bus.Publish<std::int64_t>(core::TaskChoose, 101);
    bus.Publish(core::CityDataChange);
    Step(1);
    EXPECT_TRUE(rewards.empty());
}

class PlotChoiceTest : public citytest::CityScreenFixture {};

TEST_F(PlotChoiceTest, TheNoSliderPanelShowsAPlantByIdWhetherGivenAsANumberOrAText) {
    AddText("plant_wheat", "Wheat");
    AddText("plant_rice", "Rice");
    AddText("ui_txt_common_time_minute", "m");
    AddText("ui_txt_common_time_hour", "h");
    // 90 seconds must read "1m", with the remaining 30 dropped, and 3600 seconds "1h" without a
    // minute part.
    for (auto [id, name, seconds] : {std::tuple{7, "plant_wheat", 90}, {8, "plant_rice", 3600}}) {
        ExcelToProtobuf::Plant plant;
        plant.set_id(id);
        plant.set_name(name);
        plant.set_harvest_time(seconds);
        AddRow("Table_Plant", tables_test::Entry(id, plant));
    }
    Ship({features::cityservices::ChooseMassif_NoSlider::kName, features::cityservices::ChooseMassif::kName});
    auto panel = Open<features::cityservices::ChooseMassif_NoSlider>(features::cityservices::ChooseMassif_NoSlider::kName);
    ASSERT_NE(panel, nullptr);
    panel->OnShow(core::BoxedValue::From<std::int32_t>(7));
    EXPECT_EQ(panel->mTitleText->text(), "Wheat");
    EXPECT_EQ(panel->mTimeText->text(), "1m");
    panel->OnShow(core::BoxedValue::From(std::string("8")));
    EXPECT_EQ(panel->mTitleText->text(), "Rice");
    EXPECT_EQ(panel->mTimeText->text(), "1h");
    // Text that is no number and an id without a table row both leave the panel as it was, still
    // showing plant 8.
    panel->OnShow(core::BoxedValue::From(std::string("seven")));
    panel->OnShow(core::BoxedValue::From<std::int32_t>(99));
    EXPECT_EQ(panel->mTitleText->text(), "Rice");
    // Opened without a plant, the slider panel must have its title widget bound but empty.
    auto slider = Open<features::cityservices::ChooseMassif>(features::cityservices::ChooseMassif::kName);
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->mTitleText, nullptr);
    EXPECT_EQ(slider->mTitleText->text(), "");
}

}  // namespace

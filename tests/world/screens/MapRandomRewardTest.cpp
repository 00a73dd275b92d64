// The pick-up display record: kinds, the fields each kind sets and those it keeps from the call
// before.
#include <memory>
#include <string>

#include "app/tables/TableManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/Soldier_series.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"
#include "world/objects/PickUpItem.h"
#include "world/screens/MapRandomRewardInstance.h"

namespace {

using features::CommonRewardType;
using world::MapRandomRewardInstance;

// Checks how a map pick-up is shown, from the display record up through the list entry, the card,
// the scrolling list and the pop-up over the object. Each fixture builds on the one before, so the
// tables filled here serve every test. The store hands out one shared record that each call
// rewrites in part; old values can remain in it, and an entry must keep its own values. Screens
// are built from their shipped JSON, bound, and only then started or shown, while pick-ups are
// found by id in the game's registry.
class MapRandomRewardTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ExcelToProtobuf::Item potion;
        potion.set_color(2);
        // Names and descriptions in the rows are text keys, not the text shown; the AddText calls
        // below give the words the tests expect.
        potion.set_name("item_potion");
        potion.set_desc("item_potion_desc");
        potion.set_icon("ico_potion");
        AddRow("Table_Item", tables_test::Entry(101, potion));
        ExcelToProtobuf::Item sword;
        sword.set_color(1);  // the piece's own quality wins
        sword.set_name("item_sword");
        sword.set_desc("item_sword_desc");
        sword.set_icon("ico_sword");
        AddRow("Table_Item", tables_test::Entry(102, sword));
        ExcelToProtobuf::Soldier archer;
        archer.set_color(4);
        // The soldier row has no description of its own here. The record takes it from series row
        // 7, which leads to the text Shoots.
        archer.set_series(7);
        archer.set_name("soldier_archer");
        archer.set_level(3);
        archer.set_icon("ico_archer");
        AddRow("Table_Soldier", tables_test::Entry(201, archer));
        ExcelToProtobuf::Soldier_series bows;
        bows.set_desc("series_bows_desc");
        AddRow("Table_Soldier_series", tables_test::Entry(7, bows));
        AddText("item_potion", "Potion");
        AddText("item_potion_desc", "Heals");
        AddText("item_sword", "Sword");
        AddText("soldier_archer", "Archer");
        AddText("series_bows_desc", "Shoots");
        // The level label's key has two digits: level 3 looks up the one ending in 03, and the
        // record's name becomes ArcherIII.
        AddText("soldier_level_03", "III");
    }

    // The soldier id of 0 makes this an item pick-up. Each call builds its own ItemInfo, so a test
    // can add equipment data to one without changing another.
    static std::shared_ptr<world::PickUpItem> Item(std::int32_t cfg, std::int64_t count, std::int64_t energy) {
        auto info = std::make_shared<msg::structs::ItemInfo>();
        info->set_cfgid(cfg);
        info->set_count(count);
        return std::make_shared<world::PickUpItem>(info, 0, energy);
    }
    // Expected names go through the same colouring helper as the code under test, so a check is
    // about the right name and quality, not the form of the colour markup.
    static std::string Coloured(const std::string& name, std::int32_t quality) {
        return app::ColorInstance::Instance().NameAddColor(name, quality, true);
    }
};

// Runs four kinds through the one record in a row: equipment, soldier, plain item, then neither.
// The order matters, because each step also checks what was left by the step before.
TEST_F(MapRandomRewardTest, EachKindFillsItsFieldsAndKeepsTheRest) {
    auto& store = MapRandomRewardInstance::Instance();
    auto sword = Item(102, 1, 30);
    // Having equipment data is what turns an item into the Equip kind; level, quality and power
    // then come from the piece and not from the item's row.
    auto& e = *sword->itemInfo->mutable_equipinfo();
    e.set_position(23);
    e.set_quality(5);
    e.set_level(12);
    e.set_power(4321);
    // This is a reference to the store's record, not a copy. After the potion is filled further
    // down, the checks read d again and see the potion's values.
    const auto& d = store.GetShowData(*sword);
    EXPECT_EQ(d.Type, CommonRewardType::Equip);
    EXPECT_EQ(d.Des, app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_map_reward_txt_power"), {"4321"}));
    EXPECT_EQ(d.Quality, 5);
    EXPECT_EQ(d.Level, 12);
    EXPECT_EQ(d.Name, Coloured("Sword", 5));
    EXPECT_EQ(d.Icon, "ico_sword");
    EXPECT_FLOAT_EQ(d.Power, 4321.0f);
    EXPECT_EQ(d.Cost, 30);

    // One record: the soldier keeps the equipment's power and slot.
    auto archer = std::make_shared<world::PickUpItem>(nullptr, 201, 15);
    const auto& s = store.GetShowData(*archer);
    EXPECT_EQ(&s, &d);
    EXPECT_EQ(s.Type, CommonRewardType::Soldier);
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Level, 3);
    EXPECT_EQ(s.Quality, 4);
    EXPECT_EQ(s.Name, Coloured("ArcherIII", 4));
    EXPECT_EQ(s.Des, "Shoots");
    EXPECT_FLOAT_EQ(s.Power, 4321.0f);
    EXPECT_EQ(s.Position, 23);
    EXPECT_EQ(s.Cost, 15);

    auto potion = Item(101, 9, 5);
    store.GetShowData(*potion);
    EXPECT_EQ(d.Type, CommonRewardType::Item);
    // Plain items set the level to 0, so the soldier's 3 does not linger.
    EXPECT_EQ(d.Level, 0);
    EXPECT_EQ(d.Count, 9);
    EXPECT_EQ(d.Quality, 2);
    EXPECT_EQ(d.Des, "Heals");
    EXPECT_EQ(d.Name, Coloured("Potion", 2));

    // Neither soldier nor item (made after construction, which refuses one): only kind and cost.
    potion->itemInfo.reset();
    potion->NeedEnergy = 77;
    EXPECT_EQ(MapRandomRewardInstance::GetMapRandomRewardType(*potion), CommonRewardType::UnKnown);
    store.GetShowData(*potion);
    EXPECT_EQ(d.Type, CommonRewardType::UnKnown);
    EXPECT_EQ(d.Cost, 77);
    EXPECT_EQ(d.Count, 9);
    EXPECT_EQ(d.Name, Coloured("Potion", 2));
}

// 2^40 is 1099511627776, far above the largest signed 32-bit number, 2147483647, so the text shows
// that limit. Keeping just the low 32 bits would give 0 instead.
TEST_F(MapRandomRewardTest, EquipmentPowerBeyondThirtyTwoBitsSaturatesInTheText) {
    auto sword = Item(102, 1, 0);
    sword->itemInfo->mutable_equipinfo()->set_power(std::int64_t{1} << 40);
    EXPECT_EQ(MapRandomRewardInstance::Instance().GetShowData(*sword).Des, app::CompositeFormat::Format(app::TableManager::Instance().GetLocalString("ui_map_reward_txt_power"), {"2147483647"}));
}

}  // namespace

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/ui/UIBindingBase.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/HUDRewardTips.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/BuiltPack.h"
#include "world/screens/MapRandomRewardListNode.h"

namespace {

class MapRandomRewardNodeTest : public MapRandomRewardTest {
protected:
    void SetUp() override {
        MapRandomRewardTest::SetUp();
        // Keeps the code of each message and drops its content, so a test can count how often
        // something was sent.
        app::MessageSender::SetHook([this](std::int32_t code, const auto&, auto) { sent.push_back(code); });
        core::EventManager::Instance().Subscribe(
            core::HUDRewardTips, core::MyEventAction<std::shared_ptr<features::HUDRewardTips>>::FromClosure(
                                     [this](std::shared_ptr<features::HUDRewardTips> t) { tips.push_back(t); }, this));
    }
    void TearDown() override {
        // The hook captures this fixture, so it is taken off before the fixture goes; a later
        // message would otherwise call into a dead object.
        app::MessageSender::SetHook(nullptr);
        MapRandomRewardTest::TearDown();
    }
    // Screens are given an id and not the object, so the pick-up has to be in the registry under
    // that id before a screen is shown. The pointer returned is the registered one, and changes
    // made through it are seen by the next fill.
    std::shared_ptr<world::PickUpItem> Place(std::int64_t id, std::int32_t cfg, std::int64_t count, std::int64_t energy) {
        auto p = Item(cfg, count, energy);
        p->id = id;
        p->type = msg::enums::pickup;
        app::GameInstance::Instance().allWorldObjDics[id] = p;
        return p;
    }
    std::shared_ptr<world::MapRandomRewardListNode> Node(std::int64_t id) {
        const auto json = testsupport::ReadBuiltPackFile("ui/MapRandomRewardListNode.json");
        EXPECT_TRUE(json) << "the shipped entry";
        // ASSERT macros cannot be used in a function that returns a value, so a missing file is
        // reported by EXPECT and the null result is left for the caller's own ASSERT to stop on.
        if (!json) return nullptr;
        auto go = engine::TemplateReader::BuildFromText(*json, "MapRandomRewardListNode");
        // Binding comes before OnShow, which writes to bound labels such as mNumber.
        app::UIBindingBase::BindTree(*go);
        entries.push_back(go);
        auto node = go->GetComponent<world::MapRandomRewardListNode>();
        // An entry takes its id as text, while the pop-up further down takes an integer.
        node->OnShow(core::BoxedValue(std::to_string(id)));
        return node;
    }
    // Holds the built trees for the length of the test, so an object does not vanish when a local
    // handle goes out of scope.
    std::vector<std::shared_ptr<engine::GameObject>> entries;
    std::vector<std::int32_t> sent;
    std::vector<std::shared_ptr<features::HUDRewardTips>> tips;
};

TEST_F(MapRandomRewardNodeTest, EntryShowsCostTakesOnceAndAnswersOnlyItsOwnId) {
    Place(11, 101, 9, 5);
    Place(12, 101, 1, 8);
    auto first = Node(11);
    auto second = Node(12);  // fills the shared record after the first
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->mNumber->text(), "5");  // the energy cost, not the count of 9
    EXPECT_EQ(first->mName->text(), Coloured("Potion", 2));

    // Two clicks must send one request: the first one marks the entry as being picked and changes
    // its label, and the second finds it already taken.
    first->mButton->onClick.Invoke();
    first->mButton->onClick.Invoke();
    EXPECT_EQ(sent, std::vector<std::int32_t>{5021});
    EXPECT_EQ(first->mDes1->text(), app::TableManager::Instance().GetLocalString("ui_map_reward_txt_picking"));

    // Every entry hears this event, so each must compare the id with its own. Id 99 belongs to
    // neither, and nothing may change.
    core::EventManager::Instance().Publish<std::int64_t>(core::GetMapRandomRewarid, 99);
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(first->gameObject()->activeSelf());

    // The tip is raised by this event and not by the click, since the list was still empty after
    // both clicks. Entry 12 hears it too and stays visible.
    core::EventManager::Instance().Publish<std::int64_t>(core::GetMapRandomRewarid, 11);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->resFormType, features::GetResFormType::MapReward);
    ASSERT_EQ(tips[0]->rewards.size(), 1u);
    EXPECT_EQ(tips[0]->rewards[0]->Cost, 5);  // its own values, not the later entry's
    EXPECT_EQ(tips[0]->rewards[0]->Count, 9);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

// An entry has to leave the event when its object is destroyed. If it stayed subscribed, the
// notice for its own id 11 would still raise a tip.
TEST_F(MapRandomRewardNodeTest, DestroyedEntryLeavesTheTakenEvent) {
    Place(11, 101, 1, 5);
    auto node = Node(11);
    ASSERT_TRUE(node);
    engine::EngineObject::Destroy(node->gameObject());
    node.reset();
    core::EventManager::Instance().Publish<std::int64_t>(core::GetMapRandomRewarid, 11);
    EXPECT_TRUE(tips.empty());
}

}  // namespace

#include "platform/engine/FrameLoop.h"
#include "tables/system/Local_color.pb.h"
#include "world/screens/MapRandomRewardPanel.h"

namespace {

class MapRandomRewardPanelTest : public MapRandomRewardNodeTest {
protected:
    std::shared_ptr<world::MapRandomRewardPanel> Panel() {
        const auto json = testsupport::ReadBuiltPackFile("ui/MapRandomRewardPanel.json");
        EXPECT_TRUE(json) << "the shipped card";
        if (!json) return nullptr;
        auto go = engine::TemplateReader::BuildFromText(*json, "MapRandomRewardPanel");
        go->transform()->SetParent(hud->transform(), false);
        app::UIBindingBase::BindTree(*go);
        entries.push_back(go);
        auto panel = go->GetComponent<world::MapRandomRewardPanel>();
        if (panel) panel->OnStart();  // the HUD starts its parts
        return panel;
    }
    // Steps just the seconds asked for, with no margin added, so the times in the tests are chosen
    // to fall clearly before or after the moment they check.
    static void After(float s) { engine::FrameLoop::Instance().StepSeconds(s); }
    // A null pointer counts as inactive. The object's own flag is read, so a hidden parent does
    // not make a child count as inactive.
    static bool Active(const std::shared_ptr<engine::Transform>& t) { return t && t->gameObject()->activeSelf(); }
    // Lets a test pass a label or an image directly; it goes to the component's transform, where
    // the plain overload above takes over and ends the chain.
    template <class C>
    static bool Active(const std::shared_ptr<C>& c) { return c && Active(c->transform()); }
};

TEST_F(MapRandomRewardPanelTest, CardShowsEnergyByTheSwitchAndEquipmentGain) {
    // With the switch off, the energy cost is still written to its label but the label and its
    // icon are hidden, which is why the text is 30 and yet not active.
    AddSwitch(1, "player_collect_cost_energy", false, false);
    ExcelToProtobuf::Local_color up;
    up.set_id(1);
    up.set_key("number_up");
    // The colour is stored without a number sign; the card's text adds it, giving <color=#00ff00>
    // around the gain.
    up.set_color("00ff00");
    AddRow("Table_Local_color", tables_test::Entry(1, up));
    auto panel = Panel();
    ASSERT_TRUE(panel);
    auto sword = Place(11, 102, 1, 30);
    auto& e = *sword->itemInfo->mutable_equipinfo();
    e.set_level(12);
    e.set_power(250);  // the main hero wears nothing there: all of it is gain
    panel->Fill(*sword);
    EXPECT_EQ(panel->mMapRandomRewardPhysicalNumber->text(), "30");
    EXPECT_FALSE(Active(panel->mMapRandomRewardPhysicalNumber));
    EXPECT_FALSE(Active(panel->mPhysicalIcon));
    EXPECT_TRUE(Active(panel->mMapRandomRewardPower));
    // The gain is the new power less that of the piece worn in the same slot: 250 - 0 = 250, shown
    // in brackets after the total.
    EXPECT_EQ(panel->mMapRandomRewardPower->text(), "250<color=#00ff00>(+250)</color>");
    EXPECT_EQ(panel->mMapRandomRewardLevel->text(), "Lv.12");

    e.set_power(0);  // no gain: the label is emptied
    panel->Fill(*sword);
    EXPECT_EQ(panel->mMapRandomRewardPower->text(), "");

    // The same card goes from equipment to a plain item, so the power and level parts shown for
    // the sword must be hidden again.
    auto potion = Place(12, 101, 3, 5);
    panel->Fill(*potion);
    EXPECT_FALSE(Active(panel->mMapRandomRewardPower));
    EXPECT_FALSE(Active(panel->mMapRandomRewardLevelBG));
    EXPECT_EQ(panel->mMapRandomRewardTitle->text(), Coloured("Potion", 2));
}

// The step handed to Open runs after the card has grown and been held for a moment. Clear or the
// destruction of the card in between must cancel it, so the count stays at 1 through the two later
// openings.
TEST_F(MapRandomRewardPanelTest, OpenRunsTheAfterStepOnceUnlessClearedOrDestroyed) {
    auto panel = Panel();
    ASSERT_TRUE(panel);
    int ran = 0;
    panel->Open([&ran] { ++ran; });
    EXPECT_TRUE(Active(panel->mMapRandomReward));
    // The card is at full size by 0.3 s, so the hold of 0.15 s is over at 0.45 s at the latest,
    // and the second step, reaching 0.5 s, is past it.
    After(0.3f);
    EXPECT_FLOAT_EQ(panel->mMapRandomReward->localScale().x, 1.0f);
    EXPECT_EQ(ran, 0);  // held 0.15 s at full size first
    After(0.2f);
    EXPECT_EQ(ran, 1);

    panel->Open([&ran] { ++ran; });
    // Called while the card is still growing: it hides the card, sets the slider back to full
    // width and drops the waiting step. The wait below is as long as the one in which the first
    // opening ran its step.
    panel->Clear();
    EXPECT_FALSE(Active(panel->mMapRandomReward));
    EXPECT_FLOAT_EQ(panel->mMapRandomRewardSlider->localScale().x, 1.0f);
    After(0.5f);
    EXPECT_EQ(ran, 1);

    panel->Open([&ran] { ++ran; });
    After(0.3f);  // in the hold
    // The waiting step holds a reference to the local counter, so it must not run once the card
    // that owns the wait is gone.
    engine::EngineObject::Destroy(panel->gameObject());
    After(0.5f);
    EXPECT_EQ(ran, 1);
}

}  // namespace

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/ArrayList.h"
#include "world/screens/MapRandomRewardListScrollView.h"

namespace {

class MapRandomRewardListTest : public MapRandomRewardPanelTest {
protected:
    std::shared_ptr<world::MapRandomRewardListScrollView> List() {
        const auto json = testsupport::ReadBuiltPackFile("ui/MapRandomRewardListScrollView.json");
        EXPECT_TRUE(json) << "the shipped list";
        if (!json) return nullptr;
        auto go = engine::TemplateReader::BuildFromText(*json, "MapRandomRewardListScrollView");
        go->transform()->SetParent(hud->transform(), false);
        app::UIBindingBase::BindTree(*go);
        entries.push_back(go);
        auto list = go->GetComponent<world::MapRandomRewardListScrollView>();
        if (list) list->OnStart();
        return list;
    }
    // Builds the boxed array of integers that OnShow expects. An empty list is valid and clears
    // the view.
    static core::BoxedValue Ids(std::initializer_list<std::int64_t> ids) {
        auto list = std::make_shared<platform::ArrayList>();
        for (auto id : ids) list->Add(core::BoxedValue::FromInteger(id).ToObject());
        return core::BoxedValue::FromObject(list);
    }
};

// Each refill throws away all old entries and builds new ones, also for an id that stays in the
// list. The subscriber count is the measure: two entries give 2, and a refill with one id must
// give 1, not 3.
TEST_F(MapRandomRewardListTest, OneEntryPerIdAndRefillDropsEveryOldSubscription) {
    Place(11, 101, 1, 5);
    Place(12, 101, 1, 6);
    auto list = List();
    ASSERT_TRUE(list);
    // The row height is read from the template before filling. The content height is then one row
    // plus a gap of 10 for each entry, so two entries need 20 + 2h.
    const float h = list->mTemplateNodeRectTransform->sizeDelta().y;
    list->OnShow(Ids({11, 12}));
    ASSERT_EQ(list->cacheObjs.size(), 2u);
    EXPECT_FLOAT_EQ(list->mContentRectTransform->sizeDelta().y, 2 * 10.0f + 2 * h);
    // The template is taken out of the tree, so it does not appear as a row of its own.
    EXPECT_FALSE(list->mTemplateNodeRectTransform->transform()->parent());
    auto second = list->cacheObjs[1]->GetComponent<world::MapRandomRewardListNode>();
    EXPECT_EQ(second->mNumber->text(), "6");
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::GetMapRandomRewarid), 2u);

    // Copying the list keeps handles to the old objects after the refill, so the test can ask
    // whether they were destroyed.
    auto old = list->cacheObjs;
    list->OnShow(Ids({12}));
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::GetMapRandomRewarid), 1u);
    EXPECT_FALSE(engine::Alive(old[0]));
    core::EventManager::Instance().Publish<std::int64_t>(core::GetMapRandomRewarid, 11);
    EXPECT_TRUE(tips.empty());

    // Scrolls to the bottom first, as 0 is the bottom and 1 the top; otherwise the return to the
    // top checked below would prove nothing.
    list->mScrollRect->SetVerticalNormalizedPosition(0.0f);
    list->OnShow(Ids({}));
    EXPECT_TRUE(list->cacheObjs.empty());
    EXPECT_FLOAT_EQ(list->mContentRectTransform->sizeDelta().y, 0.0f);
    // The view gets a short time before its position is read, since the return to the top need not
    // have happened when OnShow ends.
    After(0.2f);
    EXPECT_FLOAT_EQ(list->mScrollRect->verticalNormalizedPosition(), 1.0f);
}

}  // namespace

#include "platform/engine/ui/Image.h"
#include "world/screens/UIMapRandomRewardPop.h"

namespace {

// Follows the pop-up through its states: shown, raised and pulsing while the player is near, then
// back at rest. It ends with a pick-up that has no kind and with destruction in mid-pulse.
TEST_F(MapRandomRewardListTest, PopUpShowsThePickUpRisesPulsesAndRests) {
    const auto json = testsupport::ReadBuiltPackFile("ui/UIMapRandomRewardPop.json");
    ASSERT_TRUE(json) << "the shipped pop-up";
    auto go = engine::TemplateReader::BuildFromText(*json, "UIMapRandomRewardPop");
    go->transform()->SetParent(hud->transform(), false);
    app::UIBindingBase::BindTree(*go);
    entries.push_back(go);
    auto pop = go->GetComponent<world::UIMapRandomRewardPop>();
    ASSERT_TRUE(pop);
    auto rootNode = go->transform()->Find("Root");
    // This unusual pose is set before OnStart, and later numbers are measured from it: raised it
    // is 40 + 100 = 140 high, and the pulse runs from 0.5 x 1.75 = 0.875 to 0.5 x 2 = 1. A pop-up
    // that used fixed values would miss them.
    rootNode->SetLocalPosition(engine::Vector3(0, 40, 0));
    rootNode->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    pop->OnStart();
    auto archer = std::make_shared<world::PickUpItem>(nullptr, 201, 15);
    archer->id = 21;
    archer->type = msg::enums::pickup;
    app::GameInstance::Instance().allWorldObjDics[21] = archer;

    pop->OnShow(core::BoxedValue::FromInteger(21));
    EXPECT_EQ(pop->RewardType, features::CommonRewardType::Soldier);
    EXPECT_EQ(pop->mName->text(), "Archer");  // plain, no level label
    // A soldier is drawn in the head image and an item in the item image; the unused one is
    // hidden.
    EXPECT_TRUE(Active(pop->mHeadImg));
    EXPECT_FALSE(Active(pop->mItemImg));

    pop->TriggerEnter();
    EXPECT_TRUE(Active(pop->mSelectImg));
    After(0.3f);
    EXPECT_FLOAT_EQ(rootNode->localPosition().y, 140.0f);
    EXPECT_GE(rootNode->localScale().x, 0.875f);
    // Where the pulse stands after this time is not fixed, so the checks give its bounds, with a
    // small allowance for float rounding.
    After(2.0f);  // pulsing between 1.75 and 2 times the resting scale
    EXPECT_GE(rootNode->localScale().x, 0.875f - 1e-4f);
    EXPECT_LE(rootNode->localScale().x, 1.0f + 1e-4f);

    // Leaving must stop the pulse as well as start the way back; a pulse still running would keep
    // the scale from settling at 0.5.
    pop->TriggerExit();
    EXPECT_FALSE(Active(pop->mSelectImg));
    After(0.3f);
    EXPECT_FLOAT_EQ(rootNode->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(rootNode->localPosition().y, 40.0f);

    // An unknown pick-up keeps the name and rests; destroying a raised pop-up stops its pulse.
    archer->soldierCfgID = 0;
    pop->OnShow(core::BoxedValue::FromInteger(21));
    EXPECT_EQ(pop->mName->text(), "Archer");
    EXPECT_FALSE(Active(pop->mHeadImg));
    pop->TriggerEnter();
    // Nothing is expected after this. The test still holds the object, and the second that follows
    // just has to pass without the pulse working on a destroyed transform.
    engine::EngineObject::Destroy(go);
    After(1.0f);
}

}  // namespace

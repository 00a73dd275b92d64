#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BottomResource.h"
#include "features/items/ui/ItemNode.h"
#include "features/items/ui/ItemStar.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/RewardItemNode.h"
#include "features/items/ui/RewardListScrollView.h"
#include "features/items/ui/StarRoot.h"
#include "features/items/ui/TitleSlider.h"
#include "features/items/ui/TopResource.h"
#include "features/heroes/TroopInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/player.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using namespace features::itemsui;
using Code = msg::MsgCode;

std::shared_ptr<engine::GameObject> Node(const std::shared_ptr<engine::GameObject>& parent, const std::string& name,
                                         engine::Vector2 size = engine::Vector2(10, 10)) {
    auto go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}
std::shared_ptr<engine::Text> Label(const std::shared_ptr<engine::GameObject>& parent, const std::string& name) {
    return Node(parent, name)->AddComponent<engine::Text>();
}
template <class T = engine::GameObject>
std::shared_ptr<T> At(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
    auto node = root->transform()->Find(path);
    if (!node) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return node->gameObject();
    } else {
        return node->gameObject()->GetComponent<T>();
    }
}

class ItemWidgetsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ItemsUIRegistration::RegisterAll();
        features::ItemInstance::Instance();
    }

    static std::shared_ptr<engine::GameObject> StarRow() {
        auto row = Node(nullptr, "mItemStar");
        for (int k = 6; k >= 1; --k) {
            auto star = Node(row, "mStar" + std::to_string(k), engine::Vector2(30, 30));
            star->AddComponent<engine::Image>();
            star->transform()->SetLocalPosition(engine::Vector3(100.0f * k, 0, 0));
        }
        return row;
    }
    static std::vector<std::string> Stars(const std::shared_ptr<engine::GameObject>& row) {
        std::vector<std::string> out;
        for (int k = 1; k <= 6; ++k) {
            auto star = At(row, "mStar" + std::to_string(k));
            out.push_back((star->activeSelf() ? "+" : "-") +
                          std::to_string(static_cast<int>(star->transform()->localPosition().x)));
        }
        return out;
    }
    void Bag(const std::vector<std::pair<std::int32_t, std::int64_t>>& currencies) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& [id, amount] : currencies) (*ntf.mutable_currencies())[id] = amount;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
};

TEST_F(ItemWidgetsTest, ItemStarCentresTheFirstNStarsAndKeepsTheRest) {
    auto row = StarRow();
    auto stars = row->AddComponent<ItemStar>();
    stars->OnStart();
    stars->OnShow(core::BoxedValue::From<std::int32_t>(6));
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"+-50", "+-30", "+-10", "+10", "+30", "+50"}));
    stars->OnShow(core::BoxedValue::From<std::int32_t>(3));
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"+-20", "+0", "+20", "-10", "-30", "-50"}));
    stars->OnShow(core::BoxedValue::From<std::int32_t>(7));  // all shown where they stand
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"+-20", "+0", "+20", "+10", "+30", "+50"}));
    stars->OnShow(core::BoxedValue::From<std::int32_t>(0));
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"--20", "-0", "-20", "-10", "-30", "-50"}));
    EXPECT_EQ(At<engine::RectTransform>(row, "mStar4")->sizeDelta().x, 22.0f);
    stars->OnShow(core::BoxedValue::FromString("4"));
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"+-30", "+-10", "+10", "+30", "-30", "-50"}));
    auto fresh = StarRow();
    auto bad = fresh->AddComponent<ItemStar>();
    EXPECT_THROW(bad->OnShow(core::BoxedValue::FromString("x")), platform::FormatException);
    EXPECT_EQ(Stars(fresh), (std::vector<std::string>{"+100", "+200", "+300", "+400", "+500", "+600"}));
    EXPECT_EQ(At<engine::RectTransform>(fresh, "mStar1")->sizeDelta().x, 22.0f);  // sized before the failure
    EXPECT_THROW(bad->OnShow(core::BoxedValue::FromString("99999999999")), platform::OverflowException);
}

TEST_F(ItemWidgetsTest, StarRootSwitchesStarsWithoutMovingThem) {
    auto row = StarRow();
    auto stars = row->AddComponent<StarRoot>();
    stars->OnShow(core::BoxedValue::From<std::int32_t>(3));
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"+100", "+200", "+300", "-400", "-500", "-600"}));
    stars->OnShow(core::BoxedValue::NullObject());
    EXPECT_EQ(Stars(row), (std::vector<std::string>{"-100", "-200", "-300", "-400", "-500", "-600"}));
}

TEST_F(ItemWidgetsTest, ItemButtonsKeepOneListenerThatDoesNothing) {
    auto node = Node(nullptr, "ItemNode");
    auto button = Node(node, "mItemBtn")->AddComponent<engine::Button>();
    auto widget = node->AddComponent<ItemNode>();
    widget->OnStart();
    widget->OnShow(app::UIComponent::NoData());
    widget->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(button->onClick.GetListenerCount(), 1);
    EXPECT_TRUE(button->Click());
    engine::EngineObject::Destroy(node);
    EXPECT_EQ(button->onClick.GetListenerCount(), 0);
}

// A reward list 400 wide over cells 100 wide (room for 4).
class RewardListTest : public ItemWidgetsTest {
protected:
    void SetUp() override {
        ItemWidgetsTest::SetUp();
        for (int id : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
            ExcelToProtobuf::Item row;
            row.set_color(1);
            row.set_icon("icon_" + std::to_string(id));
            AddRow("Table_Item", tables_test::Entry(id, row));
        }
    }
    std::shared_ptr<RewardListScrollView> MakeList(float listWidth, float cellWidth) {
        holder = Node(nullptr, "RewardList", engine::Vector2(listWidth, 120));
        auto viewport = Node(holder, "Viewport", engine::Vector2(listWidth, 120));
        auto content = Node(viewport, "Content", engine::Vector2(listWidth, 120));
        content->AddComponent<engine::HorizontalLayoutGroup>();
        auto cell = Node(content, "RewardItemNode", engine::Vector2(cellWidth, 120));
        cell->AddComponent<RewardItemNode>();
        auto item = Node(cell, "mRewardItem", engine::Vector2(cellWidth, 120));
        Node(item, "mIcon")->AddComponent<engine::Image>();
        Node(item, "mBG")->AddComponent<engine::Image>();
        Label(Node(item, "NumBG"), "mNum");
        Label(item, "mName");
        auto scroll = holder->AddComponent<engine::ScrollRect>();
        scroll->SetContent(content->transform());
        scroll->SetViewport(viewport->transform());
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        auto list = holder->AddComponent<RewardListScrollView>();
        list->OnStart();
        return list;
    }
    static platform::ObjectPtr Rewards(int count) {
        auto list = std::make_shared<platform::ArrayList>();
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<msg::structs::ItemSimpleInfo>();
            info->set_itemcfgid(11 + i);
            info->set_count(i + 1);
            list->Add(platform::MessageObject::Wrap(info));
        }
        return list;
    }
    // The icons of the content's nodes, in child order.
    std::vector<std::string> Icons(const std::shared_ptr<RewardListScrollView>& list) const {
        std::vector<std::string> out;
        auto content = list->content()->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            out.push_back(content->GetChild(i)->Find("mRewardItem/mIcon")->gameObject()->GetComponent<engine::Image>()->sprite());
        }
        return out;
    }
    std::shared_ptr<engine::GameObject> holder;
};

TEST_F(RewardListTest, TenRewardsInFourCellsRecycleFiveNodes) {
    auto list = MakeList(400, 100);
    list->OnShow(core::BoxedValue::FromObject(Rewards(10)));
    EXPECT_EQ(list->visibleCount, 4);
    EXPECT_EQ(Icons(list), (std::vector<std::string>{"icon_11", "icon_12", "icon_13", "icon_14", "icon_15"}));
    EXPECT_EQ(list->content()->sizeDelta().x, 600.0f);  // 10 × 100 − the list's 400
    list->scrollRect()->SetContentPosition(engine::Vector2(-200, 0));
    EXPECT_EQ(list->content()->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()->padding.left, 200);
    EXPECT_EQ(Icons(list), (std::vector<std::string>{"icon_13", "icon_14", "icon_15", "icon_16", "icon_17"}));
    list->scrollRect()->SetContentPosition(engine::Vector2(0, 0));
    EXPECT_EQ(Icons(list), (std::vector<std::string>{"icon_11", "icon_12", "icon_13", "icon_14", "icon_15"}));
    // Far beyond the end: the index stays within the list.
    list->scrollRect()->SetContentPosition(engine::Vector2(-100000, 0));
    EXPECT_EQ(Icons(list).back(), "icon_20");
}

TEST_F(RewardListTest, FewRewardsEmptyListsAndDegenerateSizes) {
    auto list = MakeList(400, 100);
    list->OnShow(core::BoxedValue::FromObject(Rewards(3)));
    EXPECT_EQ(Icons(list).size(), 3u);
    list->scrollRect()->SetContentPosition(engine::Vector2(-150, 0));
    EXPECT_EQ(Icons(list), (std::vector<std::string>{"icon_11", "icon_12", "icon_13"}));
    list->OnShow(core::BoxedValue::FromObject(Rewards(0)));
    EXPECT_TRUE(Icons(list).empty());
    EXPECT_FALSE(list->nodeTemplate()->activeSelf());
    // A player level row: its Reward column.
    auto level = std::make_shared<ExcelToProtobuf::Player_level>();
    auto* r = level->add_reward();
    r->set_id(12);
    r->set_count(7);
    list->OnShow(core::BoxedValue::FromObject(platform::MessageObject::Wrap(level)));
    EXPECT_EQ(Icons(list), (std::vector<std::string>{"icon_12"}));
    EXPECT_EQ(list->content()->transform()->GetChild(0)->Find("mRewardItem/NumBG/mNum")->gameObject()->GetComponent<engine::Text>()->text(), "7");

    // A list narrower than a cell still shows one; a cell without width shows nothing.
    auto narrow = MakeList(50, 100);
    EXPECT_EQ(narrow->visibleCount, 1);
    narrow->OnShow(core::BoxedValue::FromObject(Rewards(5)));
    EXPECT_EQ(Icons(narrow).size(), 2u);
    narrow->scrollRect()->SetContentPosition(engine::Vector2(-300, 0));
    EXPECT_EQ(Icons(narrow), (std::vector<std::string>{"icon_14", "icon_15"}));
    auto flat = MakeList(400, 0);
    flat->OnShow(core::BoxedValue::FromObject(Rewards(5)));
    EXPECT_TRUE(Icons(flat).empty());
    flat->scrollRect()->SetContentPosition(engine::Vector2(-300, 0));
}

class ResourceBarsTest : public ItemWidgetsTest {
protected:
    void SetUp() override {
        ItemWidgetsTest::SetUp();
        AddText("ui_txt_other", "Other");  // the localisation table, whose empty key the bar reads
    }
    std::shared_ptr<TopResource> MakeTop() {
        top = Node(nullptr, "mTopResource");
        const char* groups[][3] = {{"mCoin", "mCoinText", "mAddBtn_ac97a3ab27e54602b416d903684642bb"},
                                   {"mDiamond", "mDiamondText", "mAddBtn_cfb834ec840b4818bf4b8da4680a0b53"},
                                   {"mPhysical", "mPhysicalText", "mAddBtn_cd628b8fc0ba44e9afe0e4cd897d4a6d"},
                                   {"mRecruit", "mRecruitText", "mAddBtn_0359e8ab7ba948c48436c3499084582d"},
                                   {"mInfluence", "mInfluenceText", ""}};
        for (const auto& g : groups) {
            auto group = Node(top, g[0]);
            Label(group, g[1]);
            if (*g[2]) Node(group, g[2])->AddComponent<engine::Button>();
        }
        Label(At(top, "mPhysical"), "mTime");
        auto bar = top->AddComponent<TopResource>();
        bar->OnStart();
        return bar;
    }
    std::string Text(const std::string& path) const { return At<engine::Text>(top, path)->text(); }
    std::string Shown() const {
        std::string out;
        for (const char* g : {"mCoin", "mDiamond", "mPhysical", "mRecruit", "mInfluence"}) {
            out += At(top, g)->activeSelf() ? "1" : "0";
        }
        return out;
    }
    void Energy(std::int64_t now, std::int64_t max, std::int64_t last, std::int64_t interval) {
        msg::player::RecoverInfoNtf ntf;
        auto* r = ntf.add_recovers();
        r->set_recovertype(static_cast<msg::enums::RecoverType>(0));
        r->set_nowvalue(now);
        r->set_maxvalue(max);
        r->set_lastrecovertime(last);
        r->set_interval(interval);
        server->Inject(Code::Msg_Player_RecoverInfoNtf, ntf);
    }
    std::shared_ptr<engine::GameObject> top;
};

TEST_F(ResourceBarsTest, TopBarModesShowTheirGroups) {
    struct Case {
        std::int32_t mode;
        const char* shown;
    };
    auto bar = MakeTop();
    for (const Case& c : {Case{0, "11000"}, Case{1, "11100"}, Case{2, "00100"}, Case{3, "01010"}, Case{4, "01000"},
                          Case{5, "00001"}, Case{7, "00000"}, Case{-1, "00000"}}) {
        bar->OnShow(core::BoxedValue::From<std::int32_t>(c.mode));
        EXPECT_EQ(Shown(), c.shown) << c.mode;
        bar->OnHide();
    }
    features::KingdomInstance::Instance().PlayerInfluence = 42;
    bar->OnShow(core::BoxedValue::From<std::int32_t>(5));
    EXPECT_EQ(Text("mInfluence/mInfluenceText"), "42");
}

TEST_F(ResourceBarsTest, TopBarFollowsTheStoreAndKeepsOneTimerAfterTwoShows) {
    auto bar = MakeTop();
    Bag({{features::ItemInstance::kCoin, 25500}, {features::ItemInstance::kDiamond, 7}});
    const std::size_t timersBefore = app::TimeInstance::Instance().LiveCount();
    bar->OnShow(core::BoxedValue::From<std::int32_t>(1));
    bar->OnShow(core::BoxedValue::From<std::int32_t>(1));
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), timersBefore + 1);
    EXPECT_EQ(Text("mCoin/mCoinText"), "25500");  // never shortened here
    EXPECT_EQ(Text("mDiamond/mDiamondText"), "7");
    // No energy state yet: the start text, the localised empty key.
    EXPECT_EQ(Text("mPhysical/mPhysicalText"), app::TableManager::Instance().GetLocalString(""));

    Bag({{features::ItemInstance::kCoin, 10}});
    EXPECT_EQ(Text("mCoin/mCoinText"), "10");

    engine::DeviceClock::SetUtcNow(platform::DateTime::UnixEpoch().AddTicks(1'000'000 * platform::TimeSpan::TicksPerMillisecond));
    Energy(5, 5, 0, 60000);
    EXPECT_EQ(Text("mPhysical/mPhysicalText"), "5/5");
    EXPECT_EQ(Text("mPhysical/mTime"), "");
    Energy(3, 5, 1'000'000 - 20'000, 60000);  // next point 40 s from now
    EXPECT_EQ(Text("mPhysical/mTime"), app::TimeInstance::SecondToCountDown(40));
    engine::DeviceClock::Advance(platform::TimeSpan::FromSeconds(41));
    engine::FrameLoop::Instance().StepFrames(70);  // the 1 s timer redraws
    EXPECT_EQ(Text("mPhysical/mTime"), app::TimeInstance::SecondToCountDown(59));  // one interval on, not negative

    bar->OnHide();
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), timersBefore);
    EXPECT_EQ(bar->refreshUITimerId, -1);
    Bag({{features::ItemInstance::kCoin, 99}});
    EXPECT_EQ(Text("mCoin/mCoinText"), "10");
}

TEST_F(ResourceBarsTest, TheEnergyCountdownCountsInEpochMilliseconds) {
    struct Case {
        std::int64_t now, last, interval, seconds;
    };
    const std::int64_t big = std::int64_t{1} << 62;
    for (const Case& c : {Case{1000, 0, 60000, 59}, Case{61000, 0, 60000, 59}, Case{60000, 0, 60000, 0},
                          Case{0, big, big, INT64_MAX / 1000}, Case{5000, 0, 1500, 1},
                          Case{125'000, 0, 60'000, 55}, Case{0, 30'000, 0, 30}, Case{60'000, 30'000, 0, 0}}) {
        EXPECT_EQ(TopResource::EnergyCountdownSeconds(c.now, c.last, c.interval), c.seconds) << c.now;
    }
}

TEST_F(ResourceBarsTest, AHostClosedWhileTheBarsEventIsDeliveredIsNotCalledAgain) {
    auto bar = MakeTop();
    bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    auto host = top;
    const std::weak_ptr<engine::GameObject> weakHost = top;
    const auto coin = At<engine::Text>(top, "mCoin/mCoinText");  // outlives the host for the check
    // Another subscriber of the same event closes the host first.
    core::EventManager::Instance().Subscribe(
        core::CurrencyChange, core::MyEventAction<>::FromClosure([&host] {
            if (host) engine::EngineObject::Destroy(host);
            host.reset();
        }, this));
    auto& bus = core::EventManager::Instance();
    const std::size_t subscribers = bus.SubscriberCount(core::CurrencyChange);
    Bag({{features::ItemInstance::kCoin, 5}});
    EXPECT_FALSE(engine::Alive(weakHost.lock()));
    const std::string shown = coin->text();
    top.reset();
    bar.reset();
    Bag({{features::ItemInstance::kCoin, 6}});  // nothing left to call
    engine::FrameLoop::Instance().StepFrames(70);
    EXPECT_EQ(coin->text(), shown);  // the closed bar drew nothing more
    EXPECT_EQ(bus.SubscriberCount(core::CurrencyChange), subscribers - 1);  // the bar's subscription went
}

TEST_F(ResourceBarsTest, BottomStripShortensCoinAndShowsTheTroop) {
    struct Case {
        std::int64_t coin;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1k"}, Case{1999, "1k"}, Case{25500, "25k"}}) {
        EXPECT_EQ(BottomResource::CoinText(c.coin), c.text);
    }
    auto strip = Node(nullptr, "mBottomResource");
    for (const char* g : {"mCoin/mCoinText", "mDiamond/mDiamondText", "mPhysical/mPhysicalText", "mSpeed/mSpeedText",
                          "mWoundedSoldier/mWoundedSoldierText", "mSoldier/mSoldierText"}) {
        const std::string path = g;
        Label(Node(strip, path.substr(0, path.find('/'))), path.substr(path.find('/') + 1));
    }
    auto add = Node(At(strip, "mPhysical"), "mBtnPhysicalAdd")->AddComponent<engine::Button>();
    auto& troop = features::heroes::TroopInstance::Instance();
    troop.SoldierInjuresCount = 4;
    troop.SoldierNowCount = 30;
    troop.SoldierMaxCount = 50;
    auto bottom = strip->AddComponent<BottomResource>();
    bottom->OnStart();
    auto text = [&](const std::string& path) { return At<engine::Text>(strip, path)->text(); };
    EXPECT_EQ(text("mCoin/mCoinText"), "0");
    EXPECT_EQ(text("mPhysical/mPhysicalText"), "0");
    EXPECT_EQ(text("mSpeed/mSpeedText"), "0.0/s");  // no troop on the map
    EXPECT_EQ(text("mWoundedSoldier/mWoundedSoldierText"), "4");
    EXPECT_EQ(text("mSoldier/mSoldierText"), "30/50");
    Bag({{features::ItemInstance::kCoin, 25500}});
    EXPECT_EQ(text("mCoin/mCoinText"), "25k");
    auto own = std::make_shared<app::WorldTroop>();
    own->moveSpeed = 7.5f;
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    bottom->ShowResource();
    EXPECT_EQ(text("mSpeed/mSpeedText"), "7.5/s");  // the own troop's speed once it is on the map
    app::GameInstance::Instance().SetOwnPlayerTroopData(nullptr);
    EXPECT_EQ(add->onClick.GetListenerCount(), 1);
    engine::EngineObject::Destroy(strip);
    Bag({{features::ItemInstance::kCoin, 1}});
}

TEST_F(ResourceBarsTest, StorageHeaderTitleByBagType) {
    AddText(TitleSlider::kBagTitle, "Bag");
    AddText(TitleSlider::kStorageTitle, "Storage");
    auto header = Node(nullptr, "mBagTitleSlider");
    auto title = Label(header, "mListTitle");
    auto slider = header->AddComponent<TitleSlider>();
    slider->OnStart();
    slider->OnShow(core::BoxedValue::From<std::int32_t>(1));
    EXPECT_EQ(title->text(), "Storage");
    slider->OnShow(core::BoxedValue::From<std::int32_t>(0));
    EXPECT_EQ(title->text(), "Bag");
    title->SetText("");
    core::EventManager::Instance().Publish(core::Bag_Item_Change);
    EXPECT_EQ(title->text(), "Bag");
    slider->OnHide();
    title->SetText("");
    core::EventManager::Instance().Publish(core::Bag_Item_Change);
    EXPECT_EQ(title->text(), "");
}

}  // namespace

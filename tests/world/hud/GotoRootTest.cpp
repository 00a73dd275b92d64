/*
 * Drives the goto locator on the shipped HUD by writing the goto store directly, running a frame
 * and reading back the locator's scale, label, arrow, badge and icon. SetUp fills the tables,
 * shows the HUD and then puts the own troop on the map; the expected distances are measured from
 * that troop at x 100, z 100. The goto store, the world objects and the guide service are
 * singletons, so a test steers the locator by changing them rather than by calling it. A change
 * becomes visible with the next frame, which is why state is written first and asserted after
 * Frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "features/tasks/GotoInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/map/Target_priority.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Task_type.pb.h"
#include "features/tasks/GuideInstance.h"
#include "world/objects/CityData.h"
#include <vector>
#include "tests/world/hud/HudFixture.h"
#include "world/hud/GotoRoot.h"
#include "world/hud/OuterCity.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace {

using engine::Vector3;
using features::GotoInstance;
using world::WorldObjects;

constexpr std::int64_t kOwn = 1, kWolf = 50;
constexpr std::int32_t kCityTaskType = 501;
// kUnknownTask gets no table row in SetUp. kCity is the city's table id and, in the guide test,
// its sprite id as well.
constexpr std::int32_t kMonsterTask = 301, kCityTask = 302, kUnknownTask = 399, kCity = 1001;

// The own troop at (100, 10, 100); the wolf, a map object, placed by each test.
class GotoRootTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        AddText("", "");
        // Both tasks share one type row but differ in the assist target: 301 leads to kind 3,
        // whose row below holds a cursor, while 302 leads to 4, for which this fixture adds no
        // row, so its picture has to come from the city.
        for (auto [id, target] : {std::pair{kMonsterTask, 3}, {kCityTask, 4}}) {
            ExcelToProtobuf::Chapter_task row;
            row.set_id(id);
            row.set_assist_target(target);
            row.set_type(kCityTaskType);
            AddRow("Table_Chapter_task", tables_test::Entry(id, row));
        }
        ExcelToProtobuf::Task_type taskType;
        taskType.set_id(kCityTaskType);
        taskType.set_assist_panel(9);
        AddRow("Table_Task_type", tables_test::Entry(kCityTaskType, taskType));
        ExcelToProtobuf::Target_priority kind;
        kind.set_id(3);
        kind.set_cursor("cursor_monster");
        AddRow("Table_Target_priority", tables_test::Entry(3, kind));
        // The city's picture is two lookups away: city row 1001 names type 2, and type row 2 holds
        // icon_town.
        ExcelToProtobuf::City city;
        city.set_id(kCity);
        city.set_type(2);
        AddRow("Table_City", tables_test::Entry(kCity, city));
        ExcelToProtobuf::City_type cityType;
        cityType.set_id(2);
        cityType.set_icon("icon_town");
        AddRow("Table_City_type", tables_test::Entry(2, cityType));
        UseHud();
        WorldObjects::OpenSession();
        ShowHud();
        // The locator is reached through the shown HUD, so this has to follow ShowHud. A failed
        // ASSERT in SetUp also keeps the test body from running on a null locator.
        locator = world::hud::OuterCity::Instance()->mGotoLocator;
        ASSERT_NE(locator, nullptr);
        auto own = std::make_shared<world::PlayerTroopData>();
        own->id = kOwn;
        own->type = msg::enums::playerTroop;
        own->gameObject = engine::GameObject::Create("own");
        own->gameObject->transform()->SetPosition(Vector3(100, 10, 100));
        WorldObjects::Add(own);
        WorldObjects::SetOwn(own);
    }
    // The goto store outlives a test within one process, so it is cleared here; a target left in
    // it would show the locator in the next test, which expects it hidden at first.
    void TearDown() override {
        GotoInstance::Instance().Clear();
        HudFixture::TearDown();
    }
    // The store as a goto answer leaves it.
    static void Goto(std::int32_t task, std::int64_t sprite, float x, float z, std::int32_t city = 0) {
        auto& go = GotoInstance::Instance();
        // Both target ids receive the same sprite. Flags such as ReadyToGoto and AutoGoing are not
        // touched, so a test that needs one sets it after this call.
        go.GotoTaskId = task;
        go.TargetSpriteId = go.TargetSpriteId_Show = sprite;
        go.TargetPosX = x;
        go.TargetPosZ = z;
        go.CityCfgId = city;
    }
    // Puts the wolf on the map with a scene object, which gives the locator a live target to
    // follow. A test that skips this call leaves sprite 50 unresolved and so works with the stored
    // position.
    std::shared_ptr<world::MonsterData> Wolf(const Vector3& at) {
        auto wolf = std::make_shared<world::MonsterData>();
        wolf->id = kWolf;
        wolf->type = msg::enums::monster;
        wolf->gameObject = engine::GameObject::Create("wolf");
        wolf->gameObject->transform()->SetPosition(at);
        WorldObjects::Add(wolf);
        return wolf;
    }
    // The tests read visibility from the scale, 0 for hidden and 1 for shown, and not from the
    // active flag.
    float Scale() const { return locator->transform()->localScale().x; }
    std::shared_ptr<world::hud::GotoRoot> locator;
};

// The distance is truncated, not rounded: x 137.9 is 37.9 away and reads 37km. The limit of the
// near range is inclusive, so 112.0 is near at exactly 12 while 112.01 is not, although both read
// 12km. The label height flips to +65 for the target along -z and stays at -65 for the other far
// ones.
TEST_F(GotoRootTest, HiddenWithoutATargetThenLeadsWithTheDistanceAndTheArrow) {
    Frames(1);
    EXPECT_EQ(Scale(), 0.0f);
    const struct {
        float x, z;
        const char* text;
        float arrow;  // read back in 0..360
        float textY;
        bool near;
    } cases[] = {
        {137.9f, 100, "37km", 0, -65, false},    // along +x
        {100, 50, "50km", 270, 65, false},        // along -z: -90 read back as 270
        {100, 160, "60km", 90, -65, false},
        {112.01f, 100, "12km", 0, -65, false},    // just far
        {112.0f, 100, "12km", 0, -65, true},      // 12 is near
    };
    for (const auto& c : cases) {
        Goto(kMonsterTask, kWolf, c.x, c.z);  // the wolf not on the map: the answer's position
        Frames(1);
        EXPECT_EQ(Scale(), 1.0f) << c.text;
        EXPECT_EQ(locator->mLocatorText->text(), c.text);
        EXPECT_EQ(locator->Near, c.near) << c.text;
        // The near case still expects the distance text because sprite 50 resolves to no object
        // here; a near target that is on the map is covered by the next test. Arrow angle and
        // label height are compared for far targets alone.
        if (c.near) continue;
        EXPECT_NEAR(locator->mPoint1->localEulerAngles().z, c.arrow, 1e-2f) << c.text;
        EXPECT_NEAR(locator->mLocatorText->transform()->localPosition().y, c.textY, 1e-3f) << c.text;
    }
    // Clearing the shown id is enough to hide the locator, although TargetSpriteId still names the
    // wolf. Near has to fall back to false too, since the last case left it true.
    GotoInstance::Instance().TargetSpriteId_Show = 0;
    Frames(1);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(locator->Near);
}

// The wolf stands 30 away along z while the stored position is 8 away, so reading 30km shows that
// the object's position is used. The stored point lies within the near range of 12 as well, so the
// goto can still end after the object has gone.
TEST_F(GotoRootTest, TheLiveTargetWinsOverTheAnswersPositionAndAGoneOneEndsTheGotoWhenNear) {
    auto wolf = Wolf(Vector3(100, 10, 130));
    Goto(kMonsterTask, kWolf, 108, 100);  // where the wolf stands once it has walked up
    Frames(1);
    EXPECT_EQ(locator->mLocatorText->text(), "30km");
    // Now 5 away, inside the near range; the locator must pick up the move without a new goto.
    wolf->gameObject->transform()->SetPosition(Vector3(105, 10, 100));
    Frames(1);
    EXPECT_TRUE(locator->Near);
    EXPECT_EQ(locator->TargetObject, wolf);
    EXPECT_EQ(locator->mLocatorText->text(), "");  // the label sits on the target
    EXPECT_FALSE(locator->mLocatorTextBg->gameObject()->activeSelf());
    // This destroys the scene object but does not erase the MonsterData from the registry, so the
    // locator has to notice a dead object behind an entry it knew.
    engine::GameObject::Destroy(wolf->gameObject);  // despawned while near
    Frames(1);
    EXPECT_EQ(GotoInstance::Instance().TargetSpriteId_Show, 0);
    EXPECT_EQ(GotoInstance::Instance().TargetSpriteId, 0);
    // The frame before cleared both ids in the store; hiding is expected one frame later, when the
    // locator finds no target.
    Frames(1);
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(GotoRootTest, TheBadgePulsesWhileTheTroopWalksTheServersPath) {
    // About 566 units away, far outside the near range, so the end of a goto cannot interfere with
    // the badge.
    Goto(kMonsterTask, kWolf, 500, 500);
    GotoInstance::Instance().AutoGoing = true;
    Frames(1);
    auto badge = locator->mInGoto;
    // The pulse may still be at its base size of 1 on its first frame, so equality passes here;
    // five frames later it must have grown.
    EXPECT_GE(badge->localScale().x, 1.0f);
    Frames(5);
    EXPECT_GT(badge->localScale().x, 1.0f);
    GotoInstance::Instance().JoystickMove();  // steering drops the walk, the locator stays
    Frames(1);
    EXPECT_EQ(badge->localScale().x, 0.0f);
    EXPECT_EQ(Scale(), 1.0f);
}

// Task 301 leads through assist target 3 to cursor_monster. Task 302 with city 1001 leads through
// city type 2 to icon_town, and without a city it has no picture to take.
TEST_F(GotoRootTest, TheIconFollowsTheTasksTargetKindOrTheCitysType) {
    const struct {
        std::int32_t task;
        std::int32_t city;
        const char* sprite;
    } cases[] = {
        {kMonsterTask, 0, "cursor_monster"},
        {kCityTask, kCity, "icon_town"},
        {kCityTask, 0, ""},
        {kUnknownTask, 0, ""},  // no Chapter_task row: no picture
    };
    for (const auto& c : cases) {
        // Resets the picture, so that a leftover from the previous case cannot pass for the result
        // of this one.
        locator->mLocatorChestImg->SetSprite("");
        Goto(c.task, kWolf, 500, 500, c.city);
        Frames(1);
        EXPECT_EQ(locator->mLocatorChestImg->sprite(), c.sprite) << c.task;
        GotoInstance::Instance().TargetSpriteId_Show = 0;
        Frames(1);  // hidden: the next target picks its icon again
    }
}

// The guide needs both a near city target and ReadyToGoto. Starting it uses the flag up, which is
// why the second approach in the same goto adds no further chain.
TEST_F(GotoRootTest, ACityTargetStartsItsTasksButtonGuideOnceAGotoWhenTheTroopComesNear) {
    GotoInstance::InstallHooks();
    std::vector<std::vector<std::int32_t>> chains;
    // Records the button chains instead of showing them. The lambda refers to the local list,
    // which lives as long as this test body.
    features::GuideInstance::Instance().hooks().showBtnGuide = [&chains](const std::vector<std::int32_t>& ids) {
        chains.push_back(ids);
    };
    auto city = std::make_shared<world::CityData>();
    city->id = kCity;
    city->type = msg::enums::citySprite;
    city->cityCfgId = kCity;
    WorldObjects::Add(city);  // a city without a scene object is still a near target
    Goto(kCityTask, kCity, 130, 100, kCity);
    GotoInstance::Instance().ReadyToGoto = true;
    Frames(1);
    EXPECT_TRUE(chains.empty());  // 30 away
    // 5 away instead of 30. Moving the stored position is enough, because the city has no scene
    // object whose position could win over it.
    GotoInstance::Instance().TargetPosX = 105;
    Frames(1);
    EXPECT_EQ(locator->TargetObject, city);
    ASSERT_EQ(chains, (std::vector<std::vector<std::int32_t>>{{2001, 14002, 5002}}));
    EXPECT_FALSE(GotoInstance::Instance().ReadyToGoto);
    EXPECT_EQ(locator->mLocatorText->text(), "");
    GotoInstance::Instance().TargetPosX = 130;  // away and near again in the same goto
    // This frame lets the locator see the troop outside the near range; without it the next frame
    // would continue the old approach rather than begin a second one.
    Frames(1);
    GotoInstance::Instance().TargetPosX = 105;
    Frames(1);
    EXPECT_EQ(chains.size(), 1u);
}

}  // namespace

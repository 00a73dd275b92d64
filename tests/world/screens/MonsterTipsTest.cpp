// The edge-of-screen monster markers on the shipped template, with a real camera projection:
// placement and clamping, the arrow, level and distance lines, markers made, hidden and dropped
// with the world-object directory.
#include <cmath>
#include <memory>
#include <string>

#include "app/state/GameInstance.h"
#include "platform/engine/Screen.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/map/Monster.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "app/ui/UIBindingBase.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/MonsterTip.h"
#include "world/screens/MonsterTips.h"

namespace {

using engine::Vector3;
using world::MonsterTip;
using world::MonsterTips;

// Two angles in degrees that name the same turn, to within 0.01 degree.
bool SameAngle(float z, float want) {
    // fmod keeps the sign of its first argument, so the added 720 holds it positive: z = 0 against
    // 90 gives 630, then 270, and fails, where a bare -90 would slip under 0.01. The upper bound
    // accepts a difference just short of a full turn, such as 359.995.
    const float d = std::fmod(z - want + 720.0f, 360.0f);
    return d < 0.01f || d > 359.99f;
}

// Hosts the marker container on the fixture's HUD, with a camera the tests can project through. A
// test enters records in the shared world-object directory with Monster(), calls tips->Refresh()
// by hand in place of a frame, and reads the markers back with Tip(). An edit to the directory or
// to a scene object is checked after the next Refresh().
class MonsterTipsTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Half of 1000 by 600 is 500 by 300, so a marker clamped at 0.95 and 0.9 of that stands at
        // 475 and 270 from the centre.
        engine::Screen::SetResolution(1000, 600);
        ExcelToProtobuf::Monster wolf;
        wolf.set_level(12);
        AddRow("Table_Monster", tables_test::Entry(30, wolf));
        auto cam = engine::GameObject::Create("Main Camera");
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        camera = cam->AddComponent<engine::Camera>();
        camera->SetMain(true);
        const auto json = testsupport::ReadBuiltPackFile("ui/MonsterTips.json");
        // A fatal failure here leaves SetUp; googletest then skips the test body but still runs
        // TearDown, which puts the resolution back.
        ASSERT_TRUE(json) << "the shipped markers";
        container = engine::TemplateReader::BuildFromText(*json, "MonsterTips");
        container->transform()->SetParent(hud->transform(), false);  // the HUD hosts it
        app::UIBindingBase::BindTree(*container);
        tips = container->GetComponent<MonsterTips>();
        ASSERT_TRUE(tips);
    }
    void TearDown() override {
        // The resolution is set through a static call and outlives the fixture, so it is restored
        // for the tests that follow.
        engine::Screen::SetResolution(1920, 1080);
        AppFixture::TearDown();
    }

    // Enters the record under its id, replacing one already there. With placed false it has no
    // scene object, as for a monster still loading. The record's pos and the scene object start at
    // the same point, but tests that move a monster later move just the scene object.
    std::shared_ptr<world::MonsterData> Monster(std::int64_t id, const Vector3& at, std::int32_t cfg = 30,
                                                bool placed = true) {
        auto m = std::make_shared<world::MonsterData>();
        m->id = id;
        m->type = msg::enums::monster;
        m->cfgId = cfg;
        m->pos = at;
        if (placed) {
            m->gameObject = engine::GameObject::Create("monster");
            m->gameObject->transform()->SetPosition(at);
        }
        app::GameInstance::Instance().allWorldObjDics[id] = m;
        return m;
    }
    // A world point that projects to the screen point (x, y) at depth 10.
    Vector3 AtScreen(float x, float y) const { return camera->ScreenToWorldPoint(Vector3(x, y, 10)); }
    // Uses find, not operator[], so that asking for a missing marker gives null and does not add
    // an entry that would upset the size checks.
    std::shared_ptr<MonsterTip> Tip(std::int64_t id) {
        auto it = tips->DicmMonsterTip.find(id);
        return it == tips->DicmMonsterTip.end() ? nullptr : it->second;
    }

    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<engine::GameObject> container;
    std::shared_ptr<MonsterTips> tips;
};

TEST_F(MonsterTipsTest, MarkersSitOnTheEdgeAndPointBack) {
    const float W = 1000, H = 600;
    struct Case {
        const char* what;
        float sx, sy;
        float scale;
        float px, py;  // checked when off screen
        float angle;
    };
    // Positions count from the screen centre. The angle is the direction from the marker back to
    // the centre, less 90: at (475, 0) that direction is 180, giving 90; at (-475, 270) it is
    // atan2(-270, 475), about -29.6, giving -119.6.
    const Case cases[] = {
        {"centre: on screen", 500, 300, 0, 0, 0, 0},
        {"on the border: still on screen", 1000, 0, 0, 0, 0, 0},
        {"right at centre height", 3000, 300, 0.55f, 0.95f * W / 2, 0, 90},
        {"far up and left: clamped both ways", -4000, 5000, 0.55f, -0.95f * W / 2, 0.9f * H / 2,
         std::atan2(-0.9f * H / 2, 0.95f * W / 2) * 57.29578f - 90},
        {"just below the bottom edge", 500, -40, 0.55f, 0, -0.9f * H / 2, 0},
    };
    std::int64_t id = 0;
    for (const auto& c : cases) {
        Monster(++id, AtScreen(c.sx, c.sy));
        tips->Refresh();
        auto tip = Tip(id);
        ASSERT_TRUE(tip) << c.what;
        auto t = tip->transform();
        EXPECT_TRUE(tip->gameObject()->activeSelf()) << c.what;
        EXPECT_NEAR(t->localScale().x, c.scale, 1e-5f) << c.what;
        // An on-screen marker is hidden by zero scale while its object stays active, so its
        // position and arrow are left unchecked.
        if (c.scale > 0) {
            EXPECT_NEAR(t->localPosition().x, c.px, 0.01f) << c.what;
            EXPECT_NEAR(t->localPosition().y, c.py, 0.01f) << c.what;
            const float z = tip->mMonsterArrow->transform()->localEulerAngles().z;
            EXPECT_TRUE(SameAngle(z, c.angle)) << c.what << ": " << z;
        }
        // Emptying the directory makes the next Refresh drop this marker, so the following case
        // starts from a newly made one and not from leftover values.
        app::GameInstance::Instance().allWorldObjDics.clear();
        tips->Refresh();
    }
}

// One marker over many frames: it is written only when something changed, so each frame must
// still end where a fresh marker would, the arrow included when something else turned it.
TEST_F(MonsterTipsTest, AMarkerFollowsItsMonsterFrameAfterFrame) {
    auto m = Monster(1, AtScreen(3000, 300));
    const auto arrowZ = [&] { return Tip(1)->mMonsterArrow->transform()->localEulerAngles().z; };
    tips->Refresh();
    ASSERT_TRUE(Tip(1));
    auto t = Tip(1)->transform();
    EXPECT_TRUE(SameAngle(arrowZ(), 90)) << arrowZ();
    tips->Refresh();  // nothing moved
    EXPECT_NEAR(t->localScale().x, 0.55f, 1e-5f);
    EXPECT_TRUE(SameAngle(arrowZ(), 90)) << arrowZ();

    // The monster has not moved, so a marker that compared just the monster's position with the
    // last one would leave the arrow at 10 degrees.
    Tip(1)->mMonsterArrow->transform()->SetLocalEulerAngles(Vector3(0, 0, 10));
    tips->Refresh();
    EXPECT_TRUE(SameAngle(arrowZ(), 90)) << "turned back: " << arrowZ();

    // t was taken before the move, so the checks below also need the same marker to be reused.
    m->gameObject->transform()->SetPosition(AtScreen(500, -40));
    tips->Refresh();
    EXPECT_NEAR(t->localPosition().x, 0, 0.01f);
    EXPECT_NEAR(t->localPosition().y, -0.9f * 600 / 2, 0.01f);
    EXPECT_TRUE(SameAngle(arrowZ(), 0)) << "below: points up, " << arrowZ();

    m->gameObject->transform()->SetPosition(AtScreen(500, 300));
    tips->Refresh();
    EXPECT_NEAR(t->localScale().x, 0, 1e-5f) << "on screen: hidden";
    m->gameObject->transform()->SetPosition(AtScreen(3000, 300));
    tips->Refresh();
    EXPECT_NEAR(t->localScale().x, 0.55f, 1e-5f) << "off screen again: shown";
    EXPECT_NEAR(t->localPosition().x, 0.95f * 1000 / 2, 0.01f);
    EXPECT_TRUE(SameAngle(arrowZ(), 90)) << arrowZ();
}

TEST_F(MonsterTipsTest, MarkersFollowTheDirectory) {
    auto pending = Monster(1, AtScreen(3000, 300), 30, false);
    auto troop = std::make_shared<world::PlayerTroopData>();
    troop->id = 2;
    troop->type = msg::enums::playerTroop;
    troop->gameObject = engine::GameObject::Create("troop");
    // The troop has a scene object, so its type is what keeps it from getting a marker.
    app::GameInstance::Instance().allWorldObjDics[2] = troop;
    tips->Refresh();
    ASSERT_TRUE(Tip(1));
    EXPECT_FALSE(Tip(1)->gameObject()->activeSelf()) << "no scene object yet: inactive";
    EXPECT_FALSE(Tip(2)) << "troops get no marker";
    EXPECT_EQ(tips->DicmMonsterTip.size(), 1u);

    pending->gameObject = engine::GameObject::Create("monster");
    pending->gameObject->transform()->SetPosition(AtScreen(3000, 300));
    tips->Refresh();
    EXPECT_TRUE(Tip(1)->gameObject()->activeSelf());
    // Keeping this pointer also keeps the old object's address from being reused, so the later
    // comparison with the new marker means something.
    auto first = Tip(1)->gameObject();

    app::GameInstance::Instance().allWorldObjDics.erase(1);
    tips->Refresh();
    EXPECT_FALSE(Tip(1));
    EXPECT_FALSE(engine::Alive(first)) << "the marker went with its monster";
    Monster(1, AtScreen(3000, 300));
    tips->Refresh();
    ASSERT_TRUE(Tip(1));
    EXPECT_NE(Tip(1)->gameObject(), first) << "a returning monster gets a new marker";
}

TEST_F(MonsterTipsTest, LevelAndDistanceLines) {
    Monster(1, Vector3(153.9f, 0, 0));
    Monster(2, Vector3(10, 0, 0), 99);
    tips->Refresh();
    EXPECT_EQ(Tip(1)->mMonsterLevel->text(), "Lv12");
    EXPECT_EQ(Tip(2)->mMonsterLevel->text(), "Lv") << "no row: the prefix alone";
    EXPECT_EQ(Tip(1)->mMonsterDis->text(), "") << "no own troop: nothing to measure from";

    auto own = std::make_shared<world::PlayerTroopData>();
    own->id = 5;
    // The new object is left at the origin, so monster 1 is 153.9 away; rounding would print 154.
    own->gameObject = engine::GameObject::Create("own");
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    tips->Refresh();
    EXPECT_EQ(Tip(1)->mMonsterDis->text(), "153KM") << "truncated toward zero";
    // Monster 2 stands at (10, 0, 0), so the two differ by 5 in height alone; a distance with
    // height in it would print 5KM.
    own->gameObject->transform()->SetPosition(Vector3(10, 5, 0));
    tips->Refresh();
    EXPECT_EQ(Tip(2)->mMonsterDis->text(), "0KM") << "height does not count";
}

TEST_F(MonsterTipsTest, NoTemplateNoMarkers) {
    // The template is taken away before the first Refresh, with a placed monster waiting, so
    // Refresh has to cope with having nothing to copy.
    tips->mMonsterTip.reset();
    Monster(1, Vector3(0, 0, 0));
    tips->Refresh();
    EXPECT_TRUE(tips->DicmMonsterTip.empty());
}

}  // namespace

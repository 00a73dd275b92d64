// The full-screen map on the shipped template: placement and the nearest-first points on the
// real-time clock, badges, the region colour arrays with bad rows, the pop-up's teleport line,
// zoom and pinch, the return and teleport buttons, a second opening and a close while points wait.
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "core/BoxedValue.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/UIHitTest.h"
#include "ui/UIFind.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/city/Kingdom.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"
#include "world/camera/CameraManager.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/UIHudMap.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using world::UIHudMap;

// Opens the map screen through the UI manager over a handful of table rows and drives it with
// stepped time, clicks and slider values. SetUp fills the tables and installs hooks that read the
// fixture's own fields, so a test changes what the screen is told by assigning to owners, blocked,
// airdrops, revive or kingdom. Teleports are not carried out but recorded in flights. Tests add
// their cities before Open, and the points then appear as time is stepped, later the farther they
// are from the own troop.
class UIHudMapTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const auto json = testsupport::ReadBuiltPackFile("screens/UIHudMap.json");
        ASSERT_TRUE(json) << "the shipped screen";
        SetRows({{"UIHudMap", 0, false}});
        AddTemplate("UIHudMap", *json);
        UsePack();
        // A kingdom's colour index is its id less 100: 101 is 1, 102 is 2. The third colour cannot
        // be parsed on purpose, to exercise a bad row at index 3.
        for (auto [id, color] : {std::pair{101, "FF0000"}, {102, "00FF00"}, {103, "nothex"}}) {
            ExcelToProtobuf::Kingdom k;
            k.set_id(id);
            k.set_name("k" + std::to_string(id));
            k.set_color(color);
            AddRow("Table_Kingdom", tables_test::Entry(id, k));
        }
        ExcelToProtobuf::City_type town;
        town.set_icon("icon_town");
        // Half scale is what makes the icon 50 by 50 in the first test.
        town.set_icon_scale(0.5f);
        town.set_show_name(true);
        town.set_name("type_town");
        AddRow("Table_City_type", tables_test::Entry(2, town));
        ExcelToProtobuf::Item wheat;
        wheat.set_icon("icon_wheat");
        // The colour number picks the badge background: 3 leads to the sprite ending in _03.
        wheat.set_color(3);
        wheat.set_name("item_wheat");
        AddRow("Table_Item", tables_test::Entry(900, wheat));
        AddText("item_wheat", "Wheat");
        int colorId = 1;
        for (auto [key, color] : {std::pair{"red_02", "FF0000"}, {"white_03", "EEEEEE"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(colorId);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(colorId++, row));
        }
        AddText("city_a", "Aden");
        AddText("k102", "Greens");
        // {0} takes the city's name and {1} the owning kingdom's, so a city of kingdom 102 reads
        // "Aden of Greens".
        AddText("city_common_desc_01", "{0} of {1}");
        // The own troop stands at the world centre.
        own = std::make_shared<world::PlayerTroopData>();
        own->id = 1;
        own->pos = Vector3(1024, 0, 1024);
        app::GameInstance::Instance().SetOwnPlayerTroopData(own);
        // The hooks are given by position, so their order matters. An unowned city answers 0, and
        // count is asked first so that the lookup adds no entry to owners. A flight is stored as
        // the id when fly is true and as its negative otherwise, which lets one list check both.
        UIHudMap::InstallHooks({[this](std::int32_t id) { return owners.count(id) ? owners[id] : 0; },
                                [this](std::int32_t id) { return id != blocked; }, [this] { return airdrops; },
                                [this] { return revive; }, [this] { return kingdom; },
                                [this](bool fly, std::int32_t id) { flights.push_back(fly ? id : -id); }, nullptr,
                                nullptr});
    }
    // The marks are item ids: they become the badge on the point and the product list of the
    // pop-up. Every city added here shares the name key city_a.
    void AddCity(std::int32_t id, float x, float z, std::int32_t type, std::int32_t region,
                 std::vector<std::int32_t> showMarks = {}) {
        ExcelToProtobuf::City c;
        c.set_id(id);
        c.set_x(x);
        c.set_z(z);
        c.set_type(type);
        c.set_region(region);
        c.set_name("city_a");
        for (auto s : showMarks) c.add_spec_show(s);
        AddRow("Table_City", tables_test::Entry(id, c));
    }
    // The callback writes to a local by reference, so it has to run before this returns; Step(1)
    // gives the opening its frame. The callback calls OnShow itself, with no data. If the screen
    // does not come, the result is null.
    std::shared_ptr<UIHudMap> Open() {
        std::shared_ptr<UIHudMap> screen;
        ui().ShowUIAsync(UIHudMap::kName, [&screen](const std::shared_ptr<engine::GameObject>& go) {
            screen = go->GetComponent<UIHudMap>();
            screen->OnShow(app::UIComponent::NoData());
        });
        Step(1);
        return screen;
    }
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s); }
    // Null means that the point is still waiting or was never made: a city enters DicCityPoint
    // when its point comes up, not when the map opens.
    static std::shared_ptr<engine::GameObject> Point(const UIHudMap& s, std::int32_t id) {
        for (const auto& [cid, go] : s.DicCityPoint) {
            if (cid == id) return go;
        }
        return nullptr;
    }
    // Counts direct children by exact name, which tells two badges of the same name apart from
    // one, where a Find would stop at the first.
    static int Children(const std::shared_ptr<engine::Transform>& t, const std::string& name) {
        int count = 0;
        for (int i = 0; i < t->childCount(); ++i) count += t->GetChild(i)->gameObject()->GetName() == name;
        return count;
    }

    std::shared_ptr<world::PlayerTroopData> own;
    std::map<std::int32_t, std::int64_t> owners;
    // City ids in these tests start at 1, so 0 means that no city is blocked and none is the
    // revive city.
    std::int32_t blocked = 0, revive = 0;
    std::int64_t kingdom = 0;
    std::vector<std::int32_t> airdrops;
    std::vector<std::int32_t> flights;
};

TEST_F(UIHudMapTest, PointsComeUpNearestFirstOnTheRealTimeClockWithTheirBadges) {
    AddCity(1, 1024, 1024, 2, 0, {900});
    AddCity(2, 2024, 1024, 2, 1);  // 1000 units away: 1.25 s
    airdrops = {2};
    revive = 2;
    auto screen = Open();
    ASSERT_TRUE(screen);
    // With the time scale at zero a wait on scaled time would never end, so the second point can
    // come up only if the wait ignores the scale.
    engine::Time::SetTimeScale(0.0f);  // the points wait in real time
    Step(2);
    auto centre = Point(*screen, 1);
    ASSERT_TRUE(centre) << "no distance: the first frame";
    const Vector3 p = centre->transform()->localPosition();
    EXPECT_NEAR(p.x, -14.2f, 0.05f);
    EXPECT_NEAR(p.y, -56.8f, 0.05f);
    EXPECT_EQ(centre->GetName(), "1");
    EXPECT_EQ(screen->mMapPlayerPointRoot->localPosition().x, p.x) << "the own marker sits on the troop";
    // Siblings are drawn in child order, later ones on top, so the marker has to be the last child
    // even after a point has been added beside it.
    EXPECT_EQ(centre->transform()->parent()->GetChild(centre->transform()->parent()->childCount() - 1),
              screen->mMapPlayerPointRoot)
        << "the own marker stays drawn above the points";
    auto icon = ui::UIFind::Get<engine::Image>(centre->transform(), "mCapitalIcon");
    EXPECT_EQ(icon->sprite(), "icon_town");
    EXPECT_EQ(icon->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta(), Vector2(50, 50));
    EXPECT_EQ(ui::UIFind::Get<engine::Text>(centre->transform(), "mCapitalIcon/mCapitalText")->text(), "Aden");
    auto res = centre->transform()->Find("res");
    ASSERT_TRUE(res);
    EXPECT_EQ(ui::UIFind::Get<engine::Image>(res, "BGMask/mResIcon")->sprite(), "icon_wheat");
    EXPECT_EQ(ui::UIFind::Get<engine::Image>(res, "BGMask/mResBG")->sprite(), "UI_Item_BG1_03");

    // The wait is the distance divided by 800, here 1000 / 800 = 1.25 s. After 1.2 s the point
    // must still be missing, and the next 0.1 s carries the clock past it.
    Seconds(1.2f);
    EXPECT_FALSE(Point(*screen, 2));
    Seconds(0.1f);
    auto far = Point(*screen, 2);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->transform()->Find("res")) << "no products, no badge";
    // City 2 is named both in airdrops and in revive, and each adds its own child called "air".
    EXPECT_EQ(Children(far->transform()->Find("mCapitalIcon"), "air"), 2) << "airdrop and revive";
    // The time scale is a static engine setting, so it goes back to normal before the next test.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(UIHudMapTest, TheKingdomViewFillsTheRegionArraysAndSkipsBadRows) {
    AddCity(1, 100, 100, 2, 3, {900});
    owners[1] = 102;
    AddCity(2, 100, 100, 2, 200);  // outside the 96 regions: skipped
    owners[2] = 101;
    AddCity(3, 100, 100, 3, 4);
    owners[3] = 199;  // colour index 99: beyond the array
    AddCity(4, 100, 100, 1, 5);  // type 1: not coloured
    owners[4] = 101;
    AddCity(5, 100, 100, 2, 6);  // no owner: colour 0
    auto screen = Open();
    // The cities lie 924 units off on both axes, about 1307 in all, which is a wait of some 1.63
    // s.
    Seconds(2.0f);  // every point is up
    const int n = 3;
    auto material = screen->mHudMap->material();
    ASSERT_TRUE(material);
    auto regions = material->GetFloatArray("_regionIndexes");
    ASSERT_EQ(regions.size(), 96u);
    // The plain map points all 96 regions at index n + 1 = 4, the last slot of the colour array.
    for (float r : regions) EXPECT_EQ(r, n + 1) << "plain map";
    EXPECT_EQ(material->GetVectorArray("_Colors")[0].w, 0.0f);

    screen->mModeSwitchBtn2->SetValue(1.0f);
    // regions is a local copy, so it has to be fetched again once the slider has switched the
    // view.
    regions = material->GetFloatArray("_regionIndexes");
    const auto colors = material->GetVectorArray("_Colors");
    // Five slots for three kingdoms: 0 for a city without an owner, 1 to 3 for the kingdoms, and 4
    // for regions that get no kingdom colour.
    ASSERT_EQ(colors.size(), static_cast<std::size_t>(n + 2));
    // City 1 lies in region 3 and belongs to 102, hence index 2.
    EXPECT_EQ(regions[3], 2);
    EXPECT_EQ(regions[4], n + 1) << "an owner past the colours gets the transparent last one";
    EXPECT_EQ(regions[5], n + 1);
    EXPECT_EQ(regions[6], 0);
    EXPECT_NEAR(colors[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(colors[1].w, 0.8f, 0.01f);
    EXPECT_EQ(colors[3].w, 1.0f) << "an unreadable colour: black at the view's alpha";
    EXPECT_EQ(colors[n + 1].w, 1.0f);
    EXPECT_TRUE(screen->mIcon2->gameObject()->activeSelf());
    EXPECT_FALSE(screen->mIcon1->gameObject()->activeSelf());

    screen->mModeSwitchBtn2->SetValue(0.0f);
    // Shrinking takes time, so half a second passes first; the badge stays in the tree at scale
    // zero and is not removed.
    Seconds(0.5f);
    EXPECT_EQ(Point(*screen, 1)->transform()->Find("res")->localScale().x, 0.0f) << "badges shrink on the plain map";
}

TEST_F(UIHudMapTest, ThePopUpTellsWhyTeleportingIsNotAllowedAndTeleports) {
    // The city stands on the own troop, so its point needs no wait and two frames are enough. The
    // same product is given twice, which makes two list entries.
    AddCity(7, 1024, 1024, 2, 0, {900, 900});
    owners[7] = 102;
    auto screen = Open();
    Step(2);
    struct Case {
        std::int64_t player;
        bool blockedCity;
        const char* line;
    };
    const Case cases[] = {{0, true, "ErrorKey:ui_map_txt_04"}, {101, true, "ErrorKey:ui_map_txt_02"},
                          {102, true, "ErrorKey:ui_map_txt_04"}, {101, false, nullptr}};
    for (const auto& c : cases) {
        // Both values are set before the click because the hooks read them when the screen asks.
        kingdom = c.player;
        blocked = c.blockedCity ? 7 : 0;
        Point(*screen, 7)->GetComponent<engine::Button>()->Click();
        EXPECT_EQ(screen->NowChooseCity, 7);
        // No time passes between the clicks, so the page is caught at the start of its slide: x
        // equals the screen width here and reaches 0 after the 0.6 s stepped below.
        EXPECT_EQ(screen->mMapPopPage->anchoredPosition().x, static_cast<float>(engine::Screen::width()))
            << "each click starts from the right edge";
        EXPECT_EQ(screen->mTeleportBtn->gameObject()->activeSelf(), c.line == nullptr);
        if (c.line) {
            EXPECT_EQ(screen->mLimitText1->text(), c.line) << c.player;
            EXPECT_EQ(screen->mLimitBG->color(), app::ColorInstance::Instance().GetColor("red_02"));
        }
        EXPECT_EQ(screen->ListSpec.size(), 2u) << "the list is rebuilt, not appended";
    }
    EXPECT_EQ(screen->mDesc->text(), "Aden of Greens");
    EXPECT_EQ(screen->mTopImgName->text(), "X:1024 Y1024");
    Seconds(0.6f);
    EXPECT_EQ(screen->mMapPopPage->anchoredPosition().x, 0.0f);
    screen->mTeleportBtn->Click();
    Step(1);
    EXPECT_FALSE(ui().FindOpen(UIHudMap::kName)) << "teleporting closes the map";
    // One positive entry: the clicks on the point recorded no flight, and the button sent a single
    // one with fly set.
    EXPECT_EQ(flights, std::vector<std::int32_t>{7});
}

TEST_F(UIHudMapTest, ZoomPinchAndReturn) {
    own->pos = Vector3(700, 0, 1300);  // off the world's centre, so that a wrong zoom origin shows
    AddCity(1, 900, 1100, 2, 0);
    // The screen-space canvas of the shipped boot scene's interface root, for screen rectangles.
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::RectTransform>()->SetSizeDelta(Vector2(1920, 1080));
    auto screen = Open();
    // The city is about 283 units from the troop, so its point is up after roughly 0.35 s.
    Seconds(1.0f);
    const auto rectOf = [](const std::shared_ptr<engine::GameObject>& go) {
        return engine::UIHitTest::ScreenRect(*go->GetComponent<engine::RectTransform>()).value();
    };
    const auto centreOf = [&](const std::shared_ptr<engine::GameObject>& go) {
        const engine::Rect r = rectOf(go);
        return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    };
    // The picture fills the content; the own marker opens inside the map's view (in its middle
    // unless the map's edge holds it), clear of the bands of controls at the top and the bottom of
    // the screen.
    auto marker = screen->mMapPlayerPointRoot->gameObject();
    auto picture = screen->mHudMap->gameObject();
    auto content = screen->mMapContent->gameObject();
    auto city = Point(*screen, 1);
    ASSERT_TRUE(city);
    const engine::Rect view = rectOf(ui::UIFind::Object(screen->transform()->Find("mHudMapScrollRect")));
    const Vector2 at = centreOf(marker);
    EXPECT_GT(at.x, view.x + 100.0f);
    EXPECT_LT(at.x, view.x + view.width - 100.0f);
    EXPECT_NEAR(at.y, view.y + view.height * 0.5f, 0.5f);
    EXPECT_GE(view.y, 100.0f);
    EXPECT_LE(view.y + view.height, 1080.0f - 150.0f);
    // Gives a screen point as a fraction of the picture's width and height. The picture is
    // measured anew on each call, so fractions taken before and after a zoom can be compared
    // although the picture has doubled in size.
    const auto onPicture = [&](const Vector2& p) {
        const engine::Rect r = rectOf(picture);
        return Vector2((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    };
    const Vector2 cityOnPicture = onPicture(centreOf(city));
    const Vector2 middle(view.x + view.width * 0.5f, view.y + view.height * 0.5f);
    // Taken before the slider moves, as the reference for the check that zooming leaves the middle
    // of the view over the same spot.
    const Vector2 middleOnPicture = onPicture(middle);
    const Vector2 size = screen->mMapDefaultSize;
    // Slider 1 means twice the default size. The content grows by its size and the point layer by
    // its scale, and the two must agree or the points would drift off their places.
    screen->mLeftSlider->SetValue(1.0f);
    EXPECT_EQ(screen->mMapContent->sizeDelta(), Vector2(size.x * 2, size.y * 2));
    EXPECT_EQ(screen->Ga_PointParent->transform()->localScale().x, 2.0f);
    // The picture grows with the content, and the points stay on their places of it.
    const engine::Rect grown = rectOf(picture), whole = rectOf(content);
    EXPECT_NEAR(grown.width, size.x * 2, 0.5f);
    EXPECT_NEAR(grown.x, whole.x, 0.5f);
    EXPECT_NEAR(grown.y, whole.y, 0.5f);
    EXPECT_NEAR(onPicture(centreOf(city)).x, cityOnPicture.x, 1e-3f);
    EXPECT_NEAR(onPicture(centreOf(city)).y, cityOnPicture.y, 1e-3f);
    EXPECT_NEAR(onPicture(middle).x, middleOnPicture.x, 1e-3f) << "the view keeps its place";
    EXPECT_NEAR(onPicture(middle).y, middleOnPicture.y, 1e-3f);
    // A pinch step is added to the slider and held within 0 and 1: 1 + 0.05 stays 1, 0 - 0.05
    // stays 0, and 0 + 0.05 gives 0.05.
    screen->PinchStep(0.05f);
    EXPECT_EQ(screen->mLeftSlider->value(), 1.0f);
    screen->mLeftSlider->SetValue(0.0f);
    screen->PinchStep(-0.05f);
    EXPECT_EQ(screen->mLeftSlider->value(), 0.0f);
    screen->PinchStep(0.05f);
    EXPECT_NEAR(screen->mLeftSlider->value(), 0.05f, 1e-6f);

    auto& camera = world::CameraManager::Instance();
    // CameraManager is a single shared instance, so the test gives it a transform and a zoom of
    // its own before the return button is used.
    camera.cameraTran = engine::GameObject::Create("camera")->transform();
    camera.ZoomValue = 0.65f;
    screen->mReturnBtn->Click();
    Step(1);
    EXPECT_FALSE(ui().FindOpen(UIHudMap::kName));
    EXPECT_EQ(camera.ZoomValue, 0.65f) << "below 0.7 the zoom stays";
    auto again = Open();
    // Returning caps the zoom at 0.7: 0.95 comes down to it, while the 0.65 before was left alone.
    camera.ZoomValue = 0.95f;
    again->mReturnBtn->Click();
    Step(1);
    EXPECT_EQ(camera.ZoomValue, 0.7f);
}

TEST_F(UIHudMapTest, ASecondOpeningAndACloseDropTheWaitingPoints) {
    AddCity(1, 2024, 1024, 2, 0);  // 1.25 s away
    auto screen = Open();
    // Holding the pointer keeps the memory, not the engine object, so Alive can still report that
    // the layer was destroyed.
    auto firstLayer = screen->Ga_PointParent;
    screen->OnShow(app::UIComponent::NoData());
    EXPECT_FALSE(engine::Alive(firstLayer)) << "the earlier layer is destroyed";
    EXPECT_TRUE(engine::Alive(screen->Ga_PointParent));
    // The own marker sits in the same layer as the points, so it has to be moved to the new layer
    // or it would go down with the earlier one.
    EXPECT_EQ(screen->mMapPlayerPointRoot->parent(), screen->Ga_PointParent->transform());
    // Past the 1.25 s of either opening, so a point still waiting from the first would have come
    // up by now as well.
    Seconds(1.5f);
    EXPECT_EQ(screen->DicCityPoint.size(), 1u) << "one point, from the second opening";

    ui().CloseUI(UIHudMap::kName);
    Step(1);
    auto other = Open();
    // A weak pointer, so that the test does not itself keep the layer alive; the check below holds
    // whether the object is destroyed or already freed.
    std::weak_ptr<engine::GameObject> layer = other->Ga_PointParent;
    // Called directly with no city chosen, which is why the recorded flight is 0.
    other->OnButtonClick_mTeleportBtn();  // closed while its point waits
    Step(1);
    EXPECT_FALSE(ui().FindOpen(UIHudMap::kName));
    EXPECT_FALSE(engine::Alive(layer.lock()));
    // Longer than the 1.25 s wait, so a routine that had outlived the screen would have run by the
    // end of it.
    Seconds(2.0f);  // the waiting routine never runs
    EXPECT_EQ(flights, std::vector<std::int32_t>{0});
}

}  // namespace

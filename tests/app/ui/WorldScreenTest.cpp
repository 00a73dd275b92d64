/*
 * Places screens in the world, either at a fixed point or under a parent they follow, and checks
 * their position, direction, scale and reuse. The manager keeps a record for each under a key made
 * of name and id; closing a screen removes the record and returns a living object to the pool,
 * from which a later opening takes it again. Placement happens on opening, while the offset of a
 * following screen is applied only by an explicit update. The same fixture also covers the
 * materials that turn images grey and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/resources/SceneObjectPoolManager.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using uitest::Events;
using uitest::RecordingScreen;

// Only the UIMapWidgets template has a Canvas, so the camera assignment is checked on that one.
// UICityLife is the plain screen used for following a parent.
class WorldScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        AddTemplate("UIMapWidgets", R"({"name": "UIMapWidgets", "components": [
            {"type": "Canvas", "fields": {"renderMode": 2}}, {"type": "UIPanelBinding"}]})");
        AddTemplate("UICityLife", R"({"name": "UICityLife", "components": [{"type": "UIPanelBinding"}]})");
        AddAsset("Mat_Gray", "material", R"({"shader": "UI/Gray"})");
        AddAsset("Mat_Default", "material", R"({"shader": "UI/Default"})");
        UsePack();
        RegisterScreens({"UIMapWidgets", "UICityLife"});
        cameraObj = engine::GameObject::Create("Camera");
        camera = cameraObj->transform();
        camera->SetEulerAngles(engine::Vector3(0, 90, 0));  // looks along +x
        cameraComponent = cameraObj->AddComponent<RecordingScreen>();
        // The provider hands out the component as its base type while sharing ownership, so the
        // canvas can later be compared with this very object.
        ui().SetMainCameraProvider([this] { return std::static_pointer_cast<engine::Component>(cameraComponent); });
    }

    // Compares each axis with a small absolute tolerance, because rotations and scales leave
    // rounding errors that exact comparison would reject.
    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    std::shared_ptr<engine::GameObject> cameraObj;
    std::shared_ptr<engine::Transform> camera;
    std::shared_ptr<RecordingScreen> cameraComponent;
};

TEST_F(WorldScreenTest, KeysJoinNameAndId) {
    // The id follows the name directly in decimal, with no separator and with its minus sign kept.
    EXPECT_EQ(app::UIManager::Key3D("UIMapWidgets", 42), "UIMapWidgets42");
    EXPECT_EQ(app::UIManager::Key3D("UIMapWidgets", -7), "UIMapWidgets-7");
}

TEST_F(WorldScreenTest, AtAPlaceTheScreenFacesTheCameraAndComesBackFromThePoolWithItsScale) {
    int calls = 0;
    std::shared_ptr<engine::GameObject> shown;
    auto cb = [&](const std::shared_ptr<engine::GameObject>& go) {
        ++calls;
        shown = go;
    };
    ui().Show3DUIAsyn("UIMapWidgets", engine::Vector3(10, 0, 5), 1, camera, cb, 3);
    // The first opening has already taken the key UIMapWidgets1, although its callback is still
    // waiting. The repeat adds no record and its callback never runs, so the count ends at 1.
    ui().Show3DUIAsyn("UIMapWidgets", engine::Vector3(10, 0, 5), 1, camera, cb, 3);  // same key: nothing
    ASSERT_EQ(ui().ui3DDics().size(), 1u);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Screen(shown)->starts, 1);

    auto t = shown->transform();
    EXPECT_EQ(t->parent(), hud3d->transform());
    // The last argument raises the place: y is 0 + 3, while x and z stay at 10 and 5.
    ExpectNear(t->position(), engine::Vector3(10, 3, 5));
    ExpectNear(t->forward(), camera->forward());
    ExpectNear(t->localScale(), engine::Vector3(0.005f, 0.005f, 0.005f));
    const auto& rec = ui().ui3DDics().at("UIMapWidgets1");
    // A screen at a place stores its raised position and no parent, which is what keeps it apart
    // from one that follows.
    EXPECT_FALSE(rec.useOffset);
    EXPECT_EQ(rec.parent, nullptr);
    ExpectNear(rec.position, engine::Vector3(10, 3, 5));
    EXPECT_EQ(shown->GetComponent<engine::Canvas>()->worldCamera(), cameraComponent);

    ui().Close3DUI("UIMapWidgets", 1);
    // Closing hides and deactivates the object but does not destroy it, so the test can go on
    // reading it through its pointer.
    EXPECT_EQ(Screen(shown)->hides, 1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(ui().ui3DDics().empty());
    ui().Close3DUI("UIMapWidgets", 1);  // absent key: nothing
    EXPECT_EQ(Screen(shown)->hides, 1);

    // Reused: same object, same scale, not started again.
    shown->transform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
    // The id is 2 this time and the object is still the same one, so the pool goes by the template
    // and not by the key.
    auto again = ui().Show3DUI("UIMapWidgets", engine::Vector3(0, 0, 0), 2, camera, 0);
    EXPECT_EQ(again, shown);
    EXPECT_TRUE(again->activeSelf());
    ExpectNear(again->transform()->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
    Step();
    EXPECT_EQ(Screen(again)->starts, 1);
}

TEST_F(WorldScreenTest, FollowingAParentTheOffsetTakesEffectAtTheNextUpdate) {
    auto troop = engine::GameObject::Create("Troop");
    troop->transform()->SetPosition(engine::Vector3(100, 0, 100));
    auto go = ui().Show3DUI("UICityLife", troop->transform(), 9, camera);
    Step();
    auto t = go->transform();
    EXPECT_EQ(t->parent(), troop->transform());
    // A frame alone does not move the screen off its parent's origin; that takes the update below.
    ExpectNear(t->localPosition(), engine::Vector3(0, 0, 0));
    ExpectNear(t->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(ui().ui3DDics().at("UICityLife9").useOffset);

    // The second screen stands at a fixed place and serves as the control: an update limited to
    // following screens must leave it where it is.
    auto place = ui().Show3DUI("UIMapWidgets", engine::Vector3(1, 1, 1), 1, camera, 0);
    const auto placeBefore = place->transform()->position();
    ui().Update3dUI(camera, false);  // only screens that follow a parent
    // Raised by the offset, then 0.5 towards the camera (against its forward, +x here).
    ExpectNear(t->position(), engine::Vector3(99.5f, 2, 100));
    ExpectNear(t->forward(), camera->forward());
    ExpectNear(place->transform()->position(), placeBefore);

    // A screen destroyed elsewhere: skipped by updates, and closing only drops its key.
    engine::EngineObject::Destroy(go);
    EXPECT_NO_THROW(ui().Update3dUI(camera, true));
    ui().Close3DUI("UICityLife", 9);
    EXPECT_EQ(ui().ui3DDics().count("UICityLife9"), 0u);
    ASSERT_FALSE(Events().empty());
    // OnDestroy is still the last event, so neither the update nor the close reached the dead
    // screen.
    EXPECT_EQ(Events().back(), "UICityLife(Clone):OnDestroy");
}

TEST_F(WorldScreenTest, GreyAndNormalImagesGetANewMaterialEachTime) {
    auto go = engine::GameObject::Create("Icon");
    auto image = go->AddComponent<engine::Image>();
    auto raw = go->AddComponent<engine::RawImage>();
    ui().SetImgGray(image);
    // Holding the first material keeps its address in use, so the inequality below really means a
    // second material. The two still share one shader.
    auto first = image->material();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shader()->GetName(), "UI/Gray");
    ui().SetImgGray(image);
    EXPECT_NE(image->material(), first);
    EXPECT_EQ(image->material()->shader(), first->shader());
    // The same call also takes a RawImage, not just an Image.
    ui().SetImgNormal(raw);
    EXPECT_EQ(raw->material()->shader()->GetName(), "UI/Default");
    // An unknown material name gives null instead of throwing.
    EXPECT_EQ(ui().GetShader("NoSuchMaterial"), nullptr);
}

}  // namespace

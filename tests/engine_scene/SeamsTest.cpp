// Where the engine's facilities meet: a mesh collider from a render mesh, light tweens on the
// render light, and touch picking from a camera ray into the physics world.
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/tween/TweenEngine.h"
#include "tests/engine_scene/SceneFixture.h"

namespace scenetest {
namespace {

using namespace engine;

using SeamsTest = SceneTest;

TEST_F(SeamsTest, AMeshColliderTakesEverySubMeshOfARenderMesh) {
    // Two sub-meshes: a floor quad at y 0 and a wall quad at x 5.
    auto mesh = std::make_shared<Mesh>("floor and wall");
    const Vector3 v[] = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {5, 4, -5}, {5, 0, 5}, {5, 4, 5}};
    mesh->SetVertices(v);
    mesh->SetSubMeshCount(2);
    const std::int32_t floor[] = {0, 2, 1, 1, 2, 3};
    const std::int32_t wall[] = {4, 5, 6, 5, 7, 6};
    mesh->SetTriangles(floor, 0);
    mesh->SetTriangles(wall, 1);
    auto shape = CollisionMesh::FromMesh(*mesh);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->triangleCount(), 4);
    EXPECT_EQ(shape->vertices(), mesh->vertices());

    auto go = GameObject::Create("room");
    go->transform()->SetPosition(Vector3(100, 0, 0));
    go->AddComponent<MeshCollider>()->SetSharedMesh(shape);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(100, 2, 0), Vector3::right()), hit));
    EXPECT_NEAR(hit.point.x, 105.0f, 1e-4f) << "the second sub-mesh collides too";
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(101, 2, 1), Vector3::down()), hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);

    LogCapture log;
    EXPECT_EQ(CollisionMesh::FromMesh(Mesh("empty")), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The tweens of a light work on the render light itself; an easing that overshoots its end never
// hands the light a negative intensity, which it would refuse (one log line a frame, the light
// left bright).
TEST_F(SeamsTest, LightTweensDriveTheRenderLight) {
    auto light = GameObject::Create("sun")->AddComponent<Light>();
    TweenEngine::ColorTo(light, Color::red(), 0.1f);
    TweenEngine::IntensityTo(light, 5.0f, 0.1f);
    FrameLoop::Instance().StepFrames(1, 0.05f);
    EXPECT_NEAR(light->color().g, 0.5f, 1e-4f);
    EXPECT_NEAR(light->intensity(), 3.0f, 1e-4f);
    FrameLoop::Instance().StepFrames(1, 0.05f);
    EXPECT_EQ(light->color(), Color::red());
    EXPECT_EQ(light->intensity(), 5.0f);

    LogCapture log;
    TweenEngine::IntensityTo(light, 0.0f, 1.0f)->SetEase(Ease::OutBack);
    float lowest = 5.0f;
    for (int i = 0; i < 19; ++i) {
        FrameLoop::Instance().StepFrames(1, 0.05f);
        lowest = std::min(lowest, light->intensity());
    }
    EXPECT_EQ(lowest, 0.0f) << "held at dark while the curve overshoots";
    FrameLoop::Instance().StepFrames(1, 0.05f);
    EXPECT_EQ(light->intensity(), 0.0f);
    EXPECT_TRUE(log.Entries().empty());

    // The light's tweens stop with it.
    TweenEngine::ColorTo(light, Color::white(), 1.0f);
    EXPECT_EQ(TweenEngine::Instance().TweensOf(light.get()), 1u);
    EngineObject::Destroy(light->gameObject());
    FrameLoop::Instance().StepFrames(1, 0.05f);
    EXPECT_EQ(TweenEngine::Instance().TweensOf(light.get()), 0u);
    EXPECT_EQ(light->color(), Color::red());
}

// Picks what a touch lands on, as the map's tap handler does: the main camera's ray through the
// touch into the physics world. Whatever is picked is destroyed from inside the pick.
class Picker : public Component {
public:
    int layerMask = Physics::kDefaultRaycastLayers;
    std::vector<std::string> picked;

protected:
    void Update() override {
        for (const Touch& t : Input::touches()) {
            if (t.phase != TouchPhase::Began) continue;
            auto cam = Camera::main();
            RaycastHit hit;
            if (!cam || !Physics::Raycast(cam->ScreenPointToRay(Vector3(t.position.x, t.position.y, 0)), hit, 500.0f,
                                          layerMask)) {
                picked.emplace_back("-");
                continue;
            }
            picked.push_back(hit.collider->gameObject()->GetName());
            if (hit.collider->gameObject()->GetName() != "Terrain") EngineObject::Destroy(hit.collider->gameObject());
        }
    }
};

TEST_F(SeamsTest, TouchesPickThroughTheCameraRayNearestFirst) {
    auto terrain = Terrain::CreateTerrainGameObject(Heights());
    // Two blocks on one line of sight, the nearer on the pick-up layer, and a trigger in front.
    auto near = Block("Near", 20, 32, Vector3(2, 2, 2));
    auto far = Block("Far", 30, 32, Vector3(2, 6, 2));
    near->SetLayer(LayerMask::kWalkableObject);
    auto trigger = GameObject::Create("Trigger");
    trigger->transform()->SetPosition(near->transform()->position() - Vector3(3, 0, 0));
    auto zone = trigger->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize(Vector3(1, 4, 4));
    Physics::SetQueriesHitTriggers(false);

    auto camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition(Vector3(5, near->transform()->position().y, 32));
    camGo->transform()->LookAt(near->transform()->position());
    auto cam = camGo->AddComponent<Camera>();
    cam->SetMain(true);
    const Vector3 s = cam->WorldToScreenPoint(near->transform()->position());
    ASSERT_NEAR(s.x, 160.0f, 1e-3f);
    ASSERT_NEAR(s.y, 90.0f, 1e-3f);

    auto picker = GameObject::Create("Picker")->AddComponent<Picker>();
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    auto tap = [&](const Vector2& at) {
        input->TouchDown(0, at);
        input->TouchUp(0);
        Step();
        Step();
    };
    tap(Vector2(160, 90));  // the near block, through the trigger
    tap(Vector2(160, 90));  // the far one behind it, the near one being gone
    tap(Vector2(160, 10));  // the ground below
    tap(Vector2(160, 175)); // the sky
    EXPECT_EQ(picker->picked, (std::vector<std::string>{"Near", "Far", "Terrain", "-"}));
    EXPECT_FALSE(near->IsAlive());
    EXPECT_FALSE(far->IsAlive());

    // Picking pick-ups only: the layer mask passes over the block standing in front.
    auto again = Block("Again", 20, 32, Vector3(2, 2, 2));
    auto pickup = Block("Pickup", 30, 32, Vector3(2, 6, 2));
    pickup->SetLayer(LayerMask::kWalkableObject);
    picker->layerMask = 1 << LayerMask::kWalkableObject;
    picker->picked.clear();
    tap(Vector2(160, 90));
    tap(Vector2(160, 90));
    EXPECT_EQ(picker->picked, (std::vector<std::string>{"Pickup", "-"}));
    EXPECT_TRUE(again->IsAlive());
    (void)terrain;
}

}  // namespace
}  // namespace scenetest

// Cameras project for real: screen points of known positions, round trips, rays through screen
// points, and what a camera renders into the log.
#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderTexture.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// Compares each component with an absolute tolerance. A NaN on either side fails, because no
// difference with NaN lies within eps.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using CameraTest = RenderTest;

TEST_F(CameraTest, ScreenPointsOfKnownPositions) {
    // 90 degrees vertically on a 2:1 screen: at depth 10 the view spans y -10..10 and x -20..20.
    auto cam = MakeCamera({0, 0, 0});
    // Screen points are pixels from the bottom left of a 200 by 100 screen, with the depth as z.
    // For x 10 at depth 10, 10/20 of the half width gives (0.5 + 1) / 2 * 200 = 150. For y 5 at
    // depth 20 the half height is 20, so (0.25 + 1) / 2 * 100 = 62.5.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {100, 50, 10}},    // centre
        {{20, 10, 10}, {200, 100, 10}}, // top right corner
        {{-20, -10, 10}, {0, 0, 10}},   // bottom left corner
        {{10, 0, 10}, {150, 50, 10}},
        {{0, 5, 20}, {100, 62.5f, 20}},
    };
    for (const auto& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    // Behind the camera: mirrored, negative depth, as the projection gives it.
    ExpectNear(cam->WorldToScreenPoint({10, 0, -10}), {50, 50, -10});
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithScreenPoints) {
    auto cam = MakeCamera({3, 40, -30}, 60.0f);
    cam->transform()->LookAt(Vector3(10, 0, 20), Vector3::up());
    const Vector3 p(12, 3, 25);
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Vector3 ndc = cam->cullingMatrix().MultiplyPoint(p);
    // The matrix gives -1..1 across the view; this maps it to pixels, so -1 becomes 0 and 1
    // becomes 200.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 200, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 100, s.y, 1e-2f);
    // Camera space looks down -z: the depth is minus the view-space z.
    EXPECT_NEAR(-cam->worldToCameraMatrix().MultiplyPoint3x4(p).z, s.z, 1e-3f);
}

TEST_F(CameraTest, RoundTripsAndRaysThroughScreenPoints) {
    auto cam = MakeCamera({5, 30, -20}, 45.0f);
    cam->transform()->LookAt(Vector3(0, 0, 0), Vector3::up());
    for (const Vector3 p : {Vector3(0, 0, 0), Vector3(7, 1, 3), Vector3(-4, 10, 9)}) {
        // The z of a screen point is its depth, and that is what lets ScreenToWorldPoint find the
        // one point on the ray again.
        const Vector3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        const Ray ray = cam->ScreenPointToRay(s);
        // The projection below relies on unit length: only then is the dot product a distance
        // along the ray.
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        // The ray starts on the near plane and passes through the point.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        // The point of the ray nearest to p equals p only if the ray really passes through it.
        ExpectNear(ray.GetPoint(along), p, 2e-3f);
        // Measured along forward, not along the ray: the near plane is flat, so a ray near a
        // screen corner starts farther from the camera than nearClipPlane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane(), 1e-4f);
    }
    // The screen centre looks straight ahead.
    ExpectNear(cam->ScreenPointToRay({100, 50, 0}).direction, cam->transform()->forward(), 1e-5f);
}

TEST_F(CameraTest, RefusesWhatIsNotFinite) {
    LogCapture capture;
    auto cam = MakeCamera({0, 0, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Ray ray = cam->ScreenPointToRay({nan, 10, 0});
    EXPECT_EQ(ray.direction.sqrMagnitude(), 0.0f) << "a zero direction hits nothing";
    // A point that cannot be projected comes out as the screen centre at depth 0, never as NaN.
    ExpectNear(cam->WorldToScreenPoint({nan, 0, 1}), {100, 50, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {100, 50, 0});  // on the camera plane
    cam->SetFieldOfView(nan);
    cam->SetFieldOfView(180.0f);
    cam->SetClipPlanes(5.0f, 1.0f);
    // Refused values leave the old ones standing: the 90 degrees that the camera was made with,
    // and the near plane of 0.3.
    EXPECT_EQ(cam->fieldOfView(), 90.0f);
    EXPECT_EQ(cam->nearClipPlane(), 0.3f);
    // An exact count over everything since the capture began, camera creation included, so one
    // message more or less fails.
    EXPECT_EQ(capture.Entries().size(), 5u);
}

// A camera whose object stands at a NaN position (or turned by a NaN) computes nothing non-finite.
TEST_F(CameraTest, ACameraAtANonFinitePlacementGivesFiniteAnswers) {
    LogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "rotation" : "position");
        // A new camera for each pass, so the rotation pass stands at a finite position and tests
        // the rotation alone.
        auto cam = MakeCamera({0, 0, 0});
        if (turned) {
            cam->transform()->SetRotation(Quaternion(nan, 0, 0, 1));
        } else {
            cam->transform()->SetPosition({nan, 1, 2});
        }
        const Ray ray = cam->ScreenPointToRay({100, 50, 0});
        EXPECT_TRUE(std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) && std::isfinite(ray.origin.z));
        // The zero direction tells callers that there is no ray, as for a NaN screen point.
        EXPECT_EQ(ray.direction.sqrMagnitude(), 0.0f);
        const Vector3 world = cam->ScreenToWorldPoint({100, 50, 10});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
        const Vector3 screen = cam->WorldToScreenPoint({0, 0, 10});
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z));
        EXPECT_TRUE(cam->worldToCameraMatrix().IsFinite());
    }
}

// Camera views recorded in one frame are capped; the rest are counted as dropped.
TEST_F(CameraTest, CameraRecordsOfAFrameAreCapped) {
    auto& log = RenderLog::Instance();
    for (std::size_t i = 0; i < RenderLog::kMaxCamerasPerFrame + 10; ++i) log.AddCamera(CameraRecord{});
    EXPECT_EQ(log.current().cameras.size(), RenderLog::kMaxCamerasPerFrame);
    EXPECT_EQ(log.current().droppedCameras, 10);
    // Ending the frame clears both the list and the dropped count, so the next record finds room
    // again.
    log.EndFrame();
    EXPECT_EQ(log.current().droppedCameras, 0);
    log.AddCamera(CameraRecord{});
    EXPECT_EQ(log.current().cameras.size(), 1u);
}

TEST_F(CameraTest, MainCameraAndTheFirstCameraUnderAnObject) {
    auto rig = GameObject::Create("CameraManager");
    auto child = GameObject::Create("Main Camera");
    child->transform()->SetParent(rig->transform());
    // Made inactive before the camera is added, so the camera has not been active at any moment
    // when FirstUnder and main are asked.
    child->SetActive(false);
    auto cam = child->AddComponent<Camera>();
    cam->SetMain(true);
    EXPECT_EQ(Camera::FirstUnder(*rig->transform()), cam) << "inactive ones included";
    EXPECT_EQ(Camera::main(), nullptr) << "only an active, enabled camera is the main one";
    // The main mark survives being inactive: activating the object is enough, without a second
    // SetMain.
    child->SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, EachEnabledCameraRendersItsViewEveryFrame) {
    auto a = MakeCamera({0, 0, 0});
    auto b = MakeCamera({0, 10, 0});
    auto go = GameObject::Create("ground");
    go->SetLayer(4);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Quad());
    auto renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Mat());
    renderer->SetShadowCastingMode(ShadowCastingMode::Off);
    // Each layer has one bit in the mask. This clears bit 4 alone, so the camera still sees all
    // other layers.
    b->SetCullingMask(~(1 << 4));
    Step();
    // Both views are recorded, even the one whose mask leaves it nothing to draw.
    ASSERT_EQ(Frame().cameras.size(), 2u);
    EXPECT_EQ(Frame().cameras[0].cameraId, a->GetInstanceID());
    const auto draws = Frame().DrawsOf(DrawSource::Renderer);
    ASSERT_EQ(draws.size(), 1u) << "the second camera's mask leaves layer 4 out";
    EXPECT_EQ(draws[0]->cameraId, a->GetInstanceID());
    EXPECT_FALSE(draws[0]->castShadows);
    EXPECT_EQ(draws[0]->layer, 4);

    a->SetEnabled(false);
    // Only b is left, and its mask leaves the ground out, so there is a view without draws.
    Step();
    ASSERT_EQ(Frame().cameras.size(), 1u);
    EXPECT_TRUE(Frame().DrawsOf(DrawSource::Renderer).empty());
}

TEST_F(CameraTest, RenderingOneFrameIntoATargetWithACommandBuffer) {
    auto cam = MakeCamera({0, 600, 0});
    // While disabled the camera is skipped by the frame, so the explicit Render below is the only
    // source of records.
    cam->SetEnabled(false);
    auto rt = RenderTexture::GetTemporary(1024, 1024, 0, RenderTextureFormat::ARGB32);
    ASSERT_TRUE(rt);
    EXPECT_EQ(RenderTexture::temporaryCount(), 1);
    cam->SetTargetTexture(rt);
    // An empty mask leaves out every layer, so the draws come from the command buffer alone.
    cam->SetCullingMask(0);
    EXPECT_EQ(cam->pixelWidth(), 1024);

    auto buffer = std::make_shared<CommandBuffer>("decal");
    Matrix4x4 m[3] = {Matrix4x4::Translate({1, 0, 0}), Matrix4x4::Translate({2, 0, 0}), Matrix4x4::Translate({3, 0, 0})};
    // Three matrices are passed but the count is 2, so the third must not be recorded.
    buffer->DrawMeshInstanced(Quad(), 0, Mat(), -1, m, 2);
    cam->AddCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);
    m[0] = Matrix4x4::zero();  // the command took a copy
    cam->Render();
    cam->RemoveAllCommandBuffers();
    cam->SetTargetTexture(nullptr);
    RenderTexture::ReleaseTemporary(rt);
    // A second release of the same texture must change nothing; the count stays at 0 instead of
    // going negative.
    RenderTexture::ReleaseTemporary(rt);
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);
    EXPECT_EQ(rt->renderCount(), 1);

    // No frame has ended yet, so the records are still in current(). After the Step below, Frame()
    // holds them.
    const auto& frame = RenderLog::Instance().current();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].target, rt);
    const auto draws = frame.DrawsOf(DrawSource::CommandBuffer);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0]->matrices.size(), 2u);
    EXPECT_EQ(draws[0]->matrices[0], Matrix4x4::Translate({1, 0, 0}));
    Step();
    EXPECT_EQ(Frame().cameras.size(), 1u) << "a disabled camera renders only when asked";
}

}  // namespace

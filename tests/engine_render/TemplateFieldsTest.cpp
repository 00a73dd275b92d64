// Scene templates name the rendering components and set their fields; bad values are refused.
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;

namespace {

using TemplateFieldsTest = rendertest::RenderTest;

// Builds a whole rig from JSON and reads the fields back through the components. Refused values
// keep the component's default, while the rest of the template is still built.
TEST_F(TemplateFieldsTest, ARigWithACameraALightAndAModel) {
    LogCapture capture;
    auto root = TemplateReader::Build(nlohmann::json::parse(R"({
        "name": "CameraManager",
        "children": [
            {"name": "Main Camera", "components": [
                {"type": "Camera", "fields": {"fieldOfView": 40, "farClipPlane": 3000, "cullingMask": 5, "main": true}}]},
            {"name": "Wide", "components": [{"type": "Camera", "fields": {"fieldOfView": 500, "nearClipPlane": -1}}]},
            {"name": "Directional Light", "components": [
                {"type": "Light", "fields": {"color": [1, 0.9, 0.8], "intensity": 1.5}}]},
            {"name": "model", "components": [
                {"type": "Animator", "fields": {"states": ["idle", "move", "fight", "dead"], "speed": 0}},
                {"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"castShadows": false}},
                {"type": "ParticleSystem", "fields": {"startColor": [1, 0, 0, 1]}}]}
        ]})"), "CameraManager");
    ASSERT_TRUE(root);
    // The search returns the camera of the first child; the 40 degrees below tell it apart from
    // \"Wide\", which comes second.
    auto cam = Camera::FirstUnder(*root->transform());
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView(), 40.0f);
    EXPECT_EQ(cam->farClipPlane(), 3000.0f);
    // The mask is a set of bits: 5 is binary 101, so layers 0 and 2 are drawn.
    EXPECT_EQ(cam->cullingMask(), 5);
    EXPECT_TRUE(cam->isMain());
    auto wide = root->transform()->Find("Wide")->gameObject()->GetComponent<Camera>();
    EXPECT_EQ(wide->fieldOfView(), 60.0f) << "out of range: refused";
    EXPECT_EQ(wide->nearClipPlane(), 0.3f);
    // One entry for the field of view of 500 and one for the near plane of -1. Everything else,
    // including the animator speed of 0, must be accepted without a message.
    EXPECT_EQ(capture.Entries().size(), 2u);
    auto light = root->GetComponentInChildren<Light>(true);
    EXPECT_EQ(light->intensity(), 1.5f);
    // The template gives three numbers, so alpha is filled in as 1; the particle colour below
    // gives all four.
    EXPECT_EQ(light->color(), Color(1, 0.9f, 0.8f, 1));
    auto model = root->transform()->Find("model")->gameObject();
    auto animator = model->GetComponent<Animator>();
    EXPECT_TRUE(animator->HasState("fight"));
    EXPECT_EQ(animator->speed(), 0.0f);
    // The template's boolean ends up as a mode: false becomes Off.
    EXPECT_EQ(model->GetComponent<MeshRenderer>()->shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_EQ(model->GetComponent<ParticleSystem>()->startColor(), Color::red());
}

}  // namespace

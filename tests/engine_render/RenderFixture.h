/*
 * Gives rendering tests a known starting point and short ways to build a camera, a mesh and a
 * material. State is reset both before and after each test, so nothing leaks into the next one. A
 * test builds its objects, calls Step to run one frame of the loop, and then reads what that frame
 * recorded through Frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/StateRegistry.h"

namespace rendertest {

// Fresh process state, a 200 x 100 screen, and helpers for the usual pieces.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(200, 100);
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        // Later tests in the same process find this size, not the small test screen.
        engine::Screen::SetResolution(1920, 1080);
    }

    // A camera at `position` looking along +z (or at `target` when given).
    static std::shared_ptr<engine::Camera> MakeCamera(const engine::Vector3& position, float fov = 90.0f) {
        auto go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        auto cam = go->AddComponent<engine::Camera>();
        cam->SetFieldOfView(fov);
        return cam;
    }

    static std::shared_ptr<engine::Mesh> Quad(int subMeshes = 1) {
        auto m = std::make_shared<engine::Mesh>("quad");
        const engine::Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        m->SetVertices(v);
        // Vertices and the sub-mesh count come before the triangles, because SetTriangles refuses
        // indices and sub-meshes that do not exist yet. Every sub-mesh gets the same two
        // triangles.
        m->SetSubMeshCount(subMeshes);
        const std::int32_t tris[] = {0, 2, 1, 2, 3, 1};
        for (int s = 0; s < subMeshes; ++s) m->SetTriangles(tris, s);
        return m;
    }

    static std::shared_ptr<engine::Material> Mat(const char* name = "mat") {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
        m->SetName(name);
        return m;
    }

    // Returns a reference to the last frame, which the next Step replaces; copy it to compare
    // frames.
    static const engine::FrameRecord& Frame() { return engine::RenderLog::Instance().lastFrame(); }
    static void Step() { engine::FrameLoop::Instance().Step(); }
};

}  // namespace rendertest

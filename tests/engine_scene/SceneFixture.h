/*
 * Builds a small outdoor scene for tests that combine terrain, colliders, navigation and drawing.
 * GroundAt is the single source of height: the terrain samples are made from it and blocks are
 * placed by it, so the two agree. Blocks share one cube mesh and one material and differ in
 * position and scale. Once the terrain and blocks exist, their colliders can be turned into input
 * for a navigation bake, and Step and Frame run a frame and read its record.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/engine/terrain/TerrainData.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/StateRegistry.h"

namespace scenetest {

// The ground of the scene: 65 x 65 samples one unit apart, a gentle rise along x with low waves
// along z, everywhere far below the controller's slope limit.
inline float GroundAt(float x, float z) { return 2.0f + 0.05f * x + 0.5f * std::sin(z * 0.2f); }

inline std::shared_ptr<engine::TerrainData> Heights() {
    constexpr int n = 65;
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float h = GroundAt(static_cast<float>(x), static_cast<float>(z));
            // Heights are stored as 16-bit fractions of the 100-unit terrain height, and adding
            // 0.5 rounds to the nearest step: 2.0 becomes 1310.7 and is stored as 1311. GroundAt
            // stays between 1.5 and 5.7 on this grid, so the cast cannot overflow.
            samples[static_cast<std::size_t>(z) * n + x] = static_cast<std::uint16_t>(h / 100.0f * 65535.0f + 0.5f);
        }
    }
    // 65 samples span 64 gaps, hence a size of 64 for one unit between samples. The 100 must match
    // the divisor used for the samples.
    return engine::TerrainData::Create("ground", n, n, engine::Vector3(64, 100, 64), std::move(samples));
}

// A unit cube around its origin, 12 triangles.
inline std::shared_ptr<engine::Mesh> Cube() {
    auto m = std::make_shared<engine::Mesh>("cube");
    std::vector<engine::Vector3> v;
    // The bits of i pick the corner: bit 0 is x, bit 1 is y and bit 2 is z, so corner 5 (binary
    // 101) is (0.5, -0.5, 0.5). The index list below relies on this numbering.
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    m->SetVertices(v);
    // Two triangles per face, wound so that the cross product of their edges points out of the
    // cube. Keep that order when changing a face.
    const std::int32_t tris[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    m->SetTriangles(tris);
    m->RecalculateBounds();
    return m;
}

// Every case starts from fresh process state on a 320 x 180 screen.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(320, 180);
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        engine::Screen::SetResolution(1920, 1080);
    }

    static std::shared_ptr<engine::Material> Mat(const char* name) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
        m->SetName(name);
        return m;
    }

    // A drawn box of `size` standing on the ground at (x, z), sunk 0.5 into it; its collider is a
    // box, or the mesh collider of the cube it draws.
    std::shared_ptr<engine::GameObject> Block(const std::string& name, float x, float z, const engine::Vector3& size,
                                              bool meshCollider = false) {
        auto go = engine::GameObject::Create(name);
        // The cube is centred on its origin, so half the height lifts its base to the ground: with
        // ground at 2 and a height of 4 the centre is at 3.5 and the box runs from 1.5 to 5.5.
        // Sinking it leaves no gap where the ground slopes gently.
        go->transform()->SetPosition(engine::Vector3(x, GroundAt(x, z) + size.y * 0.5f - 0.5f, z));
        go->transform()->SetLocalScale(size);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stone);
        if (meshCollider) {
            // The collision mesh is made from the unscaled cube; the object's scale gives it its
            // real size, just as it does for the drawn mesh.
            go->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::CollisionMesh::FromMesh(*cube));
        } else {
            go->AddComponent<engine::BoxCollider>();
        }
        return go;
    }

    // What the navigation bake takes from the scene's colliders, found with a physics query: the
    // terrain's heightfield as walkable triangles, every other collider's box as an obstacle.
    static engine::NavMeshBuildInput NavInputFromColliders() {
        engine::NavMeshBuildInput input;
        for (const auto& c : engine::Physics::OverlapBox(engine::Vector3(32, 50, 32), engine::Vector3(40, 60, 40))) {
            const engine::ColliderShape shape = c->Describe();
            const auto t = c->transform();
            if (shape.kind == engine::ColliderShape::Kind::Heightfield) {
                const auto& d = *shape.terrain;
                const engine::Vector3 o = t->position();
                // Turns a sample index into a world position using the terrain's position alone;
                // its rotation and scale are not applied.
                auto at = [&](int x, int z) {
                    return engine::Vector3(o.x + x * d.spacingX(), o.y + d.GetHeight(x, z), o.z + z * d.spacingZ());
                };
                // Loops over cells, not samples, so it stops one short in both directions: 65 x 65
                // samples give 64 x 64 cells and 8192 triangles.
                for (int z = 0; z + 1 < d.resolutionZ(); ++z) {
                    for (int x = 0; x + 1 < d.resolutionX(); ++x) {
                        // Both triangles share the diagonal from (x, z + 1) to (x + 1, z) and are
                        // wound to face up, as walkable ground.
                        input.AddTriangle(at(x, z), at(x, z + 1), at(x + 1, z));
                        input.AddTriangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
                    }
                }
                // Keeps the terrain from being added as an obstacle too.
                continue;
            }
            engine::Vector3 center = shape.center, size = shape.size;
            if (shape.kind == engine::ColliderShape::Kind::Mesh) {
                engine::Bounds b;
                // Starts the box at a real vertex so that it does not stretch to the default
                // centre. The mesh must have at least one vertex.
                b.center = shape.mesh->vertices().front();
                for (const auto& v : shape.mesh->vertices()) b.Encapsulate(v);
                center = b.center;
                size = b.size();
            }
            const engine::Vector3 scale = t->lossyScale();
            // Scale, then rotation, then position: a local centre of (0, 1, 0) under a scale of
            // (1, 4, 1) is offset by (0, 4, 0) before it is turned. The size is scaled but not
            // rotated, since the rotation is passed separately.
            input.AddBoxObstacle(t->position() + t->rotation() * engine::Vector3::Scale(center, scale),
                                 engine::Vector3::Scale(size, scale), t->rotation());
        }
        return input;
    }

    static const engine::FrameRecord& Frame() { return engine::RenderLog::Instance().lastFrame(); }
    static void Step() { engine::FrameLoop::Instance().Step(); }

    // Created anew with the fixture object of each test, before SetUp runs, and shared by all
    // blocks of that test.
    std::shared_ptr<engine::Mesh> cube = Cube();
    std::shared_ptr<engine::Material> stone = Mat("stone");
};

}  // namespace scenetest

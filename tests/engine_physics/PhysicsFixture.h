#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/terrain/TerrainData.h"
#include "platform/runtime/StateRegistry.h"

namespace physicstest {

// Every case starts and ends with fresh process state (scenes, their worlds, settings).
class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    static std::shared_ptr<engine::GameObject> Box(const std::string& name, const engine::Vector3& at,
                                                   const engine::Vector3& size) {
        auto go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    static std::shared_ptr<engine::GameObject> Sphere(const std::string& name, const engine::Vector3& at, float r) {
        auto go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(r);
        return go;
    }
};

// A height map of n × n samples, one world unit apart, with heights from `height(x, z)` (world units
// up to 100).
template <class F>
std::shared_ptr<engine::TerrainData> MakeHeights(int n, F height) {
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float h = height(x, z);
            samples[static_cast<std::size_t>(z) * n + x] = static_cast<std::uint16_t>(h / 100.0f * 65535.0f + 0.5f);
        }
    }
    return engine::TerrainData::Create("test", n, n, engine::Vector3(float(n - 1), 100.0f, float(n - 1)), std::move(samples));
}

}  // namespace physicstest

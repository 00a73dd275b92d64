#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/runtime/StateRegistry.h"

namespace navtest {

// A 40 x 40 floor at height 0 with a wall across it: x 18 to 22, z 0 to 30, so that the way from
// the west half to the east half goes round the wall's north end (z above 30).
inline const engine::NavMeshData::Mesh& WalledFloor() {
    static const engine::NavMeshData::Mesh mesh = [] {
        engine::NavMeshBuildInput input;
        input.AddFloor(0, 0, 40, 40, 0);
        input.AddBoxObstacle({20, 1, 15}, {4, 4, 30}, engine::Quaternion::identity());
        engine::NavMeshBuildSettings settings;
        std::string fault;
        auto built = engine::NavMeshBuilder::Build(input, settings, &fault);
        EXPECT_TRUE(built.has_value()) << fault;
        return built.value_or(engine::NavMeshData::Mesh{});
    }();
    return mesh;
}

inline std::shared_ptr<engine::NavMeshData> WalledFloorData() {
    return std::make_shared<engine::NavMeshData>("WalledFloor", WalledFloor());
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

}  // namespace navtest

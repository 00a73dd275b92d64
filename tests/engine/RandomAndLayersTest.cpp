#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Random.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

std::vector<float> Draws(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::value());
    return out;
}

}  // namespace

TEST_F(EngineTest, RandomRepeatsForASeedAndAfterAReset) {
    const auto fresh = Draws(8);
    Random::InitState(42);
    const auto a = Draws(8);
    Random::InitState(42);
    EXPECT_EQ(Draws(8), a);
    Random::InitState(43);
    EXPECT_NE(Draws(8), a);
    // A sequence put aside resumes where it was.
    Random::InitState(7);
    Draws(3);
    const auto saved = Random::state();
    const auto next = Draws(5);
    Random::SetState(saved);
    EXPECT_EQ(Draws(5), next);
    platform::StateRegistry::ResetAll();
    EXPECT_EQ(Draws(8), fresh);
}

TEST_F(EngineTest, RandomRangesKeepTheirEnds) {
    Random::InitState(1);
    std::set<int> ints;
    float lowest = 1, highest = 0;
    bool hitEnds[2] = {false, false};
    for (int i = 0; i < 20000; ++i) {
        const int n = Random::Range(-10, 10);
        ASSERT_GE(n, -10);
        ASSERT_LT(n, 10);
        ints.insert(n);
        const float f = Random::Range(15.0f, 30.0f);
        ASSERT_GE(f, 15.0f);
        ASSERT_LE(f, 30.0f);
        const float v = Random::value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f + 1e-6f);
        hitEnds[0] = hitEnds[0] || (p.x < -0.9f);
        hitEnds[1] = hitEnds[1] || (p.y > 0.9f);
    }
    EXPECT_EQ(ints.size(), 20u);  // every value of [-10, 10), never 10
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_TRUE(hitEnds[0] && hitEnds[1]);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        const int n = Random::Range(5, 2);  // (2, 5]
        ASSERT_GT(n, 2);
        ASSERT_LE(n, 5);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    const int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    // Inclusive ends: draws of 0 and of 1 map to the range's two ends.
    const float r = Random::Range(2.0f, 1.0f);
    EXPECT_TRUE(r >= 1.0f && r <= 2.0f);
}

TEST_F(EngineTest, NamedLayersBesideNumberedOnes) {
    EXPECT_EQ(LayerMask::NameToLayer("WalkableObject"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "WalkableObject");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask({"WalkableObject", "Default", "Nope"}), (1u << 8) | 1u);
    EXPECT_TRUE(LayerMask::Contains(1u << 8, 8));
    EXPECT_FALSE(LayerMask::Contains(0xffffffffu, 32));
    EXPECT_FALSE(LayerMask::Contains(0xffffffffu, -1));
    auto chest = GameObject::Create("SH_Chest_1");
    chest->SetLayer(LayerMask::NameToLayer("WalkableObject"));
    EXPECT_EQ(chest->layer(), LayerMask::kWalkableObject);
}

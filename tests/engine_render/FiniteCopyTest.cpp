// The matrix copy of instanced draws: every bit copied whatever the two arrays' placement (the
// copy walks either way, with its stores at vector boundaries), and any infinity or NaN told.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/render/FiniteCopy.h"

namespace {

TEST(FiniteCopy, CopiesEveryBitAndTellsNonFiniteWhereverTheArraysLie) {
    using L = std::numeric_limits<float>;
    constexpr std::size_t kPage = 4096 / sizeof(float);
    // Two page-aligned regions: the source's page offset and the destination's, apart by each of
    // these many bytes (near and far on both sides, and none).
    // The longest copy spans 16 pages; the destination may lie up to one page further on.
    constexpr std::size_t kRegion = 18 * kPage;
    std::vector<float> memory(2 * kRegion + 2 * kPage);
    auto* base = memory.data();
    while (reinterpret_cast<std::uintptr_t>(base) % 4096 != 0) ++base;
    float* const source = base;
    float* const target = base + kRegion + kPage;
    const std::size_t apartBytes[] = {0, 4, 16, 48, 2044, 2048, 2052, 4032, 4092};
    const std::size_t counts[] = {0, 1, 7, 16, 33, 64 * 16, 1023 * 16};
    const float bad[] = {L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN()};
    for (std::size_t sourceAt : {0u, 1u, 4u, 7u}) {
        for (std::size_t apart : apartBytes) {
            for (std::size_t count : counts) {
                for (int badAt = -1; badAt < 3; ++badAt) {  // none, first, middle, last
                    if (count == 0 && badAt >= 0) continue;
                    SCOPED_TRACE(testing::Message() << "source +" << sourceAt << ", apart " << apart << " bytes, "
                                                    << count << " floats, non-finite at " << badAt);
                    const float* from = source + sourceAt;
                    float* to = target + sourceAt + apart / sizeof(float);
                    for (std::size_t i = 0; i < count; ++i) {
                        // Signed zeros, the largest and denormal values among ordinary ones.
                        const float values[] = {static_cast<float>(i), -0.0f, L::max(), L::lowest(), L::denorm_min(), -1.5f};
                        const_cast<float*>(from)[i] = values[i % 6];
                    }
                    const std::size_t badIndex = badAt == 0 ? 0 : badAt == 1 ? count / 2 : count - 1;
                    if (badAt >= 0) const_cast<float*>(from)[badIndex] = bad[(count + static_cast<std::size_t>(badAt)) % 4];
                    std::fill(target - 1, target + kRegion, 7.0f);
                    const bool anyBad = engine::CopyFloatsTestingFinite(from, to, count);
                    EXPECT_EQ(anyBad, badAt >= 0);
                    EXPECT_EQ(std::memcmp(from, to, count * sizeof(float)), 0);
                    EXPECT_EQ(to[-1], 7.0f) << "nothing written before";
                    EXPECT_EQ(to[count], 7.0f) << "nothing written after";
                }
            }
        }
    }
}

}  // namespace

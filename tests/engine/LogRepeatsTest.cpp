#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

struct Burst {
    int lines;       // of the kind "flood", then of the kind "other" when `other`
    float seconds;   // stepped afterwards, a frame being 0.1 s
    bool other = false;
};

std::vector<std::string> Play(const std::vector<Burst>& bursts) {
    LogCapture capture;
    for (const auto& b : bursts) {
        for (int i = 0; i < b.lines; ++i) {
            Debug::LogRepeated(LogType::Warning, b.other ? "other" : "flood", (b.other ? "o" : "f") + std::to_string(i));
        }
        FrameLoop::Instance().StepSeconds(b.seconds, 0.1f);
    }
    std::vector<std::string> out;
    for (const auto& e : capture.Entries()) out.push_back(e.message);
    return out;
}

}  // namespace

// The first lines of a kind in each interval are written; the rest are counted and one line per
// kind gives their number when the interval is over.
TEST_F(EngineTest, RepeatedLinesOfAKindAreSummarisedPerInterval) {
    const struct {
        const char* what;
        std::vector<Burst> bursts;
        std::vector<std::string> expected;
    } cases[] = {
        {"a few lines", {{2, 11.0f}}, {"f0", "f1"}},
        {"a flood, summed up once its interval ends",
         {{100000, 5.0f}, {0, 6.0f}},
         {"f0", "f1", "f2", "flood: 99997 more lines of this kind in the last 10 s"}},
        {"the next interval writes its first lines again",
         {{5, 11.0f}, {5, 11.0f}},
         {"f0", "f1", "f2", "flood: 2 more lines of this kind in the last 10 s", "f0", "f1", "f2",
          "flood: 2 more lines of this kind in the last 10 s"}},
        {"kinds are counted apart",
         {{4, 0.0f}, {4, 11.0f, true}},
         {"f0", "f1", "f2", "o0", "o1", "o2", "flood: 1 more line of this kind in the last 10 s",
          "other: 1 more line of this kind in the last 10 s"}},
    };
    for (const auto& c : cases) {
        platform::StateRegistry::ResetAll();  // the clocks and the counts
        EXPECT_EQ(Play(c.bursts), c.expected) << c.what;
    }
}

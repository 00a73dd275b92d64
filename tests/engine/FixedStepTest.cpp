#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Stepper : public Component {
public:
    std::vector<std::string>* log = nullptr;
    int fixed = 0;
    float lastDelta = 0;
    bool destroySelf = false;

protected:
    void FixedUpdate() override {
        ++fixed;
        lastDelta = Time::deltaTime();
        if (log) log->push_back("fixed");
        if (destroySelf) EngineObject::Destroy(gameObject());
    }
    void Update() override {
        if (log) log->push_back("update");
    }
};

}  // namespace

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    auto go = GameObject::Create("A");
    auto s = go->AddComponent<Stepper>();
    auto& loop = FrameLoop::Instance();
    loop.StepFrames(60, 1.0f / 60.0f);  // one second: 50 steps of 0.02 s, the first frame starts them
    EXPECT_NEAR(s->fixed, 50, 1);
    EXPECT_FLOAT_EQ(s->lastDelta, 0.02f);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
    // A long frame runs its steps one after the other; a paused game runs none.
    const int before = s->fixed;
    loop.Step(0.1f);
    EXPECT_NEAR(s->fixed - before, 5, 1);
    Time::SetTimeScale(0.0f);
    const int paused = s->fixed;
    loop.StepFrames(30);
    EXPECT_EQ(s->fixed, paused);
    Time::SetTimeScale(1.0f);
    // The step length is set, and nonsense is refused.
    Time::SetFixedDeltaTime(0.1f);
    Time::SetFixedDeltaTime(0.0f);
    Time::SetFixedDeltaTime(std::nanf(""));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.1f);
}

TEST_F(EngineTest, FixedStepsRunBeforeUpdateAndMayDestroyTheirObject) {
    auto go = GameObject::Create("A");
    auto s = go->AddComponent<Stepper>();
    s->log = &log;
    auto& loop = FrameLoop::Instance();
    loop.Step(0.05f);  // Start only: its passes begin next frame
    log.clear();
    loop.Step(0.05f);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "fixed");
    EXPECT_EQ(log.back(), "update");
    s->destroySelf = true;
    log.clear();
    loop.Step(0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed"}));  // gone after its first step
    EXPECT_FALSE(go->IsAlive());
    loop.Step(0.05f);
}

namespace {

// No fixed-step work of its own; may destroy its object from Start.
class Plain : public Component {
public:
    int starts = 0, updates = 0;
    bool destroyInStart = false;

protected:
    void Start() override {
        ++starts;
        if (destroyInStart) EngineObject::Destroy(gameObject());
    }
    void Update() override { ++updates; }
};

}  // namespace

// The Start and fixed-step passes skip what has nothing to do there, and still reach every
// component that comes later: one added once all others have started, one with fixed-step work
// added once none had any, and one added after another destroyed itself in its Start.
TEST_F(EngineTest, PassesSkippedWhenIdleStillReachComponentsAddedLater) {
    auto& loop = FrameLoop::Instance();
    auto a = GameObject::Create("A");
    auto plain = a->AddComponent<Plain>();
    loop.StepFrames(10);
    EXPECT_EQ(plain->starts, 1);
    EXPECT_EQ(plain->updates, 10);

    auto b = GameObject::Create("B");
    auto stepper = b->AddComponent<Stepper>();
    loop.StepFrames(61);  // Start, then one second of steps
    EXPECT_NEAR(stepper->fixed, 50, 1);
    EngineObject::Destroy(b);  // none with fixed-step work is left

    auto c = GameObject::Create("C");
    auto doomed = c->AddComponent<Plain>();
    doomed->destroyInStart = true;
    loop.Step();
    EXPECT_EQ(doomed->starts, 1);
    EXPECT_FALSE(c->IsAlive());

    auto d = GameObject::Create("D");
    auto late = d->AddComponent<Stepper>();
    auto lateDisabled = d->AddComponent<Plain>();
    lateDisabled->SetEnabled(false);
    loop.StepFrames(61);
    EXPECT_NEAR(late->fixed, 50, 1);
    EXPECT_EQ(lateDisabled->starts, 0);
    lateDisabled->SetEnabled(true);
    loop.Step();
    EXPECT_EQ(lateDisabled->starts, 1);
    EXPECT_EQ(plain->starts, 1);
    EXPECT_EQ(plain->updates, 10 + 61 + 1 + 61 + 1);
}

/*
 * Plays tweens on scene objects in fixed time steps and compares the values, callback counts and
 * engine counts they leave with figures worked out by hand. A factory call on TweenEngine makes a
 * tween, settings are chained on it, and the frame loop then advances it through the shared engine
 * instance. Because that instance is global, the fixture resets the registered state before and
 * after a test, and the checks on active tweens count from there. Values part of the way are
 * mostly compared with a tolerance, while end values are mostly compared exactly, since a finished
 * tween has to land on its end value and not merely near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/core/AllocationCounter.h"

namespace {

using engine::Ease;
using engine::Easing;
using engine::Tween;
using engine::TweenEngine;
using engine::Vector3;

class TweenTest : public ::testing::Test {
protected:
    // The order matters: the reset comes first, so that the widget registration and the target
    // object belong to the fresh state and are not wiped by it.
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
        go = engine::GameObject::Create("target");
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Steps whole frames of 0.05 s unless told otherwise, so a tween of 0.1 s takes two frames and
    // one of 0.5 s takes ten. The frame counts in the tests rest on this default.
    static void Frames(int n, float seconds = 0.05f) { engine::FrameLoop::Instance().StepFrames(n, seconds); }
    // Goes through `go`, so it must not be called once a test has reset that pointer.
    std::shared_ptr<engine::Transform> t() const { return go->transform(); }

    std::shared_ptr<engine::GameObject> go;
};

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndBendAsNamed) {
    struct Case {
        Ease ease;
        float half;
    };
    // The value of each curve half way. The Back curves leave the range 0 to 1: InBack dips to
    // about -0.088 and OutBack mirrors it at 1 + 0.088, so code fed by them has to accept values
    // outside the range.
    const Case cases[] = {
        {Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f}, {Ease::OutQuad, 0.75f},       {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f}, {Ease::OutSine, std::sin(3.14159265f / 4.0f)}, {Ease::InOutSine, 0.5f},
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Both ends are compared exactly: a curve that ended at 0.9999 would leave targets just
        // short of their end value.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
    // A NaN progress reads as the start of the curve, so it does not spread into the target's
    // values.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, std::nanf("")), 0.0f);
}

TEST_F(TweenTest, ScaleAfterItsDelayLinearByDefaultThenCompletesOnce) {
    int completed = 0;
    int updates = 0;
    auto tw = TweenEngine::Scale(t(), 2.0f, 0.5f);
    // The settings return the tween, which lets them be chained. The delay of 0.25 s and the
    // length of 0.5 s make 15 frames in all.
    tw->SetDelay(0.25f)->OnComplete([&] { ++completed; })->OnUpdate([&] { ++updates; });
    EXPECT_EQ(tw->ease(), Ease::Linear);
    Frames(5);  // 0.25 s: the delay has just passed, nothing played yet
    EXPECT_NEAR(t()->localScale().x, 1.0f, 1e-5f);
    Frames(5);  // half way
    EXPECT_NEAR(t()->localScale().y, 1.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(t()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_TRUE(tw->IsComplete());
    // Five more frames past the end show that a finished tween neither plays nor calls back again.
    Frames(5);
    EXPECT_EQ(completed, 1);
    // The delay ends in frame 5, which already counts as an update although the scale is still 1,
    // and the tween ends in frame 15. Frames 5 to 15 make 11 updates.
    EXPECT_EQ(updates, 11);  // from the frame the delay ended to the last
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEndsAndAxesOutsideTheTweenStay) {
    auto tw = TweenEngine::LocalMoveX(t(), 100.0f, 0.1f);
    tw->SetDelay(0.1f);
    t()->SetLocalPosition(Vector3(50, 7, 3));  // moved before the tween starts
    Frames(3);
    // One frame into a tween of two frames, half way from 50 to 100. Had the start been taken at
    // creation, where x was 0, this would read 50.
    EXPECT_NEAR(t()->localPosition().x, 75.0f, 1e-3f);
    EXPECT_EQ(t()->localPosition().y, 7.0f);
    Frames(1);
    EXPECT_EQ(t()->localPosition(), Vector3(100, 7, 3));
}

TEST_F(TweenTest, YoyoAndRestartLoops) {
    auto group = go->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    int steps = 0;
    // Two loops of 0.2 s make one way out and one way back: alpha is 1 after 4 frames, 0.5 after 6
    // and 0 after 8. OnStepComplete runs at the end of each loop, hence two steps.
    TweenEngine::Fade(group, 1.0f, 0.2f)->SetLoops(2, Tween::LoopType::Yoyo)->OnStepComplete([&] { ++steps; });
    Frames(4);
    EXPECT_NEAR(group->alpha(), 1.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);  // on its way back
    Frames(2);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(steps, 2);

    // For ever, restarting: a turn of 360 degrees every second.
    TweenEngine::LocalRotate(t(), Vector3(0, 0, 360), 1.0f, TweenEngine::RotateMode::FastBeyond360)
        ->SetRelative()
        ->SetLoops(-1);
    Frames(25);  // 1.25 s
    // 1.25 turns are 450 degrees, which read back as 90.
    EXPECT_NEAR(t()->localEulerAngles().z, 90.0f, 0.1f);
    EXPECT_EQ(TweenEngine::Instance().TweensOf(t().get()), 1u);
}

// EndingTweensOf counts the tweens that will play out by themselves, as something waiting for an
// object's animation to finish would need. TweensOf counts the endless and zero-length ones too.
TEST_F(TweenTest, EndingTweensLeaveOutEndlessLoopsAndZeroLengthTweens) {
    auto& engine = TweenEngine::Instance();
    TweenEngine::LocalRotate(t(), Vector3(0, 0, 360), 10.0f, TweenEngine::RotateMode::FastBeyond360)->SetLoops(-1);
    TweenEngine::Scale(t(), 2.0f, 0.0f)->SetDelay(1.5f);
    EXPECT_EQ(engine.TweensOf(t().get()), 2u);
    EXPECT_EQ(engine.EndingTweensOf(t().get()), 0u);
    // A delayed move and a tween looping a set number of times end by themselves.
    auto move = TweenEngine::LocalMoveX(t(), 5.0f, 0.5f)->SetDelay(0.5f);
    // Two loops of 0.25 s, over after 0.5 s. It has no delay, so it also passes the 0.25 s limit
    // asked for below.
    TweenEngine::Scale(t(), 3.0f, 0.25f)->SetLoops(2, engine::Tween::LoopType::Yoyo);
    EXPECT_EQ(engine.EndingTweensOf(t().get()), 2u);
    // Asked for what starts within 0.25 s, the move still waiting out its 0.5 s delay is left out.
    EXPECT_NEAR(move->delayLeft(), 0.5f, 1e-6f);
    EXPECT_EQ(engine.EndingTweensOf(t().get(), 0.25f), 1u);
    move->Kill();
    EXPECT_EQ(engine.EndingTweensOf(t().get()), 1u);
    Frames(20);  // 1 s: the yoyo is over, the loop and the delayed zero-length scale remain
    EXPECT_EQ(engine.EndingTweensOf(t().get()), 0u);
    // After 1 s the zero-length scale still has 0.5 s of its 1.5 s delay left, so it is found on
    // the target although it does not count as ending.
    EXPECT_EQ(engine.TweensOf(t().get()), 2u);
}

TEST_F(TweenTest, TurningForeverNamesTheTargetsOfEndlessRotationsOnly) {
    auto& engine = TweenEngine::Instance();
    auto other = engine::GameObject::Create("other");
    auto third = engine::GameObject::Create("third");
    TweenEngine::Rotate(t(), Vector3(0, 0, 360), 8.0f, TweenEngine::RotateMode::FastBeyond360)->SetLoops(-1);
    // A turn that ends, an endless pulse and a killed spin move nothing for ever.
    TweenEngine::LocalRotate(other->transform(), Vector3(0, 0, 30), 1.0f)->SetLoops(3, Tween::LoopType::Yoyo);
    TweenEngine::Scale(other->transform(), 1.1f, 0.35f)->SetLoops(-1, Tween::LoopType::Yoyo);
    TweenEngine::LocalRotate(third->transform(), Vector3(0, 0, 360), 5.0f, TweenEngine::RotateMode::FastBeyond360)
        ->SetLoops(-1)
        ->Kill();
    // The pointers are compared as plain addresses, so the transform is first converted to its
    // EngineObject base: a derived pointer and its base pointer need not hold the same address.
    EXPECT_EQ(engine.TurningForever(), std::vector<const void*>{static_cast<const engine::EngineObject*>(t().get())});
}

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    int completed = 0;
    TweenEngine::LocalMove(t(), Vector3(10, 0, 0), 1.0f)->OnComplete([&] { ++completed; });
    TweenEngine::Scale(t(), 3.0f, 1.0f)->OnComplete([&] { ++completed; });
    auto other = engine::GameObject::Create("other")->transform();
    TweenEngine::Scale(other, 2.0f, 1.0f);
    Frames(2);
    // Kill by target returns how many tweens it stopped: the move and the scale, but not the tween
    // on the other object.
    EXPECT_EQ(TweenEngine::Instance().Kill(*t()), 2u);
    const float x = t()->localPosition().x;
    Frames(30);
    EXPECT_EQ(t()->localPosition().x, x);  // left where it was
    EXPECT_EQ(completed, 0);
    // The other object's tween was left alone and has had 32 frames, 1.6 s, for its length of 1 s.
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));

    TweenEngine::LocalMove(t(), Vector3(10, 0, 0), 1.0f)->OnComplete([&] { ++completed; });
    // KillAll is given the game object and reaches the tween on its transform. With true as the
    // second argument the tween jumps to its end value and calls OnComplete, where the plain Kill
    // above did neither.
    EXPECT_EQ(TweenEngine::Instance().KillAll(*go, true), 1u);
    EXPECT_EQ(t()->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallingBack) {
    int calls = 0;
    auto image = go->AddComponent<engine::Image>();
    TweenEngine::Fade(image, 0.0f, 0.5f)->OnComplete([&] { ++calls; });
    TweenEngine::Scale(t(), 2.0f, 0.5f)->OnUpdate([&] { ++calls; })->OnComplete([&] { ++calls; });
    auto seq = TweenEngine::NewSequence();
    seq->Append(TweenEngine::LocalMoveY(t(), 5.0f, 0.2f))->AppendCallback([&] { ++calls; });
    Frames(1);
    // Only the scale's OnUpdate has run by now. The other callbacks are due at 0.2 s or later.
    ASSERT_EQ(calls, 1);
    // The fade, the scale and the part inside the sequence all lose their target here. The 20
    // frames that follow cover 1 s, longer than all of them, so a callback that still fired would
    // show in `calls`.
    engine::EngineObject::Destroy(go);
    go.reset();
    Frames(20);
    EXPECT_EQ(calls, 1);
    // The sequence has ended as well, although it was the target of its part that was destroyed.
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0u);

    // A callback that destroys the target ends the tween there: OnComplete does not follow.
    auto victim = engine::GameObject::Create("victim");
    int done = 0;
    // The target goes in the first update, half way through the 0.1 s. The tween has to look at
    // its target again after the callback, not only at the start of a frame.
    TweenEngine::Scale(victim->transform(), 2.0f, 0.1f)
        ->OnUpdate([&] { engine::EngineObject::Destroy(victim); })
        ->OnComplete([&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, SequencesChainJoinWaitAndCall) {
    std::vector<std::string> log;
    auto rect = go->AddComponent<engine::RectTransform>();
    auto seq = TweenEngine::NewSequence();
    // Append puts a part at the current end and Join starts one together with the part before it.
    // The scale and the size run from 0 to 0.2 s, the interval to 0.3 s, the callback falls at 0.3
    // s and the move runs to 0.6 s.
    seq->Append(TweenEngine::Scale(t(), 2.0f, 0.2f)->OnComplete([&] { log.push_back("scaled"); }))
        ->Join(TweenEngine::SizeDelta(rect, engine::Vector2(0, 0), 0.2f))
        ->AppendInterval(0.1f)
        ->AppendCallback([&] { log.push_back("waited"); })
        ->Append(TweenEngine::LocalMoveX(t(), 30.0f, 0.3f));
    seq->OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq->duration(), 0.6f);
    Frames(2);
    EXPECT_NEAR(t()->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rect->sizeDelta().x, 50.0f, 1e-3f);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "waited"}));
    // At 0.3 s the callback has run, and the move, which starts at that very moment, has not yet
    // covered any distance.
    EXPECT_EQ(t()->localPosition().x, 0.0f);
    Frames(3);
    EXPECT_NEAR(t()->localPosition().x, 15.0f, 1e-3f);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "waited", "done"}));
    EXPECT_EQ(t()->localPosition().x, 30.0f);
    // The parts are played by the sequence only.
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenCompletedOrKilledFromItsOwnCallbacksFinishesOnce) {
    // Where the callback ends the tween: each callback still runs at most once, the tween ends at
    // its end value and complete, and a later Complete or Kill does nothing.
    enum class From { Update, StepComplete, UpdateWhileCompleting, Complete };
    for (From from : {From::Update, From::StepComplete, From::UpdateWhileCompleting, From::Complete}) {
        SCOPED_TRACE(static_cast<int>(from));
        platform::StateRegistry::ResetAll();
        auto target = engine::GameObject::Create("t");
        int updates = 0;
        int steps = 0;
        int completed = 0;
        std::shared_ptr<Tween> tw = TweenEngine::Scale(target->transform(), 2.0f, 0.1f);
        // The callbacks end the tween from inside through this pointer. It stays valid because
        // `tw` holds the tween for the whole pass of the loop.
        Tween* self = tw.get();
        tw->SetLoops(3);
        tw->OnUpdate([&] {
            ++updates;
            if (from == From::Update) self->Complete();
            if (from == From::UpdateWhileCompleting) self->Kill();
        });
        tw->OnStepComplete([&] {
            ++steps;
            if (from == From::StepComplete) self->Complete();
        });
        // Runs while the tween is finishing, so Complete and Kill(true) are called again from
        // within. Without a guard in the tween this would recurse or count a second completion.
        tw->OnComplete([&] {
            ++completed;
            self->Complete();
            self->Kill(true);
        });
        // These two cases end the tween from outside with no frame stepped. A Kill from an
        // OnUpdate that runs during Complete must still leave the tween complete, with one
        // OnComplete.
        if (from == From::UpdateWhileCompleting || from == From::Complete) {
            tw->Complete();
        } else {
            Frames(2);  // the first loop ends in the second frame
        }
        EXPECT_EQ(target->transform()->localScale(), Vector3(2, 2, 2));
        EXPECT_FALSE(tw->IsActive());
        EXPECT_TRUE(tw->IsComplete());
        EXPECT_EQ(completed, 1);
        // An upper bound only: where the tween is ended from OnUpdate in the first frame, the
        // first loop has not come to its end.
        EXPECT_LE(steps, 1);
        const int updatesAtEnd = updates;
        tw->Complete();
        tw->Kill(true);
        Frames(10);
        EXPECT_EQ(updates, updatesAtEnd);
        EXPECT_EQ(completed, 1);
        EXPECT_LE(steps, 1);
    }
}

TEST_F(TweenTest, APartCompletedOnItsOwnIsNotCompletedAgainByItsSequence) {
    int completed = 0;
    auto part = TweenEngine::Scale(t(), 2.0f, 0.1f);
    part->OnComplete([&] { ++completed; });
    auto seq = TweenEngine::NewSequence();
    seq->Append(part)->Append(TweenEngine::LocalMoveX(t(), 10.0f, 0.1f));
    Frames(1);
    // Ends the part at 0.05 s, half way through its slot in the sequence. The sequence must go on
    // and play the move after it, but must not complete this part a second time.
    part->Complete();
    EXPECT_EQ(completed, 1);
    part->Kill(true);
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(t()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(t()->localPosition().x, 10.0f);
}

TEST_F(TweenTest, ARunningSequenceRefusesChangesFromItsOwnCallbacks) {
    std::vector<std::string> log;
    auto seq = TweenEngine::NewSequence();
    engine::Sequence* self = seq.get();
    // Made outside the sequence, so the engine plays it from the start. Joining it is refused
    // below, and a refusal must leave it running there, which the last check of this test
    // confirms.
    auto late = TweenEngine::LocalMoveX(t(), 10.0f, 0.1f);
    seq->Append(TweenEngine::Scale(t(), 2.0f, 0.1f)->OnComplete([&] {
        log.push_back("scaled");
        // Enough to move the parts' storage, were they taken.
        for (int i = 0; i < 64; ++i) self->Append(TweenEngine::Delay(0.1f));
        self->Join(late);
    }));
    seq->Join(TweenEngine::Delay(0.1f)->OnComplete([&] { log.push_back("waited"); }));
    seq->AppendCallback([&] {
        log.push_back("called");
        for (int i = 0; i < 64; ++i) self->AppendCallback([&] { log.push_back("added"); });
        self->AppendInterval(1.0f);
    });
    // Lands at the same 0.1 s as the appended callback but was added after it. Entries due at the
    // same time run in the order they were added, which the log below checks.
    seq->InsertCallback(0.1f, [&] { log.push_back("called too"); });
    seq->AppendInterval(0.1f);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "waited", "called", "called too"}));
    // Still 0.1 s of scale plus the 0.1 s interval. Had the additions been taken, the 64 delays
    // alone would have added 6.4 s.
    EXPECT_FLOAT_EQ(seq->duration(), 0.2f);
    Frames(2);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_EQ(log, (std::vector<std::string>{"scaled", "waited", "called", "called too"}));
    // A refused tween runs on its own.
    EXPECT_EQ(t()->localPosition().x, 10.0f);
}

TEST_F(TweenTest, PathsRunThroughTheirPointsAtAnEvenSpeedFromWhereTheObjectIs) {
    t()->SetLocalPosition(Vector3(0, 0, 0));
    auto tw = TweenEngine::LocalPath(t(), {Vector3(10, 0, 0), Vector3(10, 30, 0)}, 0.4f);
    Frames(1);
    EXPECT_NEAR(t()->localPosition().x, 5.0f, 1e-3f);  // 40 units long: 5 per 0.05 s
    Frames(3);
    // 20 of the 40 units are covered: 10 along x to the corner, then 10 up. An even split of time
    // per segment would have the object exactly at the corner here instead.
    EXPECT_NEAR(t()->localPosition().x, 10.0f, 1e-3f);
    EXPECT_NEAR(t()->localPosition().y, 10.0f, 1e-3f);
    Frames(4);
    EXPECT_EQ(t()->localPosition(), Vector3(10, 30, 0));
    // The two given points and, before them, the position the object started from.
    EXPECT_EQ(tw->waypoints().size(), 3u);

    // World space under a moved parent.
    auto parent = engine::GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(100, 0, 0));
    go->transform()->SetParent(parent->transform());
    TweenEngine::Path(t(), {Vector3(0, 0, 0)}, 0.1f);
    Frames(2);
    EXPECT_EQ(t()->position(), Vector3(0, 0, 0));
    // The path is given in world space, so reaching the world origin under a parent at x 100 means
    // a local x of -100.
    EXPECT_EQ(t()->localPosition(), Vector3(-100, 0, 0));
}

TEST_F(TweenTest, AJumpHopsItsPowerHighOnTheWayToItsEndPoint) {
    t()->SetPosition(Vector3(0, 1, 0));
    // Two hops over 0.4 s: tops at 0.1 and 0.3 s, down on the straight way at 0.2 and 0.4 s.
    TweenEngine::Jump(t(), Vector3(8, 3, 0), 2.0f, 2, 0.4f);
    // The straight way climbs from 1 to 3, that is 0.5 each 0.1 s. The hop adds its power of 2 at
    // the tops: 1.5 + 2, 2 + 0, 2.5 + 2, 3 + 0.
    const float expectedY[] = {1.5f + 2.0f, 2.0f, 2.5f + 2.0f, 3.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Frames(2);
        EXPECT_NEAR(t()->position().x, 2.0f * static_cast<float>(i + 1), 1e-4f);
        EXPECT_NEAR(t()->position().y, expectedY[i], 1e-4f);
    }
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0u);

    // In place, as a bounce; no jumps reads as one, a NaN power as none.
    TweenEngine::Jump(t(), t()->position(), 0.8f, 0, 0.2f);
    Frames(2);
    EXPECT_NEAR(t()->position().y, 3.8f, 1e-4f);
    Frames(2);
    EXPECT_EQ(t()->position(), Vector3(8, 3, 0));
    TweenEngine::Jump(t(), Vector3(0, 3, 0), std::nanf(""), 1, 0.2f);
    Frames(2);
    // Half way, where the hop would be at its top, the object is on the straight line: x went from
    // 8 to 4 and y stayed 3.
    EXPECT_EQ(t()->position(), Vector3(4, 3, 0));
}

// A light as the tweens see it: a component with a colour and an intensity.
class FakeLight : public engine::Component {
public:
    // The tween factories reach a light through these accessor names, which the engine's own light
    // has too, and not through a common light base class. Renaming one here breaks the build.
    engine::Color color() const { return color_; }
    void SetColor(const engine::Color& c) {
        color_ = c;
        ++writes;
    }
    float intensity() const { return intensity_; }
    void SetIntensity(float v) {
        intensity_ = v;
        ++writes;
    }
    // Counts the calls of both setters, so a write that repeats the old value is noticed as well.
    int writes = 0;

private:
    engine::Color color_ = engine::Color::white();
    float intensity_ = 1.0f;
};

TEST_F(TweenTest, ALightsColourAndIntensityTweenAndStopWithTheLight) {
    auto light = go->AddComponent<FakeLight>();
    // A flash: to red at intensity 5, then back, as a scene's skill light does.
    int flashes = 0;
    TweenEngine::ColorTo(light, engine::Color::red(), 0.1f);
    // The way back is started from the callback of the intensity tween. The new tweens take their
    // first step in the next frame, so two frames later they are exactly half way: from 5 to 1
    // gives 3.
    TweenEngine::IntensityTo(light, 5.0f, 0.1f)->OnComplete([&] {
        ++flashes;
        TweenEngine::ColorTo(light, engine::Color::white(), 0.2f);
        TweenEngine::IntensityTo(light, 1.0f, 0.2f);
    });
    Frames(1);
    EXPECT_NEAR(light->color().g, 0.5f, 1e-4f);
    EXPECT_NEAR(light->intensity(), 3.0f, 1e-4f);
    Frames(1);
    EXPECT_EQ(light->color(), engine::Color::red());
    EXPECT_EQ(light->intensity(), 5.0f);
    Frames(2);
    EXPECT_NEAR(light->color().b, 0.5f, 1e-4f);
    EXPECT_NEAR(light->intensity(), 3.0f, 1e-4f);
    // Its running tweens are found on the light and stopped there.
    EXPECT_EQ(TweenEngine::Instance().TweensOf(light.get()), 2u);
    EXPECT_EQ(TweenEngine::Instance().Kill(*light), 2u);
    Frames(4);
    EXPECT_NEAR(light->intensity(), 3.0f, 1e-4f);
    EXPECT_EQ(flashes, 1);

    // A destroyed light is not written again.
    TweenEngine::IntensityTo(light, 0.0f, 1.0f);
    Frames(1);
    const int writes = light->writes;
    engine::EngineObject::Destroy(light);
    Frames(30);
    EXPECT_EQ(light->writes, writes);
    // The pointer still holds the destroyed light and is not null. The factory checks whether the
    // light is alive and returns a tween that is already over.
    EXPECT_FALSE(TweenEngine::IntensityTo(light, 0.0f, 1.0f)->IsActive());

    // The plain colour tween of a getter and a setter.
    engine::Color c = engine::Color::black();
    // Black starts with alpha 1 and the end colour has alpha 0, so half way all four channels read
    // 0.5: alpha is tweened along with the rest.
    TweenEngine::ColorTo([&] { return c; }, [&](const engine::Color& v) { c = v; }, engine::Color(1, 1, 1, 0), 0.1f);
    Frames(1);
    EXPECT_EQ(c, engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(TweenTest, CallbacksThatKillOrCreateTweensWhileTheFrameRuns) {
    // An eighth of a second has an exact binary form, so sums of frames carry no rounding and the
    // values can be compared with EXPECT_EQ.
    constexpr float kFrame = 0.125f;
    // Enough new tweens from one callback that the engine's storage grows under the running frame.
    std::vector<std::shared_ptr<engine::GameObject>> made;
    auto first = TweenEngine::LocalMoveX(t(), 10.0f, 0.5f);
    auto later = engine::GameObject::Create("later");
    auto victim = TweenEngine::Scale(later->transform(), 3.0f, 1.0f);  // stepped after `first`
    int updates = 0;
    int completed = 0;
    first->OnUpdate([&] {
        // Only the first update kills and creates. Otherwise each frame would add 300 more tweens.
        if (++updates > 1) return;
        victim->Kill();
        for (int i = 0; i < 300; ++i) {
            made.push_back(engine::GameObject::Create("made"));
            TweenEngine::Scale(made.back()->transform(), 2.0f, 0.25f);
        }
    });
    first->OnComplete([&] {
        ++completed;
        // Started from its own OnComplete: the finished tween is no longer found on the target.
        EXPECT_EQ(TweenEngine::Instance().TweensOf(t().get()), 0u);
        TweenEngine::LocalMoveX(t(), 0.0f, 0.25f);
    });
    Frames(1, kFrame);
    EXPECT_EQ(first->elapsed(), kFrame);
    EXPECT_EQ(t()->localPosition().x, 2.5f);
    EXPECT_EQ(later->transform()->localScale(), Vector3(1, 1, 1));  // killed before its step
    EXPECT_EQ(made.front()->transform()->localScale(), Vector3(1, 1, 1));  // made in the pass: next frame
    // `first` and the 300 new tweens; the killed one no longer counts.
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 301u);
    Frames(1, kFrame);
    EXPECT_EQ(t()->localPosition().x, 5.0f);
    EXPECT_EQ(made.back()->transform()->localScale().x, 1.5f);
    // The fourth frame ends `first` at 0.5 s. The new tweens, which began a frame later and last
    // 0.25 s, were over in the third.
    Frames(2, kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(first->elapsed(), 0.5f);  // read from the tween after the engine let it go
    EXPECT_EQ(t()->localPosition().x, 10.0f);
    EXPECT_EQ(made.back()->transform()->localScale(), Vector3(2, 2, 2));
    Frames(1, kFrame);
    EXPECT_EQ(t()->localPosition().x, 5.0f);
    Frames(1, kFrame);
    EXPECT_EQ(t()->localPosition().x, 0.0f);
    EXPECT_EQ(later->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(TweenEngine::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, FactoriesGivenNoTargetReturnATweenThatIsAlreadyOver) {
    std::shared_ptr<engine::Transform> none;
    int calls = 0;
    // Even without a target the factory returns a real tween object, so callers can chain settings
    // without testing for null. OnComplete is not called, since nothing was played.
    auto tw = TweenEngine::Scale(none, 1.0f, 1.0f)->SetEase(Ease::OutBack)->OnComplete([&] { ++calls; });
    EXPECT_FALSE(tw->IsActive());
    Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, DelayedCallsLinkedToAnObjectDieWithIt) {
    int calls = 0;
    auto holder = engine::GameObject::Create("holder");
    // A delayed call has no target of its own whose end could stop it. SetLink ties it to the
    // object, and of the two calls only the unlinked one still runs.
    TweenEngine::DelayedCall(0.2f, [&] { ++calls; })->SetLink(*holder);
    TweenEngine::DelayedCall(0.2f, [&] { ++calls; });
    engine::EngineObject::Destroy(holder);
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, AFrameOfAThousandTweensAllocatesNothingAfterWarmUp) {
    std::vector<std::shared_ptr<engine::GameObject>> objs;
    for (int i = 0; i < 1000; ++i) {
        auto o = engine::GameObject::Create("o");
        TweenEngine::Scale(o->transform(), 2.0f, 0.5f)->SetEase(Ease::OutBack)->SetLoops(-1, Tween::LoopType::Yoyo);
        objs.push_back(o);
    }
    auto& engine = TweenEngine::Instance();
    // The first step starts all the tweens and may allocate. It has to come before the counter is
    // made, which is meant to see the steady state only.
    engine.Step(0.016f, 0.016f);
    testing_support::AllocationCounter counter;
    // The engine is stepped directly, so work done elsewhere in the frame loop is not counted. 100
    // steps of 0.016 s make 1.6 s, enough for each 0.5 s yoyo to turn round three times, so the
    // loop ends are covered too.
    for (int i = 0; i < 100; ++i) engine.Step(0.016f, 0.016f);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace

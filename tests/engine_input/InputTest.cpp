/*
 * Checks how queued script events become per-frame touch and key state. Tests queue events ahead
 * of time, then step frames and read Input; events of one finger are applied one a frame, while
 * different fingers can advance in the same frame. Bad events and an overfull queue are checked
 * through the log as well as through the resulting touches.
 */
#include <cmath>
#include <functional>

#include "platform/engine/Debug.h"
#include "tests/engine_input/InputFixture.h"

using namespace engine;
using inputtest::InputTest;

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneEventAFrame) {
    script->TouchDown(0, {100, 200});
    script->TouchMove(0, {110, 205});
    script->TouchUp(0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vector2(100, 200));
    Frame();
    // A lifted touch still counts in the frame it ends and is gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::exception);

    // Two fingers at once, each on its own; a finger left alone is stationary.
    script->TouchDown(1, {10, 10});
    script->TouchDown(2, {20, 20});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    script->TouchMove(2, {25, 20});
    Frame();
    // The index is a position in the touch list, not the finger id: index 0 holds finger 1 here.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
}

TEST_F(InputTest, BadTouchEventsAreDroppedWithOneLineEach) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> queue;
        int touchesAfter;
    };
    const Case cases[] = {
        {"move of a finger that is not down", [](ScriptedInput& s) { s.TouchMove(5, {1, 1}); }, 0},
        {"release of a finger that is not down", [](ScriptedInput& s) { s.TouchUp(5); }, 0},
        {"non-finite press", [](ScriptedInput& s) { s.TouchDown(5, {std::nanf(""), 1}); }, 0},
        {"non-finite move", [](ScriptedInput& s) { s.TouchDown(5, {1, 1}); s.TouchMove(5, {INFINITY, 1}); }, 1},
        {"second press", [](ScriptedInput& s) { s.TouchDown(5, {1, 1}); s.TouchDown(5, {2, 2}); }, 1},
        {"eleventh finger", [](ScriptedInput& s) { for (int f = 0; f < 11; ++f) s.TouchDown(f, {3, 3}); }, 10},
    };
    for (const auto& c : cases) {
        Input::Reset();
        script = std::make_shared<ScriptedInput>();
        Input::SetSource(script);
        LogCapture log;
        c.queue(*script);
        Frame();
        // Cases with two events for one finger need this second frame, as the press takes the
        // first.
        Frame();
        EXPECT_EQ(Input::touchCount(), c.touchesAfter) << c.what;
        EXPECT_EQ(log.Entries().size(), 1u) << c.what;
        // Both such cases press at (1, 1) first, so an unchanged position shows that the bad
        // second event moved nothing.
        if (c.touchesAfter == 1) {
            EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1)) << c.what;
        }
    }
}

TEST_F(InputTest, SpaceKeyGoesDownForOneFrame) {
    script->PressKey(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // A held key goes down once.
    script->KeyDown(KeyCode::Space);
    // The repeat comes with no release between, so two frames on the key is held but no longer
    // newly down.
    script->KeyDown(KeyCode::Space);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, PendingEventsAreCapped) {
    LogCapture log;
    script->TouchDown(0, {1, 1});
    // With the press this queues 1501 events, past the limit. The earliest ones are kept: the
    // first frame applies the press, the next two the moves for i = 0 and i = 1.
    for (int i = 0; i < 1500; ++i) script->TouchMove(0, {static_cast<float>(i), 1});
    Frame();
    EXPECT_TRUE(log.Contains("more than 1024"));
    // The kept events apply in order, one a frame.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 1));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
}

/*
 * Exercises the joystick and the gesture callbacks beneath it, with stress on what happens when
 * callbacks destroy or remove things. A scripted touch reaches the stick's pan gesture through the
 * frame loop, which reports state changes to listeners; the stick separately reports its direction
 * through the move callback while held. The destruction tests give up their own strong references
 * before the touch, so that expired weak pointers and an empty gesture service show that
 * everything was let go.
 */
#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/input/Joystick.h"
#include "tests/engine_input/InputFixture.h"

using namespace engine;
using inputtest::InputTest;
using States = std::vector<std::string>;

namespace {

// Holds strong references to the stick, so a test that expects it to be freed must reset both
// pointers. The move callbacks capture the Stick by reference to fill `moves`, so it must outlive
// them.
struct Stick {
    std::shared_ptr<GameObject> object;
    std::shared_ptr<Joystick> joystick;
    std::vector<Vector2> moves;
};

}  // namespace

class JoystickTest : public InputTest {
protected:
    // The HUD's joystick: its pan restricted to the background, as the play scenes set it up.
    Stick MakeStick() {
        Stick s;
        s.object = Element("Joystick", {150, 150}, {200, 200});
        auto background = Element("JoystickBackground", {150, 150}, {200, 200}, s.object);
        s.joystick = s.object->AddComponent<Joystick>();
        // The radius sets the scale of the direction: a finger 50 from the press point gives a
        // length of 0.5, and one 100 or more away gives 1.
        s.joystick->SetRadius(100);
        s.joystick->panGesture()->SetMask(GestureMask::OfRect(background->GetComponent<RectTransform>()));
        GestureService::Instance().AddBlockingKind<Image>();
        return s;
    }
};

TEST_F(JoystickTest, HeldStickCallsItsMoveCallbackEveryUpdate) {
    auto s = MakeStick();
    s.joystick->SetMoveCallback([&](Joystick&, const Vector2& d) { s.moves.push_back(d); });
    Record(s.joystick->panGesture());
    script->TouchDown(0, {150, 150});
    Frame();
    EXPECT_EQ(states, (States{"Began"}));
    // The callback already runs in the frame of the press, with a zero direction because the
    // finger has not moved yet.
    ASSERT_EQ(s.moves.size(), 1u);
    EXPECT_EQ(s.moves[0], Vector2(0, 0));
    script->TouchMove(0, {200, 150});
    Frame();
    EXPECT_EQ(s.moves.back(), Vector2(0.5f, 0));
    Frame();  // held still: called again with the same direction
    EXPECT_EQ(s.moves.size(), 3u);
    EXPECT_EQ(s.moves.back(), Vector2(0.5f, 0));
    script->TouchMove(0, {150, 450});  // past the radius: at most 1 long
    Frame();
    EXPECT_NEAR(s.moves.back().magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(s.moves.back().y, 1.0f, 1e-5f);
    script->TouchUp(0);
    Frame();
    Frame();
    // Four calls came from the press, the first move, the held frame and the second move. The
    // frame that applies the release adds none.
    EXPECT_EQ(s.moves.size(), 4u);
    // The held frame leaves no entry here although it did call the move callback: that callback
    // follows updates, not gesture state changes.
    EXPECT_EQ(states, (States{"Began", "Executing", "Executing", "Ended"}));
    EXPECT_FALSE(s.joystick->held());
    // A touch beside the stick is not its own.
    script->TouchDown(1, {600, 600});
    Frame();
    EXPECT_EQ(s.moves.size(), 4u);
}

// A finger dragged to a huge but finite position: the direction is still at most 1 long, not NaN.
TEST_F(JoystickTest, HugeTouchPositionsGiveAFiniteDirection) {
    auto s = MakeStick();
    script->TouchDown(0, {150, 150});
    Frame();
    // Squaring this value overflows a float to infinity, so a length taken the plain way would
    // spoil the division that normalises the direction.
    const float big = std::numeric_limits<float>::max();
    for (const Vector2& at : {Vector2(big, 150), Vector2(-big, big), Vector2(150, -big)}) {
        script->TouchMove(0, at);
        Frame();
        const Vector2 d = s.joystick->direction();
        ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y)) << at.x << " " << at.y;
        EXPECT_NEAR(d.magnitude(), 1.0f, 1e-5f);
    }
}

TEST_F(JoystickTest, SwitchedOffStickLetsGoAndStaysQuiet) {
    auto s = MakeStick();
    s.joystick->SetMoveCallback([&](Joystick&, const Vector2& d) { s.moves.push_back(d); });
    Record(s.joystick->panGesture());
    s.joystick->SetEnabled(false);
    script->TouchDown(0, {150, 150});
    Frame();
    EXPECT_TRUE(states.empty());
    // The touch made while the stick was off is ended first, so the press after enabling is a
    // fresh one.
    script->TouchUp(0);
    Frame();
    s.joystick->SetEnabled(true);
    script->TouchDown(0, {150, 150});
    Frame();
    s.joystick->SetEnabled(false);
    // No frame runs between the switch-off and this check, so the cancel must be delivered from
    // within SetEnabled.
    EXPECT_EQ(states, (States{"Began", "Cancelled"}));
    const auto before = s.moves.size();
    Frame();
    EXPECT_EQ(s.moves.size(), before);
    EXPECT_FALSE(GestureService::Instance().Contains(s.joystick->panGesture()));
}

// The arena's stick: pressing it destroys the stick's own object from the pan's callback.
TEST_F(JoystickTest, StickDestroyedFromItsOwnGestureCallback) {
    auto s = MakeStick();
    auto pan = s.joystick->panGesture();
    auto object = s.object;
    int calls = 0;
    pan->AddStateChanged([&](Gesture& g) {
        ++calls;
        if (g.state() == GestureState::Began) {
            EngineObject::Destroy(object);
            // The lambda's captured variable is a strong reference too; without this reset the
            // weak pointer checked at the end could not expire.
            object.reset();
        }
    });
    // A later listener sees the press whole, then the cancel.
    pan->AddStateChanged([&](Gesture& g) { states.push_back(inputtest::Name(g.state())); });
    s.joystick->SetMoveCallback([&](Joystick&, const Vector2& d) { s.moves.push_back(d); });
    std::weak_ptr<Joystick> weak = s.joystick;
    s.joystick.reset();
    s.object.reset();
    // From here the test holds the stick only through `object`, which the first listener drops on
    // Began.
    pan.reset();
    script->TouchDown(0, {150, 150});
    Frame();
    EXPECT_EQ(calls, 2);  // Began, then Cancelled as the stick let go of its pan
    EXPECT_EQ(states, (States{"Began", "Cancelled"}));
    EXPECT_TRUE(s.moves.empty());
    EXPECT_EQ(GestureService::Instance().count(), 0u);
    script->TouchMove(0, {180, 150});
    Frame();
    script->TouchUp(0);
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(JoystickTest, MoveCallbackMayDestroyTheStick) {
    auto s = MakeStick();
    auto object = s.object;
    s.joystick->SetMoveCallback([&](Joystick& j, const Vector2&) {
        s.moves.push_back(j.direction());
        EngineObject::Destroy(object);
        object.reset();
    });
    s.joystick.reset();
    s.object.reset();
    script->TouchDown(0, {150, 150});
    Frame();
    // A second frame shows that the destroyed stick is not called again, as `moves` stays at one
    // entry.
    Frame();
    EXPECT_EQ(s.moves.size(), 1u);
    EXPECT_EQ(GestureService::Instance().count(), 0u);
}

// A callback that removes another callback and gestures (the world map leaving from its pinch).
TEST_F(InputTest, CallbacksRemovedDuringADeliveryAreNotCalled) {
    auto pinch = std::make_shared<PinchGesture>();
    pinch->SetThreshold(0);
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    auto& service = GestureService::Instance();
    // The pinch goes in before the pan, so its callback can take the pan out before the pan's turn
    // in the same frame.
    service.Add(pinch);
    service.Add(pan);
    int second = 0;
    int owned = 0;
    int panCalls = 0;
    pan->AddStateChanged([&](Gesture&) { ++panCalls; });
    int secondToken = 0;
    std::weak_ptr<PinchGesture> weak = pinch;
    // The token of the second listener does not exist until the next AddStateChanged returns, so
    // the lambda takes its address and reads it at call time.
    pinch->AddStateChanged([&, secondToken_ = &secondToken](Gesture& g) {
        g.RemoveStateChanged(*secondToken_);
        // The local strong reference keeps the pinch alive through the rest of this callback, even
        // after the service and the test have both dropped theirs.
        auto self = weak.lock();
        service.Remove(self);
        service.Remove(pan);
        pinch.reset();
    });
    secondToken = pinch->AddStateChanged([&](Gesture&) { ++second; });
    auto owner = GameObject::Create("Owner");
    // This listener is tied to the owner's life token, so destroying the owner before the touch is
    // enough to silence it without removing it by token.
    pinch->AddStateChanged([&](Gesture&) { ++owned; }, owner->GetLifeToken());
    EngineObject::Destroy(owner);
    script->TouchDown(0, {100, 100});
    script->TouchDown(1, {200, 100});
    Frame();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(owned, 0);
    EXPECT_EQ(panCalls, 0);  // taken out before its turn in the frame
    EXPECT_EQ(service.count(), 0u);
    EXPECT_TRUE(weak.expired());
    Frame();
}

TEST_F(InputTest, FailingCallbackIsLoggedAndTheOthersStillRun) {
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    GestureService::Instance().Add(pan);
    pan->AddStateChanged([](Gesture&) { throw std::runtime_error("broken"); });
    // Recording is added after the throwing listener, so the Began entry shows that delivery went
    // on past the exception.
    Record(pan);
    LogCapture log;
    script->TouchDown(0, {10, 10});
    Frame();
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_EQ(states, (States{"Began"}));
}

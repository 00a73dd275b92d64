/*
 * Checks when component callbacks run and in what order, from Awake to OnDestroy, and that changes
 * made inside a callback do not upset the pass in progress. Recorders append their callback names,
 * with an optional tag in front, to the fixture's `log`, and the tests compare that list. Adding,
 * switching and destroying call back at once, while Start, Update and LateUpdate wait for
 * FrameLoop::Step(). The log is therefore read or cleared between those actions to show which of
 * them caused a line.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/Transform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAndOnce) {

    auto go = GameObject::Create("A");
    AddRecorder(go, log);
    // No frame has run yet: both callbacks come from adding the component to an active object.
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    log.clear();

    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"Start", "Update", "LateUpdate"}));
    log.clear();

    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"Update", "LateUpdate"}));
    log.clear();

    // The frame in between adds nothing to the log, so an inactive object gets no Update.
    // Switching back on repeats OnEnable but neither Awake nor Start.
    go->SetActive(false);
    FrameLoop::Instance().Step();
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"OnDisable", "OnEnable"}));
    log.clear();

    EngineObject::Destroy(go);
    EXPECT_EQ(log, (Log{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(go->IsAlive());
    log.clear();
    // The test still holds the object, so this frame shows that a dead one is not called even
    // while its memory lives on.
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {

    auto go = GameObject::Create("A");
    auto r = std::make_shared<enginetest::Recorder>();
    r->log = &log;
    // Has to come before Attach. AddRecorder would attach an enabled component, and OnEnable would
    // run before it could be switched off.
    r->SetEnabled(false);
    go->Attach(r);
    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"Awake"}));
    log.clear();
    r->SetEnabled(true);
    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, InactiveParentKeepsChildrenAsleepUntilActivated) {

    auto parent = GameObject::Create("P");
    parent->SetActive(false);
    auto child = GameObject::Create("C");
    // The child's own switch stays on, so it is the parent's state alone that keeps the recorder
    // from waking, even for Awake.
    child->transform()->SetParent(parent->transform());
    AddRecorder(child, log);
    EXPECT_FALSE(child->activeInHierarchy());
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    // Both callbacks come from SetActive on the parent, before any further frame.
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
}

TEST_F(EngineTest, TemplatesNeverRunTheirComponents) {

    auto tpl = GameObject::CreateTemplate("T");
    AddRecorder(tpl, log);
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
    // A template belongs to no scene, and being active in the hierarchy is denied to it as well,
    // so the frame has nothing to run.
    EXPECT_EQ(tpl->scene(), nullptr);
    EXPECT_FALSE(tpl->activeInHierarchy());
}

namespace {

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class Killer : public Component {
public:
    std::shared_ptr<GameObject> victim;

protected:
    void Update() override { EngineObject::Destroy(victim); }
};

}  // namespace

TEST_F(EngineTest, FailureInUpdateIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;

    auto go = GameObject::Create("A");
    // Added ahead of the recorder on the same object, so the recorder's Update and LateUpdate show
    // that the exception ended one call and not the rest of the frame.
    go->AddComponent<Thrower>();
    AddRecorder(go, log);
    FrameLoop::Instance().Step();
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, ObjectDestroyedDuringTheFrameIsNotUpdatedAfterwards) {

    // Created before the victim so that its Update comes first. In the other order the victim
    // would have been updated before it was destroyed.
    auto killerObj = GameObject::Create("K");
    auto victim = GameObject::Create("V");
    auto killer = killerObj->AddComponent<Killer>();
    killer->victim = victim;
    AddRecorder(victim, log, "v.");
    FrameLoop::Instance().Step();
    // Start ran for both before the Update pass; the victim's Update never comes.
    EXPECT_EQ(log, (Log{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(EngineTest, DestroyRemovesFromParentAtOnceAndRunsHooksOnce) {
    auto parent = GameObject::Create("P");
    auto child = GameObject::Create("C");
    auto grandchild = GameObject::Create("G");
    child->transform()->SetParent(parent->transform());
    grandchild->transform()->SetParent(child->transform());
    // Token and hook are taken from the grandchild, while the destroy is aimed at its parent, so
    // both show that the destroy reaches down the tree.
    auto token = grandchild->GetLifeToken();
    int hooks = 0;
    grandchild->AddDestroyHook([&] { ++hooks; });
    auto comp = grandchild->AddComponent<Component>();

    EngineObject::Destroy(child);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(parent->transform()->Find("C"), nullptr);
    EXPECT_FALSE(grandchild->IsAlive());
    EXPECT_FALSE(comp->IsAlive());
    // A component that outlives its object through a held pointer has no object any more, so code
    // that keeps one must expect null here.
    EXPECT_EQ(comp->gameObject(), nullptr);
    EXPECT_FALSE(token.IsAlive());
    EXPECT_EQ(hooks, 1);
    // Destroying a dead object again does nothing, and the hook count stays at 1.
    EngineObject::Destroy(grandchild);
    EXPECT_EQ(hooks, 1);
    // On a dead object the call returns 0, and a token taken from it is dead from the start.
    EXPECT_EQ(grandchild->AddDestroyHook([] {}), 0);
    EXPECT_FALSE(grandchild->GetLifeToken().IsAlive());
}

TEST_F(EngineTest, DestroyingAComponentLeavesTheObject) {

    auto go = GameObject::Create("A");
    auto r = AddRecorder(go, log);
    EngineObject::Destroy(r);
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(go->GetComponent<enginetest::Recorder>(), nullptr);
    // The transform goes only with its object.
    EngineObject::Destroy(go->transform());
    EXPECT_FALSE(go->IsAlive());
}

namespace {

// Runs its change once, from OnEnable or from OnDisable.
class Changer : public engine::Component {
public:
    bool onSwitchOn = true;
    // Empty until the test fills it, so callbacks that run while the objects are being built
    // change nothing.
    std::function<void()> change;

protected:
    void OnEnable() override {
        if (onSwitchOn) Run();
    }
    void OnDisable() override {
        if (!onSwitchOn) Run();
    }

private:
    void Run() {
        // Empties the field before calling. The change may switch the object back and bring the
        // same callback in again, which then finds nothing to run. The local `f` holds the
        // function until it returns.
        if (auto f = std::exchange(change, nullptr)) f();
    }
};

}  // namespace

// An object with components a, a changer and b, and children c1, c2, c3 (each with a recorder)
// is switched on or off while the changer changes the lists from its callback. Each recorder
// still there is switched exactly once, what went is not switched after it went, and what came
// is brought to the object's state as it came.
TEST_F(EngineTest, CallbacksThatChangeTheListsDuringASwitchLeaveEachPartSwitchedOnce) {
    struct Objects {
        std::shared_ptr<engine::GameObject> go;
        std::vector<std::shared_ptr<enginetest::Recorder>> own;  // a, b
        std::vector<std::shared_ptr<engine::GameObject>> kids;
        std::shared_ptr<engine::GameObject> elsewhere;  // inactive
    };
    struct Case {
        const char* name;
        bool onSwitchOn;
        bool fromChild;  // the changer sits on c1 (after its recorder), else on the object
        std::function<void(Objects&, Log&)> change;
        // What was seen is sorted before the comparison, so these tags must be written in sorted
        // order. Repeats are not removed: a recorder switched twice shows up twice and fails the
        // case.
        Log switched;  // the recorders switched, by tag, in any order
    };
    const Log all = {"a", "b", "c1", "c2", "c3"};
    // The changer sits between a and b, so b has not had its turn yet. When switching on it is
    // never enabled and is missing from the list; when switching off, its destroy disables it.
    auto destroyB = [](Objects& o, Log&) { engine::EngineObject::Destroy(o.own[1]); };
    // Takes out an entry that was already handled, so b moves from index 2 to 1. A walk that
    // simply went on to index 2 would miss it.
    auto destroyA = [](Objects& o, Log&) { engine::EngineObject::Destroy(o.own[0]); };
    auto add = [](Objects& o, Log& log) { AddRecorder(o.go, log, "n"); };
    // The opposite switch runs inside the first one, which must then stop. Only a had its turn
    // before, and the callback that takes it back is of the other kind and is not counted.
    auto switchBack = [](Objects& o, Log&) { o.go->SetActive(!o.go->activeSelf()); };
    auto destroyC1 = [](Objects& o, Log&) { engine::EngineObject::Destroy(o.kids[0]); };
    auto destroyC2 = [](Objects& o, Log&) { engine::EngineObject::Destroy(o.kids[1]); };
    auto moveC3Away = [](Objects& o, Log&) { o.kids[2]->transform()->SetParent(o.elsewhere->transform()); };
    // Makes c1, c2, c3 into c3, c1, c2 while c1 is running. A walk by index alone would visit c1
    // twice and never reach c3.
    auto moveC3First = [](Objects& o, Log&) { o.kids[2]->transform()->SetSiblingIndex(0); };
    // The new object starts active at the top level, so its recorder is enabled at once. Moving it
    // under an active object adds no second OnEnable, and under an inactive one it brings the
    // OnDisable, so c4 is listed once either way.
    auto addChild = [](Objects& o, Log& log) {
        auto kid = engine::GameObject::Create("c4");
        AddRecorder(kid, log, "c4");
        kid->transform()->SetParent(o.go->transform());
        o.kids.push_back(kid);
    };
    // A part destroyed while it was switched on is switched off by its destroy.
    const std::vector<Case> cases = {
        {"on: nothing", true, false, [](Objects&, Log&) {}, all},
        {"off: nothing", false, false, [](Objects&, Log&) {}, all},
        {"on: a later component destroyed", true, false, destroyB, {"a", "c1", "c2", "c3"}},
        {"off: a later component destroyed", false, false, destroyB, all},
        {"on: the component before destroyed", true, false, destroyA, all},
        {"off: the component before destroyed", false, false, destroyA, all},
        {"on: a component added", true, false, add, {"a", "b", "c1", "c2", "c3", "n"}},
        {"off: a component added", false, false, add, all},
        {"on: the object switched back", true, false, switchBack, {"a"}},
        {"off: the object switched back", false, false, switchBack, {"a"}},
        {"on: the child running destroys itself", true, true, destroyC1, all},
        {"off: the child running destroys itself", false, true, destroyC1, all},
        {"on: a later child destroyed", true, true, destroyC2, {"a", "b", "c1", "c3"}},
        {"off: a later child destroyed", false, true, destroyC2, all},
        {"on: a later child moved under an inactive object", true, true, moveC3Away, {"a", "b", "c1", "c2"}},
        {"off: a later child moved under an inactive object", false, true, moveC3Away, all},
        {"on: the last child moved first", true, true, moveC3First, all},
        {"off: the last child moved first", false, true, moveC3First, all},
        {"on: a child added", true, true, addChild, {"a", "b", "c1", "c2", "c3", "c4"}},
        {"off: a child added", false, true, addChild, {"a", "b", "c1", "c2", "c3", "c4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects o;
        o.elsewhere = engine::GameObject::Create("elsewhere");
        o.elsewhere->SetActive(false);
        o.go = engine::GameObject::Create("go");
        // Starts in the opposite state, so that the switch under test is a real change.
        o.go->SetActive(!c.onSwitchOn);
        o.own.push_back(AddRecorder(o.go, log, "a"));
        std::shared_ptr<Changer> changer;
        if (!c.fromChild) changer = o.go->AddComponent<Changer>();
        o.own.push_back(AddRecorder(o.go, log, "b"));
        for (const char* k : {"c1", "c2", "c3"}) {
            auto kid = engine::GameObject::Create(k);
            kid->transform()->SetParent(o.go->transform());
            AddRecorder(kid, log, k);
            // Only the first child gets the changer, after its recorder, so c1 has been logged
            // before the change runs.
            if (c.fromChild && !changer) changer = kid->AddComponent<Changer>();
            o.kids.push_back(kid);
        }
        changer->onSwitchOn = c.onSwitchOn;
        // Refers to this turn's `o` and `c`, which is enough because the change runs during the
        // SetActive just below.
        changer->change = [&o, &c, this] { c.change(o, log); };
        // Building the objects may already have logged callbacks, and those must not be counted as
        // part of the switch.
        log.clear();
        o.go->SetActive(c.onSwitchOn);
        const std::string kind = c.onSwitchOn ? "OnEnable" : "OnDisable";
        Log switched;
        for (const auto& line : log) {
            // Cuts the callback name off the end and leaves the tag: "c1OnEnable" becomes "c1".
            // Lines of other kinds, such as OnDestroy, are passed over.
            if (line.ends_with(kind)) switched.push_back(line.substr(0, line.size() - kind.size()));
        }
        std::sort(switched.begin(), switched.end());
        EXPECT_EQ(switched, c.switched);
        engine::EngineObject::Destroy(o.go);
        engine::EngineObject::Destroy(o.elsewhere);
        // A child that was moved away, or added by the change, is covered here too. For those that
        // already went with their parent this does nothing more.
        for (auto& kid : o.kids) engine::EngineObject::Destroy(kid);
        engine::ReleaseQueue::Instance().Drain();
        // The cleanup logs callbacks of its own, so the log is emptied after it and not before.
        log.clear();
    }
}

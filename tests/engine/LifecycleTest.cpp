#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Transform.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAndOnce) {

    auto go = GameObject::Create("A");
    AddRecorder(go, log);
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
    log.clear();

    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"Start", "Update", "LateUpdate"}));
    log.clear();

    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"Update", "LateUpdate"}));
    log.clear();

    go->SetActive(false);
    FrameLoop::Instance().Step();
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"OnDisable", "OnEnable"}));
    log.clear();

    EngineObject::Destroy(go);
    EXPECT_EQ(log, (Log{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(go->IsAlive());
    log.clear();
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {

    auto go = GameObject::Create("A");
    auto r = std::make_shared<enginetest::Recorder>();
    r->log = &log;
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
    child->transform()->SetParent(parent->transform());
    AddRecorder(child, log);
    EXPECT_FALSE(child->activeInHierarchy());
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(log, (Log{"Awake", "OnEnable"}));
}

TEST_F(EngineTest, TemplatesNeverRunTheirComponents) {

    auto tpl = GameObject::CreateTemplate("T");
    AddRecorder(tpl, log);
    FrameLoop::Instance().Step();
    EXPECT_TRUE(log.empty());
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
    go->AddComponent<Thrower>();
    AddRecorder(go, log);
    FrameLoop::Instance().Step();
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(log, (Log{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, ObjectDestroyedDuringTheFrameIsNotUpdatedAfterwards) {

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
    auto token = grandchild->GetLifeToken();
    int hooks = 0;
    grandchild->AddDestroyHook([&] { ++hooks; });
    auto comp = grandchild->AddComponent<Component>();

    EngineObject::Destroy(child);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(parent->transform()->Find("C"), nullptr);
    EXPECT_FALSE(grandchild->IsAlive());
    EXPECT_FALSE(comp->IsAlive());
    EXPECT_EQ(comp->gameObject(), nullptr);
    EXPECT_FALSE(token.IsAlive());
    EXPECT_EQ(hooks, 1);
    EngineObject::Destroy(grandchild);
    EXPECT_EQ(hooks, 1);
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

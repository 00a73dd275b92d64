// Code of an object that destroys itself, its parent or a sibling mid-call keeps running on valid
// memory; the sanitizer build reports any read of a freed object.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nlohmann/json.hpp"
#include "platform/engine/EndOfFrameQueue.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

namespace {

enum class Where { Start, Update, LateUpdate, Routine, EndOfFrame, FrameHook, Button, Toggle, Slider };
enum class What { Itself, ItsObject, ItsParent };

// Destroys its target from the chosen callback, then reads and writes its own fields.
class Actor : public Component {
public:
    Where where = Where::Update;
    std::function<void()> destroy;
    std::vector<std::string>* log = nullptr;
    std::string note = "actor";

    void Act() {
        if (!destroy) return;
        auto once = std::move(destroy);
        destroy = nullptr;
        once();
        note += " went on";
        log->push_back(note + (IsAlive() ? " alive" : " gone"));
    }

protected:
    void Start() override {
        if (where == Where::Start) Act();
        if (where == Where::Routine) StartRoutine(Later());
        if (where == Where::EndOfFrame) EndOfFrameQueue::Instance().Post([this] { Act(); });
        if (where == Where::FrameHook) FrameLoop::Instance().AddHook(FramePhase::AfterUpdate, [this] { Act(); }, GetLifeToken());
    }
    void Update() override {
        if (where == Where::Update) Act();
    }
    void LateUpdate() override {
        if (where == Where::LateUpdate) Act();
    }

private:
    Routine Later() {
        co_await Wait::NextFrame();
        Act();
    }
};

}  // namespace

TEST_F(EngineTest, CodeThatDestroysItsOwnTreeRunsOnUntilItReturns) {
    const Where wheres[] = {Where::Start,     Where::Update,    Where::LateUpdate,
                            Where::Routine,   Where::EndOfFrame, Where::FrameHook,
                            Where::Button,    Where::Toggle,    Where::Slider};
    for (Where where : wheres) {
        for (What what : {What::Itself, What::ItsObject, What::ItsParent}) {
            SCOPED_TRACE(testing::Message() << "where " << static_cast<int>(where) << ", what "
                                            << static_cast<int>(what));
            platform::StateRegistry::ResetAll();
            log.clear();
            auto parent = GameObject::Create("P");
            auto go = GameObject::Create("X");
            go->transform()->SetParent(parent->transform());
            auto actor = go->AddComponent<Actor>();
            actor->where = where;
            actor->log = &log;
            std::weak_ptr<GameObject> goWatch = go;
            std::weak_ptr<Actor> actorWatch = actor;
            Actor* raw = actor.get();
            std::weak_ptr<EngineObject> target;
            if (what == What::Itself) target = actor;
            if (what == What::ItsObject) target = go;
            if (what == What::ItsParent) target = parent;
            Transform* parentT = parent->transform().get();
            raw->destroy = [&, raw, target, parentT] {
                EngineObject::Destroy(target.lock());
                // Everything visible has happened already.
                log.push_back(std::string(raw->isActiveAndEnabled() ? "enabled" : "disabled") +
                              (parentT->childCount() == 0 ? ", left its parent" : ""));
            };

            switch (where) {
                case Where::Button: go->AddComponent<Button>()->onClick.AddListener([raw] { raw->Act(); }); break;
                case Where::Toggle:
                    go->AddComponent<Toggle>()->onValueChanged.AddListener([raw](bool) { raw->Act(); });
                    break;
                case Where::Slider:
                    go->AddComponent<Slider>()->onValueChanged.AddListener([raw](float) { raw->Act(); });
                    break;
                default: break;
            }
            // Only the scene holds the objects from here on, the widgets included.
            Button* button = go->GetComponent<Button>().get();
            Toggle* toggle = go->GetComponent<Toggle>().get();
            Slider* slider = go->GetComponent<Slider>().get();
            actor.reset();
            go.reset();
            if (what != What::ItsParent) parent.reset();
            if (button) button->Click();
            if (toggle) toggle->Click();
            if (slider) slider->SetValue(0.5f);

            FrameLoop::Instance().StepFrames(2);
            const std::string visible = what == What::Itself ? "disabled" : "disabled, left its parent";
            EXPECT_EQ(log, (Log{visible, "actor went on gone"}));
            // The memory goes once the frame is over.
            EXPECT_TRUE(actorWatch.expired());
            if (what != What::Itself) {
                EXPECT_TRUE(goWatch.expired());
            }
        }
    }
}

namespace {

// Calls into its sibling from Update; the sibling destroys the caller.
class Caller : public Component {
public:
    std::function<void()> call;
    std::string note = "caller";
    std::vector<std::string>* log = nullptr;

protected:
    void Update() override {
        if (!call) return;
        auto c = std::move(call);
        call = nullptr;
        c();
        note += " returned";
        log->push_back(note);
    }
};

// Its OnDestroy destroys its own object again and a sibling object whose code is running.
class Undertaker : public Component {
public:
    std::shared_ptr<GameObject> other;
    std::vector<std::string>* log = nullptr;
    std::string note = "undertaker";

protected:
    void OnDestroy() override {
        log->push_back("OnDestroy");
        Destroy(gameObject());
        Destroy(other);
        other = nullptr;
        note += " done";
        log->push_back(note);
    }
};

}  // namespace

TEST_F(EngineTest, DestroyingASiblingWhoseCodeRunsLetsItReturn) {
    auto go = GameObject::Create("X");
    auto caller = go->AddComponent<Caller>();
    auto victim = AddRecorder(go, log, "v.");
    caller->log = &log;
    Caller* raw = caller.get();
    raw->call = [&log = log, raw] {
        // The sibling destroys the component whose Update called it.
        EngineObject::Destroy(raw->shared_from_this());
        log.push_back(raw->gameObject() ? "caller gone, object stays" : "object gone");
    };
    std::weak_ptr<Caller> watch = caller;
    caller.reset();
    FrameLoop::Instance().Step();
    EXPECT_EQ(log, (Log{"v.Awake", "v.OnEnable", "v.Start", "caller gone, object stays", "caller returned",
                        "v.Update", "v.LateUpdate"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(victim->IsAlive());
}

TEST_F(EngineTest, DestroyFromOnDestroyRunsEachDestroyOnce) {
    auto parent = GameObject::Create("P");
    auto go = GameObject::Create("X");
    go->transform()->SetParent(parent->transform());
    auto sibling = GameObject::Create("S");
    sibling->transform()->SetParent(parent->transform());
    AddRecorder(sibling, log, "s.");
    auto undertaker = go->AddComponent<Undertaker>();
    undertaker->log = &log;
    undertaker->other = sibling;
    AddRecorder(go, log, "x.");
    std::weak_ptr<Undertaker> watch = undertaker;
    undertaker.reset();
    go.reset();
    sibling.reset();
    log.clear();

    EngineObject::Destroy(parent);
    // The nested destroy of its own object does nothing; the sibling goes at once; each
    // OnDestroy runs exactly once.
    EXPECT_EQ(log, (Log{"x.OnDisable", "x.OnDestroy", "OnDestroy", "s.OnDisable", "s.OnDestroy", "undertaker done"}));
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_FALSE(watch.expired());  // its memory waits for the end of the frame
    FrameLoop::Instance().Step();
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineTest, ReleaseQueueDrainsWhatDestructorsDestroy) {
    // A component whose destructor destroys another object: both go in one drain.
    struct Holder : Component {
        std::shared_ptr<GameObject> other;
        ~Holder() override { EngineObject::Destroy(other); }
    };
    auto a = GameObject::Create("A");
    auto b = GameObject::Create("B");
    a->AddComponent<Holder>()->other = b;
    std::weak_ptr<GameObject> watchA = a, watchB = b;
    EngineObject::Destroy(a);
    a.reset();
    b.reset();
    ReleaseQueue::Instance().Drain();
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
    EXPECT_EQ(ReleaseQueue::Instance().Pending(), 0u);
}

TEST_F(EngineTest, ReleaseQueueReusesItsStorageFrameAfterFrame) {
    // Thousands of children of one parent destroyed in each of two frames: the second frame's
    // keeps fit the storage the first one grew, and every object still waits for its frame's end.
    auto round = [] {
        auto parent = GameObject::Create("P");
        std::vector<std::shared_ptr<GameObject>> kids;
        for (int i = 0; i < 3000; ++i) {
            kids.push_back(GameObject::Create("k"));
            kids.back()->transform()->SetParent(parent->transform(), false);
        }
        std::weak_ptr<GameObject> last = kids.back();
        const std::size_t before = ReleaseQueue::Instance().Growths();
        for (const auto& k : kids) EngineObject::Destroy(k);
        EngineObject::Destroy(parent);
        kids.clear();
        parent.reset();
        EXPECT_FALSE(last.expired());
        FrameLoop::Instance().Step();
        EXPECT_TRUE(last.expired());
        EXPECT_EQ(ReleaseQueue::Instance().Pending(), 0u);
        return ReleaseQueue::Instance().Growths() - before;
    };
    round();
    EXPECT_EQ(round(), 0u);
}

namespace {

// Runs what it is given, once, from OnDisable or OnDestroy.
class OnLeave : public Component {
public:
    std::function<void()> disable;
    std::function<void()> destroy;

protected:
    void OnDisable() override {
        if (auto f = std::exchange(disable, nullptr)) f();
    }
    void OnDestroy() override {
        if (auto f = std::exchange(destroy, nullptr)) f();
    }
};

}  // namespace

// R has children A, B and C; while R is switched off, A's OnDisable takes B out of every scene
// without destroying it, and nothing but the switch still holds B. The switch goes on over C on
// valid memory (the sanitizer reports a read of a freed B), and B, let go, is destroyed: its
// OnDestroy and destroy hooks run once, and its memory waits for the end of the frame.
TEST_F(EngineTest, AChildACallbackLetsGoDuringASwitchIsDestroyedNotFreedUnderTheWalk) {
    struct Case {
        const char* name;
        bool sceneSwitch;  // R is switched off from the OnDestroy of a root a scene load destroys
        std::function<void(GameObject& b)> letGo;
    };
    const std::vector<Case> cases = {
        // The scene is marked unloaded before its roots go: its top level takes nothing.
        {"to the top level of the scene being unloaded", true, [](GameObject& b) { b.transform()->SetParent(nullptr); }},
        {"under a template made and let go", false,
         [](GameObject& b) {
             auto t = GameObject::CreateTemplate("T");
             b.transform()->SetParent(t->transform());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StateRegistry::ResetAll();
        log.clear();
        SceneManager::Instance().SetSceneSource([](const std::string&) -> std::shared_ptr<const nlohmann::json> {
            return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": []})"));
        });
        auto x = GameObject::Create("X");  // the first root, destroyed first by a load
        auto r = GameObject::Create("R");
        std::vector<std::shared_ptr<GameObject>> kids;
        for (const char* name : {"A", "B", "C"}) {
            auto kid = GameObject::Create(name);
            kid->transform()->SetParent(r->transform());
            AddRecorder(kid, log, name);
            kids.push_back(kid);
        }
        std::weak_ptr<GameObject> b = kids[1];
        int hooks = 0;
        kids[1]->AddDestroyHook([&hooks] { ++hooks; });
        kids[0]->AddComponent<OnLeave>()->disable = [&c, b] { c.letGo(*b.lock()); };
        std::weak_ptr<GameObject> weakR = r;
        if (c.sceneSwitch) x->AddComponent<OnLeave>()->destroy = [weakR] { weakR.lock()->SetActive(false); };
        kids.clear();
        log.clear();

        if (c.sceneSwitch) {
            x.reset();
            r.reset();
            ASSERT_TRUE(SceneManager::Instance().LoadScene("Next"));
        } else {
            r->SetActive(false);
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "BOnDisable"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "BOnDestroy"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "COnDisable"), 1);
        EXPECT_EQ(hooks, 1);
        ASSERT_FALSE(b.expired()) << "its memory waits for the end of the frame";
        EXPECT_FALSE(b.lock()->IsAlive());
        ReleaseQueue::Instance().Drain();
        EXPECT_TRUE(b.expired());
    }
}

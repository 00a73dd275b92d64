#include <gtest/gtest.h>

#include <google/protobuf/duration.pb.h>
#include <google/protobuf/timestamp.pb.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/BoxedValueList.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using core::EventManager;
using core::MyEventAction;

constexpr int kEv = 31008;
constexpr int kOther = 31015;

std::vector<std::string> g_Calls;

// A subscriber that records every call as "<name>:<what>".
class Listener {
public:
    explicit Listener(std::string name) : name_(std::move(name)) {}
    void OnNone() { g_Calls.push_back(name_ + ":none"); }
    void OnInt(int v) { g_Calls.push_back(name_ + ":int " + std::to_string(v)); }
    void OnLong(std::int64_t v) { g_Calls.push_back(name_ + ":long " + std::to_string(v)); }
    void OnText(const std::string& v) { g_Calls.push_back(name_ + ":text " + v); }
    void OnThree(int a, int b, int c) {
        g_Calls.push_back(name_ + ":three " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }

    MyEventAction<> None() { return MyEventAction<>::Bind<&Listener::OnNone>(this); }
    MyEventAction<int> Int() { return MyEventAction<int>::Bind<&Listener::OnInt>(this); }

private:
    std::string name_;
};

void FreeInt(int v) { g_Calls.push_back("free:int " + std::to_string(v)); }

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        g_Calls.clear();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    EventManager& bus = EventManager::Instance();
    Listener a{"A"}, b{"B"}, c{"C"};
};

using Calls = std::vector<std::string>;

TEST_F(EventManagerTest, DuplicateIsRefusedButStillGetsAReceipt) {
    auto first = bus.Subscribe(kEv, a.Int());
    auto second = bus.Subscribe(kEv, a.Int());
    EXPECT_EQ(bus.SubscriberCount(kEv), 1u);
    EXPECT_NE(second.delegate_, nullptr);
    EXPECT_NE(second.delegate_, first.delegate_);
    EXPECT_EQ(bus.Subscribe(31135, a.Int()).name_, 31135);
    EXPECT_EQ(bus.Subscribe(101, a.Int()).name_, 101);

    bus.Publish(kEv, 4);
    EXPECT_EQ(g_Calls, (Calls{"A:int 4"}));
}

TEST_F(EventManagerTest, IdentityIsTargetAndFunction) {
    // One method on two targets, and one callback under two ids: separate entries.
    bus.Subscribe(kEv, a.Int());
    bus.Subscribe(kEv, b.Int());
    bus.Subscribe(kOther, a.Int());
    EXPECT_EQ(bus.SubscriberCount(kEv), 2u);
    EXPECT_EQ(bus.SubscriberCount(kOther), 1u);

    // Free functions and closures: the function, the token.
    int tokenA = 0, tokenB = 0;
    auto closure = [](int) {};
    EXPECT_EQ(MyEventAction<int>::Bind<&FreeInt>(), MyEventAction<int>::Bind<&FreeInt>());
    EXPECT_EQ(MyEventAction<int>::FromClosure(closure, &tokenA), MyEventAction<int>::FromClosure([](int) {}, &tokenA));
    EXPECT_FALSE(MyEventAction<int>::FromClosure(closure, &tokenA) == MyEventAction<int>::FromClosure(closure, &tokenB));
    EXPECT_FALSE(a.Int() == b.Int());
    EXPECT_FALSE(MyEventAction<int>::Bind<&Listener::OnInt>(&a) == MyEventAction<int>::Bind<&FreeInt>());

    // A shared-owner binding and a raw one of the same object and method are the same callback,
    // so an owner can leave with its raw pointer.
    auto owner = std::make_shared<Listener>("S");
    EXPECT_EQ(MyEventAction<int>::Bind<&Listener::OnInt>(owner), MyEventAction<int>::Bind<&Listener::OnInt>(owner.get()));

    // Absent callbacks equal each other only.
    EXPECT_EQ(MyEventAction<int>(), MyEventAction<int>(nullptr));
    EXPECT_FALSE(MyEventAction<int>() == a.Int());
    EXPECT_FALSE(static_cast<bool>(MyEventAction<int>()));
    EXPECT_THROW(MyEventAction<int>()(1), platform::NullReferenceException);
    Listener* none = nullptr;
    EXPECT_THROW(MyEventAction<int>::Bind<&Listener::OnInt>(none), platform::ArgumentException);
}

TEST_F(EventManagerTest, UnsubscribeKeepsOrderAndIgnoresOtherTypes) {
    bus.Unsubscribe(kEv, a.Int());  // no list: nothing
    bus.Subscribe(kEv, a.Int());
    bus.Subscribe(kEv, b.Int());
    bus.Subscribe(kEv, c.Int());
    bus.Subscribe(kEv, b.None());
    bus.Unsubscribe(kEv, MyEventAction<int>::Bind<&FreeInt>());  // never subscribed: nothing
    bus.Unsubscribe(kEv, b.Int());
    EXPECT_EQ(bus.SubscriberCount(kEv), 3u);
    bus.Subscribe(kEv, b.Int());

    bus.Publish(kEv, 1);
    EXPECT_EQ(g_Calls, (Calls{"A:int 1", "C:int 1", "B:none", "B:int 1"}));

    bus.Unsubscribe(kEv, b.None());
    g_Calls.clear();
    bus.Publish(kEv, 2);
    EXPECT_EQ(g_Calls, (Calls{"A:int 2", "C:int 2", "B:int 2"}));
}

TEST_F(EventManagerTest, RemoveAllAndClearAll) {
    bus.Subscribe(kEv, a.Int());
    bus.Subscribe(kEv, a.None());
    bus.Subscribe(kOther, a.Int());
    bus.RemoveAllSubscribe(kEv);
    bus.RemoveAllSubscribe(12345);  // no list: nothing
    EXPECT_EQ(bus.SubscriberCount(kEv), 0u);
    bus.Publish(kEv, 1);
    bus.Publish(kEv);
    EXPECT_TRUE(g_Calls.empty());

    bus.Subscribe(kEv, b.Int());  // a fresh list
    bus.Publish(kEv, 2);
    bus.Publish(kOther, 3);
    EXPECT_EQ(g_Calls, (Calls{"B:int 2", "A:int 3"}));

    bus.ClearAllSubscribe();
    g_Calls.clear();
    bus.Publish(kEv, 4);
    bus.Publish(kOther, 4);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(EventManagerTest, AbsentCallbackIsKeptOnceAndNeverCalled) {
    bus.Subscribe(kEv, MyEventAction<int>());
    bus.Subscribe(kEv, MyEventAction<>());
    bus.Subscribe(kEv, a.Int());
    EXPECT_EQ(bus.SubscriberCount(kEv), 2u);
    bus.Publish(kEv, 5);
    bus.Publish(kEv);
    EXPECT_EQ(g_Calls, (Calls{"A:int 5"}));
}

TEST_F(EventManagerTest, ExactSubscribersGetTheValuesInOrder) {
    struct Payload : platform::Object {};
    std::vector<const Payload*> seen;
    int token = 0;
    auto record = [&](const std::shared_ptr<Payload>& p) { seen.push_back(p.get()); };
    bus.Subscribe(kEv, MyEventAction<std::shared_ptr<Payload>>::FromClosure(record, &token));
    bus.Subscribe(kEv, MyEventAction<std::shared_ptr<Payload>>::FromClosure(record, &seen));
    auto payload = std::make_shared<Payload>();
    bus.Publish(kEv, payload);
    EXPECT_EQ(seen, (std::vector<const Payload*>{payload.get(), payload.get()}));

    bus.Subscribe(kOther, MyEventAction<std::string>::Bind<&Listener::OnText>(&a));
    bus.Publish(kOther, "literal");
    bus.Publish(kOther, std::string("text"));
    bus.Publish(12, 1);  // no subscribers: nothing
    EXPECT_EQ(g_Calls, (Calls{"A:text literal", "A:text text"}));
}

TEST_F(EventManagerTest, ArityRulesOfDelivery) {
    bus.Subscribe(kEv, a.None());
    bus.Subscribe(kEv, b.Int());
    bus.Subscribe(kEv, MyEventAction<int, int, int>::Bind<&Listener::OnThree>(&c));
    bus.Publish(kEv);
    EXPECT_EQ(g_Calls, (Calls{"A:none"}));
    g_Calls.clear();
    bus.Publish(kEv, 7, 8, 9);
    EXPECT_EQ(g_Calls, (Calls{"A:none", "B:int 7", "C:three 789"}));
}

TEST_F(EventManagerTest, ChangesDuringDeliveryTakeEffectNextPublish) {
    bool first = true;
    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure(
                           [&](int v) {
                               g_Calls.push_back("X:" + std::to_string(v));
                               if (!first) return;
                               first = false;
                               bus.Unsubscribe(kEv, b.Int());
                               bus.Subscribe(kEv, c.Int());
                           },
                           &token));
    bus.Subscribe(kEv, b.Int());
    bus.Publish(kEv, 1);
    // The addition waits for the next publish; the removal holds at once.
    EXPECT_EQ(g_Calls, (Calls{"X:1"}));
    g_Calls.clear();
    bus.Publish(kEv, 2);
    EXPECT_EQ(g_Calls, (Calls{"X:2", "C:int 2"}));
}

TEST_F(EventManagerTest, LongListsFollowTheSameRules) {
    std::vector<std::unique_ptr<Listener>> many;
    for (int i = 0; i < 20; ++i) many.push_back(std::make_unique<Listener>("L" + std::to_string(i)));
    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure(
                           [&](int v) {
                               if (v != 1) return;
                               bus.Unsubscribe(kEv, many[19]->Int());
                               bus.Subscribe(kEv, a.Int());
                           },
                           &token));
    for (auto& l : many) bus.Subscribe(kEv, l->Int());
    bus.Publish(kEv, 1);
    ASSERT_EQ(g_Calls.size(), 19u);
    EXPECT_EQ(g_Calls.front(), "L0:int 1");
    EXPECT_EQ(g_Calls.back(), "L18:int 1");
    g_Calls.clear();
    bus.Publish(kEv, 2);
    ASSERT_EQ(g_Calls.size(), 20u);
    EXPECT_EQ(g_Calls.back(), "A:int 2");

    // Everything removed by the first subscriber: nobody else is called.
    bus.RemoveAllSubscribe(kEv);
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure([&](int) { bus.RemoveAllSubscribe(kEv); }, &token));
    for (auto& l : many) bus.Subscribe(kEv, l->Int());
    g_Calls.clear();
    bus.Publish(kEv, 3);
    EXPECT_EQ(g_Calls, Calls{});
}

TEST_F(EventManagerTest, SingleSubscriberAddingAnotherIsServedAlone) {
    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure(
                           [&](int) {
                               g_Calls.push_back("X");
                               bus.Subscribe(kEv, b.Int());
                           },
                           &token));
    bus.Publish(kEv, 1);
    EXPECT_EQ(g_Calls, (Calls{"X"}));
}

TEST_F(EventManagerTest, WrapperRemovedDuringItsOwnCallStaysValid) {
    // The closure's state lives in the wrapper; the wrapper removes itself (alone, or with
    // another subscriber behind it) and still reads its state afterwards. The sanitizer
    // catches a freed wrapper.
    for (bool alone : {true, false}) {
        for (bool clearAll : {false, true}) {
            g_Calls.clear();
            auto state = std::make_shared<std::string>("alive");
            int token = 0;
            bus.Subscribe(kEv, MyEventAction<>::FromClosure(
                                   [&, state] {
                                       if (clearAll) {
                                           bus.ClearAllSubscribe();
                                       } else {
                                           bus.RemoveAllSubscribe(kEv);
                                       }
                                       g_Calls.push_back(*state);
                                   },
                                   &token));
            if (!alone) bus.Subscribe(kEv, a.None());
            std::weak_ptr<std::string> watch = state;
            state.reset();
            bus.Publish(kEv);
            EXPECT_TRUE(watch.expired());
            EXPECT_EQ(bus.SubscriberCount(kEv), 0u);
            EXPECT_EQ(g_Calls, Calls{"alive"});
        }
    }
}

TEST_F(EventManagerTest, FailureEndsThatPublishOnly) {
    using engine::MissKind;
    using engine::Misses;
    Misses::Reset();
    const auto failuresBefore = EventManager::Failures();
    int token = 0;
    bus.Subscribe(kEv, a.Int());
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure([](int) { throw std::runtime_error("boom"); }, &token));
    bus.Subscribe(kEv, b.Int());
    EXPECT_NO_THROW(bus.Publish(kEv, 1));
    EXPECT_EQ(g_Calls, (Calls{"A:int 1"}));
    g_Calls.clear();
    EXPECT_NO_THROW(bus.Publish(kEv, 2));
    EXPECT_EQ(g_Calls, (Calls{"A:int 2"}));
    EXPECT_EQ(bus.SubscriberCount(kEv), 3u);

    // A lone failing subscriber, through the parameterless path and through the converting one.
    bus.Subscribe(kOther, MyEventAction<>::FromClosure([] { throw 42; }, &token));
    EXPECT_NO_THROW(bus.Publish(kOther));
    EXPECT_NO_THROW(bus.Publish(kOther, std::int64_t{7}));
    // A failure inside a nested publish ends only that one, and is counted once.
    constexpr int kThird = 31016;
    bus.Subscribe(kThird, MyEventAction<>::FromClosure([&] { bus.Publish(kOther); }, &token));
    EXPECT_NO_THROW(bus.Publish(kThird));

    // Each failure is counted, and is an exception miss named by its event; a delivery without one
    // counts nothing.
    EXPECT_EQ(EventManager::Failures() - failuresBefore, 5u);
    EXPECT_EQ(Misses::Count(MissKind::Exception), 5u);
    const auto names = Misses::FirstNames(MissKind::Exception);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "event " + std::to_string(kEv) + ": boom");
    EXPECT_EQ(names[1], "event " + std::to_string(kOther) + ": not an exception");
    bus.RemoveAllSubscribe(kEv);
    bus.Subscribe(kEv, a.Int());
    bus.Publish(kEv, 3);
    EXPECT_EQ(EventManager::Failures() - failuresBefore, 5u);
    Misses::Reset();
}

// The publisher that asks is told of its own delivery's failure, by each path a delivery takes, and
// not of a failure inside a publish that one of its subscribers made in turn.
TEST_F(EventManagerTest, APublishReportsTheFailureOfItsOwnDeliveryOnly) {
    using engine::Misses;
    Misses::Reset();
    int token = 0;
    constexpr int kNested = 31016;
    bus.Subscribe(kNested, MyEventAction<>::FromClosure([] { throw std::runtime_error("nested"); }, &token));
    bool nestedServed = true;
    // One subscriber of the published type, a list of several, one that converts, and each nested.
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure([&](int) { nestedServed = bus.PublishReporting(kNested); }, &token));
    EXPECT_TRUE(bus.PublishReporting(kEv, 1));
    EXPECT_FALSE(nestedServed);
    bus.Subscribe(kEv, a.Int());
    EXPECT_TRUE(bus.PublishReporting(kEv, 2));
    EXPECT_TRUE(bus.PublishReporting(kEv, std::int64_t{3}));
    EXPECT_EQ(g_Calls, (Calls{"A:int 2", "A:int 3"}));
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure([](int v) { if (v == 4) throw 4; }, &g_Calls));
    EXPECT_FALSE(bus.PublishReporting(kEv, 4));
    EXPECT_TRUE(bus.PublishReporting(kEv, 5));
    // Alone and failing, exact and converting; none subscribed.
    EXPECT_FALSE(bus.PublishReporting(kNested));
    bus.RemoveAllSubscribe(kOther);
    bus.Subscribe(kOther, MyEventAction<std::int64_t>::FromClosure([](std::int64_t) { throw 1; }, &token));
    EXPECT_FALSE(bus.PublishReporting(kOther, std::int64_t{1}));
    EXPECT_FALSE(bus.PublishReporting(kOther, 1));
    bus.RemoveAllSubscribe(kOther);
    EXPECT_TRUE(bus.PublishReporting(kOther, 1));
    Misses::Reset();
}

TEST_F(EventManagerTest, NestedPublishIsDeliveredBeforeTheNextSubscriber) {
    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure(
                           [&](int v) {
                               g_Calls.push_back("outer");
                               if (v == 1) bus.Publish(kEv, 2);  // the same id again
                               bus.Publish(kOther, v);
                           },
                           &token));
    bus.Subscribe(kEv, a.Int());
    bus.Subscribe(kOther, b.Int());
    bus.Subscribe(kOther, c.Int());
    bus.Publish(kEv, 1);
    EXPECT_EQ(g_Calls, (Calls{"outer", "outer", "B:int 2", "C:int 2", "A:int 2", "B:int 1", "C:int 1", "A:int 1"}));
}

namespace {

enum class Binding { Method0, Method1, Method3, Converted, Closure, SharedOwner, Free };

// A subscriber of kEv that unsubscribes in its destructor, bound the chosen way.
class Victim {
public:
    Victim(Binding how, EventManager& bus) : how_(how), bus_(bus) {}
    ~Victim() { Leave(); }

    void Join(const std::shared_ptr<Victim>& self) {
        switch (how_) {
            case Binding::Method0: bus_.Subscribe(kEv, MyEventAction<>::Bind<&Victim::OnNone>(this)); break;
            case Binding::Method1: bus_.Subscribe(kEv, MyEventAction<int>::Bind<&Victim::OnInt>(this)); break;
            case Binding::Method3:
                bus_.Subscribe(kEv, MyEventAction<int, int, int>::Bind<&Victim::OnThree>(this));
                break;
            case Binding::Converted:
                bus_.Subscribe(kEv, MyEventAction<std::int64_t>::Bind<&Victim::OnLong>(this));
                break;
            case Binding::Closure:
                bus_.Subscribe(kEv, MyEventAction<int>::FromClosure([this](int v) { OnInt(v); }, this));
                break;
            case Binding::SharedOwner: bus_.Subscribe(kEv, MyEventAction<int>::Bind<&Victim::OnInt>(self)); break;
            case Binding::Free: bus_.Subscribe(kEv, MyEventAction<int>::Bind<&FreeInt>()); break;
        }
    }
    void Leave() {
        switch (how_) {
            case Binding::Method0: bus_.Unsubscribe(kEv, MyEventAction<>::Bind<&Victim::OnNone>(this)); break;
            case Binding::Method1:
            case Binding::SharedOwner: bus_.Unsubscribe(kEv, MyEventAction<int>::Bind<&Victim::OnInt>(this)); break;
            case Binding::Method3:
                bus_.Unsubscribe(kEv, MyEventAction<int, int, int>::Bind<&Victim::OnThree>(this));
                break;
            case Binding::Converted:
                bus_.Unsubscribe(kEv, MyEventAction<std::int64_t>::Bind<&Victim::OnLong>(this));
                break;
            case Binding::Closure: bus_.Unsubscribe(kEv, MyEventAction<int>::FromClosure([](int) {}, this)); break;
            case Binding::Free: bus_.Unsubscribe(kEv, MyEventAction<int>::Bind<&FreeInt>()); break;
        }
    }

private:
    void OnNone() { g_Calls.push_back(name_ + ":none"); }
    void OnInt(int v) { g_Calls.push_back(name_ + ":int " + std::to_string(v)); }
    void OnThree(int a, int, int) { OnInt(a); }
    void OnLong(std::int64_t v) { OnInt(static_cast<int>(v)); }

    Binding how_;
    EventManager& bus_;
    std::string name_ = "victim";
};

}  // namespace

TEST_F(EventManagerTest, BindingRemovedDuringADeliveryIsNeverCalledAfterwards) {
    // The first subscriber frees the victim (whose destructor unsubscribes) or only unsubscribes
    // it; either way the victim, behind it in the list, is passed over and the rest still served.
    // The sanitizer catches a call into the freed victim.
    for (Binding how : {Binding::Method0, Binding::Method1, Binding::Method3, Binding::Converted, Binding::Closure,
                        Binding::SharedOwner, Binding::Free}) {
        for (bool freed : {true, false}) {
            for (bool nested : {false, true}) {
                SCOPED_TRACE(testing::Message() << "binding " << static_cast<int>(how) << (freed ? ", freed" : "")
                                                << (nested ? ", from a nested publish" : ""));
                platform::StateRegistry::ResetAll();
                g_Calls.clear();
                auto victim = std::make_shared<Victim>(how, bus);
                int token = 0;
                auto kill = [&] {
                    g_Calls.push_back("killer");
                    if (freed) {
                        victim.reset();
                    } else {
                        victim->Leave();
                    }
                };
                bus.Subscribe(kOther, MyEventAction<>::FromClosure(kill, &token));
                bus.Subscribe(kEv, MyEventAction<int, int, int>::FromClosure(
                                       [&](int, int, int) {
                                           if (nested) {
                                               bus.Publish(kOther);
                                           } else {
                                               kill();
                                           }
                                       },
                                       &token));
                victim->Join(victim);
                bus.Subscribe(kEv, a.None());
                bus.Publish(kEv, 1, 2, 3);
                EXPECT_EQ(g_Calls, (Calls{"killer", "A:none"}));
                EXPECT_EQ(bus.SubscriberCount(kEv), 2u);
            }
        }
    }
}

TEST_F(EventManagerTest, RawBindingOfAnEngineObjectHonoursItsLife) {
    struct Actor : engine::EngineObject {
        void OnInt(int v) { g_Calls.push_back("actor " + std::to_string(v)); }
        void Kill() { MarkDestroyed(); }
    };
    // Destroyed, and freed without unsubscribing: never called either way.
    auto destroyed = std::make_shared<Actor>();
    auto freed = std::make_unique<Actor>();
    bus.Subscribe(kEv, MyEventAction<int>::Bind<&Actor::OnInt>(destroyed.get()));
    bus.Subscribe(kOther, MyEventAction<int>::Bind<&Actor::OnInt>(freed.get()));
    bus.Publish(kEv, 1);
    bus.Publish(kOther, 2);
    EXPECT_EQ(g_Calls, (Calls{"actor 1", "actor 2"}));

    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure([&](int) {}, &token));
    bus.Subscribe(kOther, MyEventAction<int>::FromClosure([&](int) {}, &token));
    destroyed->Kill();
    freed.reset();
    bus.Publish(kEv, 3);
    bus.Publish(kOther, 4);
    EXPECT_EQ(g_Calls, (Calls{"actor 1", "actor 2"}));
    // Dropped by the next Subscribe, as a dead shared owner is.
    bus.Subscribe(kEv, a.Int());
    EXPECT_EQ(bus.SubscriberCount(kEv), 2u);
    // Raw and shared bindings of one engine object are still the same callback.
    auto actor = std::make_shared<Actor>();
    EXPECT_EQ(MyEventAction<int>::Bind<&Actor::OnInt>(actor), MyEventAction<int>::Bind<&Actor::OnInt>(actor.get()));
}

namespace {

// Subscribed by a raw binding; its handler destroys its own scene object, then reads its fields.
class Guard : public engine::Component {
public:
    void OnAlarm(int v) {
        g_Calls.push_back(note + " " + std::to_string(v));
        engine::EngineObject::Destroy(gameObject());
        note += " went on";
        g_Calls.push_back(note);
    }
    std::string note = "guard";
};

}  // namespace

TEST_F(EventManagerTest, ComponentDestroyingItsObjectFromADeliveryReturnsSafely) {
    auto go = engine::GameObject::Create("G");
    auto first = go->AddComponent<Guard>();
    auto second = go->AddComponent<Guard>();
    second->note = "second";
    bus.Subscribe(kEv, MyEventAction<int>::Bind<&Guard::OnAlarm>(first.get()));
    bus.Subscribe(kEv, MyEventAction<int>::Bind<&Guard::OnAlarm>(second.get()));
    bus.Subscribe(kEv, a.Int());
    first.reset();
    second.reset();
    go.reset();
    bus.Publish(kEv, 1);
    // The second guard went with the object: it is passed over without having unsubscribed.
    EXPECT_EQ(g_Calls, (Calls{"guard 1", "guard went on", "A:int 1"}));
}

TEST_F(EventManagerTest, SubscriberWhoseOwnerIsGoneIsNeverCalled) {
    auto owner = std::make_shared<Listener>("S");
    bus.Subscribe(kEv, MyEventAction<int>::Bind<&Listener::OnInt>(owner));
    bus.Publish(kEv, 1);
    owner.reset();
    bus.Publish(kEv, 2);
    EXPECT_EQ(g_Calls, (Calls{"S:int 1"}));

    // An engine object counts as gone once destroyed, even while still referenced.
    struct Actor : engine::EngineObject {
        void OnInt(int v) { g_Calls.push_back("actor " + std::to_string(v)); }
        void Kill() { MarkDestroyed(); }
    };
    auto actor = std::make_shared<Actor>();
    bus.Subscribe(kOther, MyEventAction<int>::Bind<&Actor::OnInt>(actor));
    actor->Kill();
    ASSERT_FALSE(actor->IsAlive());
    bus.Publish(kOther, 3);
    EXPECT_EQ(g_Calls, (Calls{"S:int 1"}));

    // A dead subscriber is dropped by the next Subscribe, so that it is not taken for the
    // duplicate of a new owner of the same method at a reused address.
    bus.Subscribe(kOther, a.Int());
    EXPECT_EQ(bus.SubscriberCount(kOther), 1u);
}

TEST_F(EventManagerTest, ManyIdsEachReachOnlyTheirOwnSubscribers) {
    // Enough ids to grow the table several times and to put ids off their home slots; some with
    // one subscriber, some with two, some taking converted arguments.
    std::vector<std::unique_ptr<Listener>> listeners;
    auto idOf = [](int i) { return 101 + i * 37; };
    for (int i = 0; i < 400; ++i) {
        listeners.push_back(std::make_unique<Listener>(std::to_string(i)));
        Listener& l = *listeners.back();
        if (i % 3 == 2) {
            bus.Subscribe(idOf(i), MyEventAction<std::int64_t>::Bind<&Listener::OnLong>(&l));
        } else {
            bus.Subscribe(idOf(i), l.Int());
        }
        if (i % 2 == 1) bus.Subscribe(idOf(i), a.Int());
    }
    Calls expected;
    for (int i = 0; i < 400; ++i) {
        bus.Publish(idOf(i), i);
        expected.push_back(std::to_string(i) + (i % 3 == 2 ? ":long " : ":int ") + std::to_string(i));
        if (i % 2 == 1) expected.push_back("A:int " + std::to_string(i));
    }
    EXPECT_EQ(g_Calls, expected);

    // A lone subscriber that grows the table from its own call and then leaves: its call goes
    // on, and every id is found afterwards.
    bus.ClearAllSubscribe();
    g_Calls.clear();
    int token = 0;
    bus.Subscribe(kEv, MyEventAction<int>::FromClosure(
                           [&](int v) {
                               for (int i = 0; i < 400; ++i) bus.Subscribe(idOf(i), listeners[static_cast<std::size_t>(i)]->Int());
                               bus.RemoveAllSubscribe(kEv);
                               g_Calls.push_back("grown " + std::to_string(v));
                           },
                           &token));
    bus.Publish(kEv, 1);
    bus.Publish(kEv, 2);
    for (int i = 0; i < 400; ++i) bus.Publish(idOf(i), -i);
    ASSERT_EQ(g_Calls.size(), 401u);
    EXPECT_EQ(g_Calls[0], "grown 1");
    EXPECT_EQ(g_Calls[400], "399:int -399");
}

TEST_F(EventManagerTest, PublishAllocatesNothingAfterWarmUp) {
    struct Counter {
        std::int64_t sum = 0;
        void OnNone() { ++sum; }
        void OnInt(int v) { sum += v; }
        void OnLong(std::int64_t v) { sum += v; }
    };
    Counter one, two, three;
    auto shared = std::make_shared<Counter>();
    bus.Subscribe(kEv, MyEventAction<>::Bind<&Counter::OnNone>(&one));
    bus.Subscribe(kEv, MyEventAction<std::int64_t>::Bind<&Counter::OnLong>(&two));
    bus.Subscribe(kOther, MyEventAction<int>::Bind<&Counter::OnInt>(&three));
    bus.Subscribe(kOther + 1, MyEventAction<int>::Bind<&Counter::OnInt>(shared));
    auto publishAll = [&] {
        bus.Publish<std::int64_t>(kEv, 1);
        bus.Publish(kOther, 2);
        bus.Publish(kOther + 1, 3);
        bus.Publish(kEv);
    };
    // The argument lists of the pool rotate first in, first out; each grows once.
    for (int i = 0; i < 20; ++i) publishAll();
    std::size_t news = 0;
    {
        testing_support::AllocationCounter counter;
        for (int i = 0; i < 3; ++i) publishAll();
        news = counter.Count();
    }
    EXPECT_EQ(news, 0u);
    EXPECT_EQ(one.sum + two.sum + three.sum + shared->sum, 23 * (2 + 1 + 2 + 3));
}

// A subscription looks at a few subscribers whatever their number: n rows subscribing one id
// (some of whose owners go meanwhile) cost about n looks, also when they subscribe from a
// delivery. The rules stay: a duplicate is refused, and a subscriber whose owner is gone is
// never called nor counted.
TEST_F(EventManagerTest, ASubscriptionLooksAtAFewSubscribersWhateverTheirNumber) {
    struct Row {
        void OnNone() { ++calls; }
        int calls = 0;
    };
    auto rows = [&](int n, bool fromADelivery) {
        platform::StateRegistry::ResetAll();
        std::vector<std::shared_ptr<Row>> owners;
        int gone = 0;
        auto subscribeAll = [&] {
            for (int i = 0; i < n; ++i) {
                owners.push_back(std::make_shared<Row>());
                bus.Subscribe(kEv, MyEventAction<>::Bind<&Row::OnNone>(owners.back()));
                if (i % 10 == 9) {
                    owners[static_cast<std::size_t>(i / 2)].reset();
                    ++gone;
                }
            }
        };
        const std::uint64_t before = bus.Looks();
        int token = 0;
        if (fromADelivery) {
            bus.Subscribe(kOther, MyEventAction<>::FromClosure(subscribeAll, &token));
            bus.Publish(kOther);
            bus.RemoveAllSubscribe(kOther);
        } else {
            subscribeAll();
        }
        const std::uint64_t looks = bus.Looks() - before;
        EXPECT_EQ(bus.SubscriberCount(kEv), static_cast<std::size_t>(n - gone));
        // Each live owner once more: all refused.
        for (const auto& o : owners) {
            if (o) bus.Subscribe(kEv, MyEventAction<>::Bind<&Row::OnNone>(o));
        }
        EXPECT_EQ(bus.SubscriberCount(kEv), static_cast<std::size_t>(n - gone));
        bus.Publish(kEv);
        int calls = 0;
        for (const auto& o : owners) calls += o ? o->calls : 0;
        EXPECT_EQ(calls, n - gone);
        return looks;
    };
    for (bool fromADelivery : {false, true}) {
        SCOPED_TRACE(fromADelivery ? "from a delivery" : "outside deliveries");
        const std::uint64_t small = rows(1000, fromADelivery);
        const std::uint64_t large = rows(8000, fromADelivery);
        EXPECT_LE(small, 4u * 1000u);
        EXPECT_LE(large, 4u * 8000u);
    }

    // In a long list as in a short one, a subscriber of a destroyed engine object is neither
    // counted nor called, nor taken for the duplicate of a new subscription of its identity.
    struct Actor : engine::EngineObject {
        void OnNone() { g_Calls.push_back("actor"); }
        void Kill() { MarkDestroyed(); }
    };
    std::vector<Listener> many;
    many.reserve(100);
    for (int i = 0; i < 100; ++i) many.emplace_back("L");
    for (auto& l : many) bus.Subscribe(kOther, l.None());
    auto actor = std::make_shared<Actor>();
    bus.Subscribe(kOther, MyEventAction<>::Bind<&Actor::OnNone>(actor.get()));
    EXPECT_EQ(bus.SubscriberCount(kOther), 101u);
    actor->Kill();
    EXPECT_EQ(bus.SubscriberCount(kOther), 100u);
    auto fresh = std::make_shared<Actor>();
    bus.Subscribe(kOther, MyEventAction<>::Bind<&Actor::OnNone>(fresh.get()));
    bus.Subscribe(kOther, MyEventAction<>::Bind<&Actor::OnNone>(fresh.get()));
    EXPECT_EQ(bus.SubscriberCount(kOther), 101u);
    g_Calls.clear();
    bus.Publish(kOther);
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "actor"), 1);
}

// A member of a long list (a row of a member page): it leaves the bus when it is destroyed.
class Member {
public:
    Member(EventManager& bus, int index, std::vector<int>& calls) : bus_(bus), index_(index), calls_(calls) {}
    ~Member() { Leave(); }
    void Join() { bus_.Subscribe(kEv, MyEventAction<int>::Bind<&Member::OnInt>(this)); }
    void Leave() { bus_.Unsubscribe(kEv, MyEventAction<int>::Bind<&Member::OnInt>(this)); }
    int index() const { return index_; }

private:
    void OnInt(int) { calls_.push_back(index_); }
    EventManager& bus_;
    int index_;
    std::vector<int>& calls_;
};

// The order in which a test lets `n` members go: as they joined, the other way round, every other
// one first, or shuffled.
std::vector<int> LeavingOrder(int n, int how) {
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    if (how == 1) std::reverse(order.begin(), order.end());
    if (how == 2) std::stable_partition(order.begin(), order.end(), [](int i) { return i % 2 == 0; });
    if (how == 3) {
        std::uint32_t seed = 12345;
        for (std::size_t i = order.size(); i > 1; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(order[i - 1], order[seed % i]);
        }
    }
    return order;
}

TEST_F(EventManagerTest, AnUnsubscribeWalksAFewPositionsWhateverTheNumberOfSubscribers) {
    // Members leave in each order, from outside any delivery or from a delivery of another id or
    // of their own; halfway the rest are still served in the order they joined.
    std::vector<int> calls;
    for (int how = 0; how < 4; ++how) {
        for (int from = 0; from < 3; ++from) {  // outside, another id's delivery, their own id's
            for (int n : {1000, 8000}) {
                SCOPED_TRACE(testing::Message() << "order " << how << ", from " << from << ", " << n << " members");
                platform::StateRegistry::ResetAll();
                const std::vector<int> order = LeavingOrder(n, how);
                const std::size_t half = order.size() / 2;
                std::vector<std::unique_ptr<Member>> members;
                auto leave = [&](std::size_t first, std::size_t last) {
                    for (std::size_t k = first; k < last; ++k) members[static_cast<std::size_t>(order[k])]->Leave();
                };
                // From a delivery: a closure ahead of the members lets the first half go.
                int token = 0;
                bool done = false;
                const std::int32_t closureId = from == 1 ? kOther : kEv;
                if (from != 0) {
                    bus.Subscribe(closureId, MyEventAction<int>::FromClosure(
                                                 [&](int) {
                                                     if (!done) leave(0, half);
                                                     done = true;
                                                 },
                                                 &token));
                }
                for (int i = 0; i < n; ++i) {
                    members.push_back(std::make_unique<Member>(bus, i, calls));
                    members.back()->Join();
                }
                std::vector<int> rest(order.begin() + static_cast<std::ptrdiff_t>(half), order.end());
                std::sort(rest.begin(), rest.end());
                const std::uint64_t before = bus.Looks() + bus.Moves();
                calls.clear();
                if (from == 0) {
                    leave(0, half);
                } else {
                    bus.Publish(closureId, 1);
                    // In their own id's delivery, those that left before their turn are passed over.
                    EXPECT_EQ(calls, from == 2 ? rest : std::vector<int>{});
                }
                const std::uint64_t cost = bus.Looks() + bus.Moves() - before;
                if (from != 0) bus.Unsubscribe(closureId, MyEventAction<int>::FromClosure([](int) {}, &token));
                calls.clear();
                bus.Publish(kEv, 2);
                EXPECT_EQ(calls, rest);
                EXPECT_EQ(bus.SubscriberCount(kEv), rest.size());
                const std::uint64_t rest0 = bus.Looks() + bus.Moves();
                leave(half, order.size());
                EXPECT_EQ(bus.SubscriberCount(kEv), 0u);
                calls.clear();
                bus.Publish(kEv, 3);
                EXPECT_TRUE(calls.empty());
                EXPECT_LE(cost, 4u * static_cast<std::uint64_t>(n));
                EXPECT_LE(bus.Looks() + bus.Moves() - rest0, 4u * static_cast<std::uint64_t>(n));
                // Joining again after all left: served in the new order.
                members[5]->Join();
                members[2]->Join();
                bus.Publish(kEv, 4);
                EXPECT_EQ(calls, (std::vector<int>{5, 2}));
                calls.clear();
                members.clear();
            }
        }
    }
}

TEST_F(EventManagerTest, SubscribersDestroyedOrAllUnsubscribedDuringADeliveryAreNeverCalled) {
    // A long list with gaps (every third member left before the publish). The closure at
    // position 10 destroys members (each unsubscribing in its destructor), subscribes a newcomer
    // and, in the second case, unsubscribes every remaining subscriber, itself included. The
    // sanitizer catches a call into a destroyed member.
    std::vector<int> calls;
    for (bool everyone : {false, true}) {
        SCOPED_TRACE(everyone ? "everyone unsubscribed" : "members destroyed");
        platform::StateRegistry::ResetAll();
        std::vector<std::unique_ptr<Member>> members;
        for (int i = 0; i < 60; ++i) members.push_back(std::make_unique<Member>(bus, i, calls));
        int token = 0;
        Member newcomer(bus, 100, calls);
        const auto killer = MyEventAction<int>::FromClosure(
            [&](int) {
                calls.push_back(-1);
                if (everyone) {
                    bus.Unsubscribe(kEv, MyEventAction<int>::FromClosure([](int) {}, &token));
                    for (auto& m : members) {
                        if (m) m->Leave();
                    }
                } else {
                    for (std::size_t i = 20; i < 50; ++i) members[i].reset();
                }
                newcomer.Join();
            },
            &token);
        for (int i = 0; i < 60; ++i) {
            if (i == 10) bus.Subscribe(kEv, killer);
            members[static_cast<std::size_t>(i)]->Join();
        }
        for (std::size_t i = 0; i < 60; i += 3) members[i]->Leave();
        bus.Publish(kEv, 1);
        std::vector<int> expected;
        for (int i = 0; i < 60; ++i) {
            if (i == 10) expected.push_back(-1);
            if (i % 3 == 0) continue;
            if (i < 10 || (!everyone && (i < 20 || i >= 50))) expected.push_back(i);
        }
        EXPECT_EQ(calls, expected);
        // The newcomer waits for the next publish, at the end.
        calls.clear();
        bus.Publish(kEv, 2);
        expected.clear();
        if (!everyone) {
            for (int i = 0; i < 60; ++i) {
                if (i == 10) expected.push_back(-1);
                if (i % 3 != 0 && (i < 20 || i >= 50)) expected.push_back(i);
            }
        }
        expected.push_back(100);
        // The killer runs again, finds the newcomer subscribed already and the members gone.
        EXPECT_EQ(calls, expected);
        members.clear();
        newcomer.Leave();
        calls.clear();
    }
}

}  // namespace

namespace {

using core::BoxedValueList;

enum class SpriteType : std::int32_t { NoSprite = 0, PlayerTroop = 1 };

TEST_F(EventManagerTest, ConvertingPathReadsArgumentsInTheSubscribersTypes) {
    const std::int32_t idleLists = BoxedValueList::pool.Count();
    std::vector<std::string> got;
    std::int32_t listsDuringExact = -1, listsDuringConverted = -1;
    int token = 0;
    bus.Subscribe(core::MapLoadingProgress, MyEventAction<float>::FromClosure(
                                                [&](float v) {
                                                    got.push_back("float " + std::to_string(v));
                                                    listsDuringConverted = BoxedValueList::pool.Count();
                                                },
                                                &token));
    bus.Subscribe(core::MapLoadingProgress, MyEventAction<int>::FromClosure(
                                                [&](int v) {
                                                    got.push_back("int " + std::to_string(v));
                                                    listsDuringExact = BoxedValueList::pool.Count();
                                                },
                                                &token));
    bus.Publish(core::MapLoadingProgress, 40);
    EXPECT_EQ(got, (std::vector<std::string>{"float 40.000000", "int 40"}));
    EXPECT_EQ(listsDuringConverted, idleLists - 1);
    EXPECT_EQ(listsDuringExact, idleLists);
    EXPECT_EQ(BoxedValueList::pool.Count(), idleLists);

    // An int published where the subscriber takes a long; an enum with a widened integer.
    bus.Subscribe(core::Mail_Select_mail, MyEventAction<std::int64_t>::Bind<&Listener::OnLong>(&a));
    bus.Publish(core::Mail_Select_mail, 7);
    EXPECT_EQ(g_Calls, (Calls{"A:long 7"}));
    std::vector<std::string> sprites;
    bus.Subscribe(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup,
                  MyEventAction<SpriteType, std::int64_t, int>::FromClosure(
                      [&](SpriteType t, std::int64_t id, int n) {
                          sprites.push_back(std::to_string(static_cast<int>(t)) + "/" + std::to_string(id) + "/" +
                                            std::to_string(n));
                      },
                      &token));
    bus.Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, SpriteType::PlayerTroop, 5, 6);
    bus.Publish(core::UIMain_Show_City_Monster_ApproachingTarget_BtnGroup, SpriteType::NoSprite, 0, 0);
    EXPECT_EQ(sprites, (std::vector<std::string>{"1/5/6", "0/0/0"}));
}

TEST_F(EventManagerTest, ConvertingPathOfProtocolMessages) {
    using google::protobuf::Message;
    auto duration = std::make_shared<google::protobuf::Duration>();
    duration->set_seconds(12);
    std::vector<std::string> got;
    int token = 0;
    bus.Subscribe(core::SellItemAck, MyEventAction<std::shared_ptr<google::protobuf::Duration>>::FromClosure(
                                         [&](const std::shared_ptr<google::protobuf::Duration>& m) {
                                             got.push_back(m ? "duration " + std::to_string(m->seconds()) : "none");
                                         },
                                         &token));
    bus.Subscribe(core::SellItemAck, MyEventAction<std::shared_ptr<Message>>::FromClosure(
                                         [&](const std::shared_ptr<Message>& m) {
                                             got.push_back(m.get() == duration.get() ? "same" : "other");
                                         },
                                         &token));
    bus.Subscribe(core::SellItemAck1, a.None());
    bus.Subscribe(core::SellItemAck1, b.None());

    bus.Publish<std::shared_ptr<Message>>(core::SellItemAck, duration);
    bus.Publish<std::shared_ptr<Message>>(core::SellItemAck, std::make_shared<google::protobuf::Timestamp>());
    bus.Publish<std::shared_ptr<Message>>(core::SellItemAck1, duration);
    EXPECT_EQ(got, (std::vector<std::string>{"duration 12", "same", "none", "other"}));
    EXPECT_EQ(g_Calls, (Calls{"A:none", "B:none"}));
}

TEST_F(EventManagerTest, ConvertingPathSkipsWhatItCannotServe) {
    // Too few published values, and an absent callback: skipped, the others still served, and
    // every list taken goes back.
    const std::int32_t idleLists = BoxedValueList::pool.Count();
    bus.Subscribe(kEv, MyEventAction<int, int, int>::Bind<&Listener::OnThree>(&a));
    bus.Subscribe(kEv, MyEventAction<std::int64_t>());
    bus.Subscribe(kEv, MyEventAction<std::int64_t>::Bind<&Listener::OnLong>(&b));
    bus.Publish(kEv, 1, 2);
    EXPECT_EQ(g_Calls, (Calls{"B:long 1"}));
    EXPECT_EQ(BoxedValueList::pool.Count(), idleLists);

    // A failing read ends the publish: a text spelling a number beyond int's range.
    g_Calls.clear();
    bus.Subscribe(kOther, MyEventAction<int>::Bind<&Listener::OnInt>(&a));
    bus.Subscribe(kOther, MyEventAction<std::string>::Bind<&Listener::OnText>(&b));
    bus.Publish(kOther, std::string("99999999999"));
    EXPECT_EQ(g_Calls, Calls{});
    bus.Publish(kOther, std::string("42"));
    EXPECT_EQ(g_Calls, (Calls{"A:int 42", "B:text 42"}));
}

TEST_F(EventManagerTest, ConvertingPathAllocatesNoListAfterWarmUp) {
    struct Counter {
        std::int64_t sum = 0;
        void OnLong(std::int64_t v) { sum += v; }
        void OnDouble(double v) { sum += static_cast<std::int64_t>(v); }
    };
    Counter c1, c2;
    bus.Subscribe(kEv, MyEventAction<std::int64_t>::Bind<&Counter::OnLong>(&c1));
    bus.Subscribe(kEv, MyEventAction<double>::Bind<&Counter::OnDouble>(&c2));
    // The argument lists of the pool rotate first in, first out; each grows once.
    for (int i = 0; i < 20; ++i) bus.Publish(kEv, 1);
    std::size_t news = 0;
    {
        testing_support::AllocationCounter counter;
        for (int i = 0; i < 3; ++i) bus.Publish(kEv, 2);
        news = counter.Count();
    }
    EXPECT_EQ(news, 0u);
    EXPECT_EQ(c1.sum + c2.sum, 2 * 20 + 2 * 6);
}

}  // namespace

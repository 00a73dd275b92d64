/*
 * Exercises the static publish flags of EventRegister and the guard they give to
 * EventManager::Publish. The register and the bus are process-wide, so the fixture resets the
 * state registry before a case and both the register and the registry after it. The first case
 * never calls InitEventPublishFlag and so sees the register disabled; the others size the flag
 * array first, then set and query flags or publish through the bus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "core/EventRegister.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using core::EventRegister;

class EventRegisterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override {
        EventRegister::Reset();
        platform::StateRegistry::ResetAll();
    }
};

TEST_F(EventRegisterTest, DisabledRegisterFlagsNothing) {
    EventRegister::SetEventPublished(5, true);
    EXPECT_FALSE(EventRegister::IsEventPublished(5));
    EXPECT_FALSE(EventRegister::IsEventPublished(0));
    EXPECT_FALSE(EventRegister::IsEventPublished(-7));
}

TEST_F(EventRegisterTest, EnabledRegisterKeepsFlagsInRangeOnly) {
    EventRegister::InitEventPublishFlag(10);
    // With size 10 the usable ids are 1 to 9: zero, a negative id and the size itself are dropped
    // without throwing.
    for (int id : {-1, 0, 10, 11}) {
        EventRegister::SetEventPublished(id, true);
        EXPECT_FALSE(EventRegister::IsEventPublished(id)) << id;
    }
    EventRegister::SetEventPublished(1, true);
    EventRegister::SetEventPublished(9, true);
    EXPECT_TRUE(EventRegister::IsEventPublished(1));
    EXPECT_TRUE(EventRegister::IsEventPublished(9));
    EventRegister::SetEventPublished(9, false);
    EXPECT_FALSE(EventRegister::IsEventPublished(9));

    // An ignored id is stored but never reported.
    EventRegister::AddIgnoreEvent(4);
    EventRegister::SetEventPublished(4, true);
    EXPECT_FALSE(EventRegister::IsEventPublished(4));

    // A new array clears every flag.
    EventRegister::InitEventPublishFlag(10);
    EXPECT_FALSE(EventRegister::IsEventPublished(1));
    EXPECT_THROW(EventRegister::InitEventPublishFlag(-1), platform::OverflowException);
}

TEST_F(EventRegisterTest, EnabledGuardRefusesANestedPublishOfTheSameId) {
    // The size has to exceed 31015, the larger id used below, because an id outside the array
    // never reads as published.
    EventRegister::InitEventPublishFlag(32000);
    auto& bus = core::EventManager::Instance();
    std::vector<int> seen;
    int token = 0;
    bus.Subscribe(31008, core::MyEventAction<int>::FromClosure(
                             [&](int v) {
                                 seen.push_back(v);
                                 if (v == 1) bus.Publish(31008, 2);  // refused
                                 if (v == 1) bus.Publish(31015, 3);  // another id: delivered
                             },
                             &token));
    bus.Subscribe(31015, core::MyEventAction<int>::FromClosure([&](int v) { seen.push_back(v); }, &token));
    bus.Publish(31008, 1);
    // The guard on 31008 is lifted once the outer publish returns, so 4 arrives. In order: 1 is
    // recorded, 2 is refused, 3 comes through 31015, then 4.
    bus.Publish(31008, 4);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

}  // namespace

/*
 * Packs six values of different types into one pooled list, then reads them back by index, both in
 * their own types and in others a receiver might ask for. The order of the Add calls fixes what
 * each later index means.
 */
#include <gtest/gtest.h>

#include <google/protobuf/wrappers.pb.h>

#include "core/BoxedValueList.h"

namespace {
enum class Step : std::int32_t { A = 1, B = 2 };
}

// The argument types the bus publishes, packed and read back as its converting path does.
TEST(BoxedValueBusArguments, PublishedTypesReadBackInTheSubscribersTypes) {
    auto list = core::BoxedValueList::pool.Alloc();
    auto msg = std::make_shared<google::protobuf::Int32Value>();
    msg->set_value(9);
    auto go = engine::GameObject::CreateTemplate("go");
    list->Add(core::BoxedValue::From(5));
    list->Add(core::BoxedValue::From(std::string("abc")));
    list->Add(core::BoxedValue::From(Step::B));
    // Boxed through the base class pointer, so reading it back as Int32Value below shows that the
    // concrete type can still be recovered. Comparing the pointers proves it is the same object,
    // not a copy.
    list->Add(core::BoxedValue::From(std::static_pointer_cast<google::protobuf::Message>(msg)));
    list->Add(core::BoxedValue::From(go));
    list->Add(core::BoxedValue::From<std::int16_t>(7));
    EXPECT_EQ((*list)[0].Get<std::int64_t>(), 5);
    EXPECT_EQ((*list)[1].Get<std::string>(), "abc");
    EXPECT_EQ((*list)[2].Get<Step>(), Step::B);
    EXPECT_EQ((*list)[3].Get<std::shared_ptr<google::protobuf::Int32Value>>(), msg);
    EXPECT_EQ((*list)[3].Get<std::shared_ptr<google::protobuf::Message>>(), msg);
    EXPECT_EQ((*list)[4].Get<std::shared_ptr<engine::GameObject>>(), go);
    EXPECT_EQ((*list)[5].Get<float>(), 7.0f);
    // A subscriber taking (long, text) of a publish of (int, text).
    EXPECT_EQ((*list)[0].Type, core::BoxedValue::c_IntType);
    EXPECT_EQ((*list)[1].Type, core::BoxedValue::c_StringType);
    EXPECT_EQ((*list)[1].Get<std::shared_ptr<platform::String>>(), (*list)[1].ObjectVal);
    // Mismatched parameters read neutral values instead of failing.
    EXPECT_EQ((*list)[2].Get<std::int32_t>(), 2);
    // The conversion works one way here: an enum reads as its number, B as 2, but the int 5 read
    // as Step gives the zero value, which is neither A nor B.
    EXPECT_EQ((*list)[0].Get<Step>(), Step{});
    EXPECT_EQ((*list)[3].Get<std::shared_ptr<engine::GameObject>>(), nullptr);
    EXPECT_EQ((*list)[4].Get<std::shared_ptr<google::protobuf::Message>>(), nullptr);
    core::BoxedValueList::pool.Recycle(list);
}

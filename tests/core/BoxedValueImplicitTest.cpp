/*
 * Checks the implicit conversions between BoxedValue and plain C++ types, in both directions.
 * Numbers and text convert by value, following the kind in the tag. Object-like targets such as
 * components, lists and type descriptors are a runtime type test on the held reference, giving
 * null on a mismatch. The two routes can therefore disagree about one record, which the end of the
 * second test shows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "core/ObjList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

using core::BoxedValue;
using namespace variant_test;

TEST(BoxedValueImplicit, ValuesInAndOut) {
    const BoxedValue five = 5;
    EXPECT_EQ(five.Type, BoxedValue::c_IntType);
    EXPECT_EQ(five.ObjectVal, nullptr);
    const std::int64_t asLong = five;
    const double asDouble = five;
    const std::string asText = five;
    // Asking an int for a component is no error: there is no held reference, so the result is
    // null.
    const std::shared_ptr<engine::Component> asComponent = five;
    EXPECT_EQ(asLong, 5);
    EXPECT_EQ(asDouble, 5.0);
    EXPECT_EQ(asText, "5");
    EXPECT_EQ(asComponent, nullptr);

    // Text is parsed on the way to an integer: "12" gives 12, and text that is no number gives 0
    // without throwing.
    const std::int32_t twelve = BoxedValue(std::string("12"));
    const std::int32_t letters = BoxedValue(std::string("ab"));
    EXPECT_EQ(twelve, 12);
    EXPECT_EQ(letters, 0);
    const std::string fromNull = BoxedValue::NullObject();
    EXPECT_EQ(fromNull, "");

    // Vector kinds do not convert into each other. The Vector2Int holding (1, 2) reads as a
    // Vector2 with x 0, and only the exact type gives the numbers back.
    const engine::Vector2 v2 = BoxedValue(engine::Vector2Int(1, 2));
    const engine::Vector2Int v2i = BoxedValue(engine::Vector2Int(1, 2));
    EXPECT_EQ(v2.x, 0.0f);
    EXPECT_EQ(v2i, engine::Vector2Int(1, 2));
    // A decimal cannot represent NaN, so this conversion throws, where the conversion of NaN to a
    // long gives a fixed value.
    const BoxedValue nan = std::nan("");
    EXPECT_THROW((void)static_cast<platform::Decimal>(nan), platform::OverflowException);
}

TEST(BoxedValueImplicit, ObjectLikeTypesAreTypeTestsOfTheHeldReference) {
    const auto go = engine::GameObject::CreateTemplate("go");
    const std::shared_ptr<engine::Transform> tr = go->transform();
    BoxedValue v = tr;
    EXPECT_EQ(v.Type, BoxedValue::c_ObjectType);
    // The same pointer must come back for the exact type and for its bases; a sibling such as
    // GameObject, or an unrelated type, gives null.
    EXPECT_EQ(static_cast<std::shared_ptr<engine::Transform>>(v), tr);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::Component>>(v), tr);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::EngineObject>>(v), tr);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::GameObject>>(v), nullptr);
    EXPECT_EQ(static_cast<platform::TypePtr>(v), nullptr);
    EXPECT_EQ(static_cast<std::shared_ptr<core::ObjList>>(v), nullptr);

    // Stored under its base type on purpose: the later casts must find the GameObject from the
    // object's runtime type, not from the static type it was stored with.
    const BoxedValue g = std::static_pointer_cast<engine::EngineObject>(go);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::EngineObject>>(g), go);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::GameObject>>(g), go);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::Component>>(g), nullptr);

    const auto list = std::make_shared<core::ObjList>();
    const BoxedValue l = list;
    // An ObjList is not an ArrayList to the type test, so asking for the latter gives null
    // although a list is held.
    EXPECT_EQ(static_cast<std::shared_ptr<platform::ArrayList>>(l), nullptr);
    EXPECT_EQ(static_cast<std::shared_ptr<core::ObjList>>(l), list);

    const BoxedValue t = platform::Type::Of<Shape>();
    EXPECT_EQ(static_cast<platform::TypePtr>(t), platform::Type::Of<Shape>());
    EXPECT_EQ(static_cast<std::shared_ptr<engine::EngineObject>>(t), nullptr);

    // The tag is not consulted: a transform left behind under an int is still found.
    v.Set(7);
    EXPECT_EQ(static_cast<std::shared_ptr<engine::Component>>(v), tr);
    // Integer conversion does follow the tag, so the same record yields 7 here and the old
    // transform just above. As differs: it returns null once the tag is an int.
    EXPECT_EQ(static_cast<std::int32_t>(v), 7);
}

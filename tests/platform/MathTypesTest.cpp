/*
 * Pins down the text forms, rotation conventions and edge cases of the vector, quaternion and
 * colour types. Rotations are checked by applying them to known directions or by comparing angles
 * within a tolerance, since their components carry float error. The conversion cases fix the
 * results for ties, NaN, overflow and values outside the colour range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector3Int.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Exceptions.h"

using namespace engine;

// The number of decimals depends on the type: two for float vectors, five for quaternions, three
// for float colours and none for integer types. NaN and infinity print as words.
TEST(MathTypes, DefaultTextForms) {
    EXPECT_EQ(Vector2(1, -2.5f).ToString(), "(1.00, -2.50)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Vector2Int(3, -4).ToString(), "(3, -4)");
    EXPECT_EQ(Vector3Int(1, 2, 3).ToString(), "(1, 2, 3)");
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(Color32(255, 0, 0, 255).ToString(), "RGBA(255, 0, 0, 255)");
    EXPECT_EQ(Vector3(NAN, INFINITY, 0).ToString(), "(NaN, Infinity, 0.00)");
}

TEST(MathTypes, RotationsFollowTheEngineConventions) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    const Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
    // Yaw of 90 degrees turns forward into right.
    const Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_TRUE(f == Vector3::right());
    const Quaternion look = Quaternion::LookRotation(Vector3::right());
    EXPECT_TRUE(look * Vector3::forward() == Vector3::right());
    // A zero vector has no direction, so the result falls back to the identity rotation.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(90, Vector3::up())), 90, 1e-3);
    EXPECT_TRUE(Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f) == Quaternion::Euler(0, 45, 0));
}

TEST(MathTypes, VectorHelpersAndCheckedConversions) {
    EXPECT_TRUE(Vector3(3, 4, 0).normalized() == Vector3(0.6f, 0.8f, 0));
    // A vector this short normalizes to zero instead of being divided by its tiny length.
    EXPECT_TRUE(Vector3(1e-7f, 0, 0).normalized() == Vector3::zero());
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3) == Vector3(3, 0, 0));
    // The remaining distance of 1 is less than the step of 3, so the result stops at the target
    // and does not overshoot.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3) == Vector3(1, 0, 0));
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3);
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90, 1e-3);
    EXPECT_THROW((void)Vector3()[3], platform::ArgumentOutOfRangeException);
    // Ties round to the even integer: 2.5 gives 2 and -1.5 gives -2.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(NAN, -0.5f)), Vector2Int(INT32_MIN, -1));
    // Integer vector addition wraps around on overflow, so the largest value plus 1 becomes the
    // smallest.
    EXPECT_EQ(Vector2Int(INT32_MAX, 0) + Vector2Int(1, 0), Vector2Int(INT32_MIN, 0));
    // Channels are limited to 0..1 before scaling: 1.5 gives 255, -1 gives 0, and 0.5 * 255 =
    // 127.5 rounds to 128. NaN becomes 0. In the other direction 51 / 255 gives 0.2.
    EXPECT_EQ(Color32(Color(1.5f, 0.5f, NAN, -1)), Color32(255, 128, 0, 0));
    EXPECT_TRUE(Color(Color32(255, 0, 51, 255)) == Color(1, 0, 0.2f, 1));
}

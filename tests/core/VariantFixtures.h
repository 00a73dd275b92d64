/*
 * Small types and byte-level helpers shared by tests of boxed values. The classes and enums supply
 * related, unrelated and equal-numbered cast cases, while the helpers look at raw bytes where an
 * ordinary comparison could hide a difference.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/BoxedValue.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/String.h"

namespace variant_test {

struct Shape : platform::Object {};
struct Circle : Shape {};
struct Unrelated : platform::Object {};

enum class Step : std::int32_t { None = 0, Two = 2, Three = 3 };
// Shares the number 2 with Step, so a cast that looked only at the value would confuse the two.
enum class Other : std::int32_t { Two = 2 };

inline std::shared_ptr<platform::String> Text(const std::string& s) { return std::make_shared<platform::String>(s); }

// Union byte `i` of a record.
inline std::uint8_t Byte(const core::BoxedValue& v, int i) { return std::to_integer<std::uint8_t>(v.UnionBytes()[i]); }

// The union bytes [from, to) of `v` equal those of `ref`.
inline bool SameBytes(const core::BoxedValue& v, const core::BoxedValue& ref, int from, int to) {
    // `from` must not exceed `to`: a negative difference would turn into a huge size_t.
    return std::memcmp(v.UnionBytes() + from, ref.UnionBytes() + from, static_cast<std::size_t>(to - from)) == 0;
}

inline bool AllZero(const core::BoxedValue& v, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (Byte(v, i) != 0) return false;
    }
    return true;
}

template <class T>
std::uint32_t Bits(T f) {
    // Reads exactly four bytes, so T must be trivially copyable and at least that large; of a
    // double only half would be seen.
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

}  // namespace variant_test

#include "platform/engine/render/FiniteCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_FINITE_COPY_AVX2 1
#endif

namespace engine {
namespace {

// A float is an infinity or a NaN when its bits without the sign are at least an infinity's, so
// the largest of them tells.
constexpr std::uint32_t kMagnitude = 0x7fffffffu;
constexpr std::uint32_t kInfinity = 0x7f800000u;

inline std::uint32_t Move(const float* from, float* to) {
    std::uint32_t bits;
    std::memcpy(&bits, from, sizeof bits);
    std::memcpy(to, &bits, sizeof bits);
    return bits & kMagnitude;
}

// Which way to walk. A load whose address matches that of a store still in flight in its low
// twelve bits waits for the store (the processor guesses a dependency from the page offset), so
// a forward copy slows several times over when the destination lies a little ahead of the source
// modulo a page (as lists allocated one after another do), and a backward one when it lies a
// little behind. Walking away from the near side keeps every such store long retired.
inline bool WalkBackward(const float* from, const float* to) {
    const auto apart = (reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from)) & 4095u;
    return apart != 0 && apart < 2048;
}

bool CopyPlain(const float* from, float* to, std::size_t count) {
    std::uint32_t largest = 0;
    if (WalkBackward(from, to)) {
        for (std::size_t i = count; i-- > 0;) largest = std::max(largest, Move(from + i, to + i));
    } else {
        for (std::size_t i = 0; i < count; ++i) largest = std::max(largest, Move(from + i, to + i));
    }
    return largest >= kInfinity;
}

#ifdef ENGINE_FINITE_COPY_AVX2
struct Largest4 {
    __m256i a, b, c, d;
};

// 32 floats: loaded as they lie, stored at a 32-byte boundary, their largest magnitudes kept.
__attribute__((target("avx2"), always_inline)) inline void Step(const float* from, float* to, Largest4& l) {
    const __m256i magnitude = _mm256_set1_epi32(static_cast<int>(kMagnitude));
    const auto* in = reinterpret_cast<const __m256i*>(from);
    auto* out = reinterpret_cast<__m256i*>(to);
    const __m256i v0 = _mm256_loadu_si256(in), v1 = _mm256_loadu_si256(in + 1);
    const __m256i v2 = _mm256_loadu_si256(in + 2), v3 = _mm256_loadu_si256(in + 3);
    _mm256_store_si256(out, v0);
    _mm256_store_si256(out + 1, v1);
    _mm256_store_si256(out + 2, v2);
    _mm256_store_si256(out + 3, v3);
    l.a = _mm256_max_epu32(l.a, _mm256_and_si256(v0, magnitude));
    l.b = _mm256_max_epu32(l.b, _mm256_and_si256(v1, magnitude));
    l.c = _mm256_max_epu32(l.c, _mm256_and_si256(v2, magnitude));
    l.d = _mm256_max_epu32(l.d, _mm256_and_si256(v3, magnitude));
}

// 8 floats, the same way.
__attribute__((target("avx2"), always_inline)) inline void Step1(const float* from, float* to, __m256i& l) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to), v);
    l = _mm256_max_epu32(l, _mm256_and_si256(v, _mm256_set1_epi32(static_cast<int>(kMagnitude))));
}

// Four vectors a step, stored at 32-byte boundaries (the floats before the first boundary and
// after the last vector one at a time): no store spans two cache lines.
__attribute__((target("avx2"))) bool CopyAvx2(const float* from, float* to, std::size_t count) {
    Largest4 l{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    std::uint32_t largest = 0;
    const auto misaligned = (reinterpret_cast<std::uintptr_t>(to) & 31u) / sizeof(float);
    const std::size_t head = std::min(count, misaligned == 0 ? std::size_t{0} : 8 - misaligned);
    const std::size_t blocks = head + (count - head) / 32 * 32;
    const std::size_t tail = blocks + (count - blocks) / 8 * 8;
    if (WalkBackward(from, to)) {
        for (std::size_t i = count; i-- > tail;) largest = std::max(largest, Move(from + i, to + i));
        for (std::size_t i = tail; i > blocks;) {
            i -= 8;
            Step1(from + i, to + i, l.a);
        }
        for (std::size_t i = blocks; i > head;) {
            i -= 32;
            Step(from + i, to + i, l);
        }
        for (std::size_t i = head; i-- > 0;) largest = std::max(largest, Move(from + i, to + i));
    } else {
        for (std::size_t i = 0; i < head; ++i) largest = std::max(largest, Move(from + i, to + i));
        for (std::size_t i = head; i < blocks; i += 32) Step(from + i, to + i, l);
        for (std::size_t i = blocks; i < tail; i += 8) Step1(from + i, to + i, l.a);
        for (std::size_t i = tail; i < count; ++i) largest = std::max(largest, Move(from + i, to + i));
    }
    const __m256i all = _mm256_max_epu32(_mm256_max_epu32(l.a, l.b), _mm256_max_epu32(l.c, l.d));
    __m128i v = _mm_max_epu32(_mm256_castsi256_si128(all), _mm256_extracti128_si256(all, 1));
    v = _mm_max_epu32(v, _mm_shuffle_epi32(v, 0x4e));
    v = _mm_max_epu32(v, _mm_shuffle_epi32(v, 0xb1));
    largest = std::max(largest, static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)));
    return largest >= kInfinity;
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

bool CopyFloatsTestingFinite(const float* from, float* to, std::size_t count) {
#ifdef ENGINE_FINITE_COPY_AVX2
    if (HasAvx2()) return CopyAvx2(from, to, count);
#endif
    return CopyPlain(from, to, count);
}

}  // namespace engine

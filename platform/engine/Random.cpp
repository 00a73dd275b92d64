#include "platform/engine/Random.h"

#include <cmath>

#include "platform/runtime/StateRegistry.h"

namespace engine {

namespace {

constexpr std::int32_t kDefaultSeed = 0x2545F491;

// xorshift128: small, fast, and its whole state is four words that a test can put aside.
Random::State g_state{};
bool g_registered = false;

void Seed(std::int32_t seed) {
    // Each word from the one before through a multiplicative step, as the classic seeding does,
    // so that nearby seeds give unrelated sequences and the state is never all zero.
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    std::uint32_t words[4];
    for (auto& w : words) {
        s = 1812433253u * (s ^ (s >> 30)) + 1u;
        w = s;
    }
    g_state = {words[0], words[1], words[2], words[3]};
    if ((g_state.s0 | g_state.s1 | g_state.s2 | g_state.s3) == 0) g_state.s0 = 1;
}

void EnsureRegistered() {
    if (g_registered) return;
    g_registered = true;
    Seed(kDefaultSeed);
    platform::StateRegistry::Register("engine.Random", [] { Random::Reset(); });
}

}  // namespace

std::uint32_t Random::Next() {
    EnsureRegistered();
    std::uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
    g_state.s0 = g_state.s1;
    g_state.s1 = g_state.s2;
    g_state.s2 = g_state.s3;
    g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
    return g_state.s3;
}

void Random::InitState(std::int32_t seed) {
    EnsureRegistered();
    Seed(seed);
}

Random::State Random::state() {
    EnsureRegistered();
    return g_state;
}

void Random::SetState(const State& state) {
    EnsureRegistered();
    g_state = state;
    if ((g_state.s0 | g_state.s1 | g_state.s2 | g_state.s3) == 0) g_state.s0 = 1;
}

void Random::Reset() {
    g_registered = true;
    Seed(kDefaultSeed);
}

float Random::value() {
    // 23 bits over 2^23 - 1 steps, so that 0 and 1 both come out.
    return static_cast<float>(Next() >> 9) / 8388607.0f;
}

float Random::Range(float min, float max) {
    const float t = value();
    return min + (max - min) * t;
}

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
    if (min == max) return min;
    const bool up = max > min;
    const std::int64_t low = up ? min : static_cast<std::int64_t>(max) + 1;
    const std::uint64_t span = up ? static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min)
                                  : static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(r % span));
}

Vector2 Random::insideUnitCircle() {
    // The square root of a uniform radius spreads the points evenly over the area.
    const float r = std::sqrt(value());
    const float angle = value() * 6.28318530718f;
    return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine

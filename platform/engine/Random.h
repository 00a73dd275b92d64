#pragma once

#include <cstdint>

#include "platform/engine/Vector2.h"

namespace engine {

// The engine's shared pseudo-random source: one generator for the whole process, main thread only.
// It starts from a fixed seed, so a run that sets no seed still repeats itself; tests and the run
// command set the seed with InitState. The process reset puts it back to the fixed seed.
class Random {
public:
    // Restarts the sequence from a seed; the same seed gives the same draws.
    static void InitState(std::int32_t seed);

    // The generator's whole state, to put a sequence aside and resume it.
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };
    static State state();
    static void SetState(const State& state);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform float in [min, max], both ends included (the ends may come in either order).
    static float Range(float min, float max);
    // Uniform integer in [min, max): max itself never comes out; min == max gives min, and
    // min > max gives a value in (max, min].
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    // A uniform point in the disc of radius 1 around the origin.
    static Vector2 insideUnitCircle();

    static void Reset();

private:
    static std::uint32_t Next();
};

}  // namespace engine

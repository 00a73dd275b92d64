/*
 * Turns a share of seconds into a fixed end time on a replaceable clock and compares later
 * readings with it.
 */
#include "platform/engine/FrameBudget.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {

std::function<double()>& Clock() {
    // Function-local, so it exists at its first use, even during static initialisation.
    static std::function<double()> clock;
    return clock;
}

double Now() {
    if (Clock()) return Clock()();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameBudget::FrameBudget(double seconds) : end_(Now() + seconds) {}

bool FrameBudget::Spent() const { return Now() >= end_; }

void FrameBudget::SetClock(std::function<double()> clock) { Clock() = std::move(clock); }

}  // namespace engine

/*
 * Tallies misses by kind in one process-wide Tally, which pairs a running count with a short list
 * of distinct names. Record, the readers and Reset each hold its mutex for their whole access.
 * Report takes no lock itself and builds its line from the locking readers.
 */
#include "platform/engine/Misses.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct Tally {
    std::mutex lock;
    std::array<std::size_t, Misses::kKinds> counts{};
    std::array<std::vector<std::string>, Misses::kKinds> names;
};

// Built on first use, which the language makes safe when several threads arrive together.
Tally& State() {
    static Tally t;
    return t;
}

// Folds an out-of-range kind onto the last slot, so the arrays are not overrun: kCount is 8 and
// lands on 7, Exception.
std::size_t Index(MissKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < Misses::kKinds ? i : Misses::kKinds - 1;
}

}  // namespace

void Misses::Record(MissKind kind, std::string_view name) {
    // An empty name is a miss too (a key left blank); it is kept under a name a list can hold.
    if (name.empty()) name = "(empty)";
    Tally& t = State();
    std::lock_guard<std::mutex> guard(t.lock);
    std::size_t i = Index(kind);
    ++t.counts[i];
    auto& kept = t.names[i];
    // The size test comes first, so a full list costs no search. Recording a, b, a leaves a count
    // of 3 and the names a, b.
    if (kept.size() < kNamesKept && std::find(kept.begin(), kept.end(), name) == kept.end())
        kept.emplace_back(name);
}

std::size_t Misses::Count(MissKind kind) {
    Tally& t = State();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.counts[Index(kind)];
}

std::size_t Misses::Total() {
    Tally& t = State();
    std::lock_guard<std::mutex> guard(t.lock);
    std::size_t sum = 0;
    for (std::size_t c : t.counts) sum += c;
    return sum;
}

std::vector<std::string> Misses::FirstNames(MissKind kind) {
    Tally& t = State();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.names[Index(kind)];
}

void Misses::Reset() {
    Tally& t = State();
    std::lock_guard<std::mutex> guard(t.lock);
    t.counts.fill(0);
    for (auto& n : t.names) n.clear();
}

const char* Misses::KindName(MissKind kind) {
    switch (kind) {
        case MissKind::Asset: return "asset";
        case MissKind::Draw: return "draw";
        case MissKind::TextKey: return "text-key";
        case MissKind::TableRow: return "table-row";
        case MissKind::Component: return "component";
        case MissKind::ScreenRow: return "screen-row";
        case MissKind::MainCamera: return "main-camera";
        case MissKind::Exception: return "exception";
        case MissKind::kCount: break;
    }
    return "?";
}

std::string Misses::Report() {
    std::string line = "misses:";
    for (std::size_t i = 0; i < kKinds; ++i) {
        auto kind = static_cast<MissKind>(i);
        // FirstNames and Count each lock the non-recursive mutex, so it must not be held here.
        // With names read first, the count is at least their number unless a Reset comes between.
        auto names = FirstNames(kind);
        line += i == 0 ? " " : ", ";
        line += KindName(kind);
        line += ' ';
        line += std::to_string(Count(kind));
        if (!names.empty()) {
            line += " (";
            for (std::size_t n = 0; n < names.size(); ++n) {
                if (n) line += ", ";
                line += names[n];
            }
            line += ')';
        }
    }
    return line;
}

}  // namespace engine

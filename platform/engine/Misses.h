#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every kind of "the shipped content lacks a name" the client can meet at run time. Each site that
// logs such a miss also records it here, so a run or a test can ask how many of each kind so far.
enum class MissKind : std::size_t {
    Asset,        // an asset load by name that found nothing in the pack
    Draw,         // a draw given no mesh or no material
    TextKey,      // a text key without a row ("ErrorKey:...")
    TableRow,     // a config-table row looked up and not found
    Component,    // a template naming a component type nobody registered
    ScreenRow,    // a screen name without its Table_Ui row
    MainCamera,   // a scene that needs a main camera and has none
    Exception,    // a routine or handler stopped by an exception (a node a screen's code needs, most often)
    kCount
};

// Process-wide counts, safe from any thread. Names are kept for the first few distinct ones of a
// kind only, so an endless stream of misses costs a counter, not memory.
class Misses {
public:
    static constexpr std::size_t kKinds = static_cast<std::size_t>(MissKind::kCount);
    static constexpr std::size_t kNamesKept = 256;

    static void Record(MissKind kind, std::string_view name);
    static std::size_t Count(MissKind kind);
    static std::size_t Total();
    // The first distinct names recorded for the kind, in the order they came ("(empty)" for an empty one).
    static std::vector<std::string> FirstNames(MissKind kind);
    static void Reset();

    // "asset", "draw", "text-key", "table-row", "component", "screen-row", "main-camera", "exception".
    static const char* KindName(MissKind kind);
    // One line: "misses: asset 0, draw 2 (a, b), ..." with each kind's first names.
    static std::string Report();
};

}  // namespace engine

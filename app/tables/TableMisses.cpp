/*
 * Remembers which table and key pairs have been reported and logs a warning only for a pair that
 * is new to that set.
 */
#include "app/tables/TableMisses.h"

#include <set>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

namespace {

std::set<std::pair<std::string, std::string>, std::less<>>& Reported() {
    static auto* reported = [] {
        auto* created = new std::set<std::pair<std::string, std::string>, std::less<>>();
        // The registered callback empties the set in place, so the static pointer stays valid and
        // a cleared pair can be logged again.
        platform::StateRegistry::Register("app::TableMisses", [created] { created->clear(); });
        return created;
    }();
    return *reported;
}

}  // namespace

void TableMisses::Report(std::string_view table, std::string_view key, std::string_view consequence) {
    if (!Reported().emplace(std::string(table), std::string(key)).second) return;
    std::string line = std::string(table) + " has no row " + std::string(key);
    if (!consequence.empty()) line += "; " + std::string(consequence);
    engine::Debug::LogWarning(line + ".");
}

}  // namespace app

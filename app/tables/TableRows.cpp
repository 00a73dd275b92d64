#include "app/tables/TableRows.h"

#include <map>
#include <set>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

namespace {

struct Reported {
    // Per table, the first kKeysKept missed keys: each is written once. Keys past them (a server
    // naming ids by the million) go through the log's repeat count, so neither the record nor the
    // log grows with them.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> missingRows;
    std::set<std::string, std::less<>> unavailable;
};

Reported& State() {
    static Reported* state = [] {
        auto* created = new Reported();
        platform::StateRegistry::Register("app::TableRows", [created] { *created = Reported(); });
        return created;
    }();
    return *state;
}

}  // namespace

void TableRows::ReportMissingRow(const std::string& table, std::string_view key) {
    auto& tables = State().missingRows;
    auto found = tables.find(table);
    if (found == tables.end() && tables.size() < kTablesKept) found = tables.emplace(table, std::set<std::string, std::less<>>()).first;
    if (found != tables.end()) {
        auto& keys = found->second;
        if (keys.find(key) != keys.end()) return;
        if (keys.size() < kKeysKept) keys.emplace(key);
    }
    engine::Debug::LogRepeated(engine::LogType::Warning, table + ".missingRow",
                               table + " has no row " + std::string(key) + "; it reads as none.");
    engine::Misses::Record(engine::MissKind::TableRow, table + " " + std::string(key));
}

std::size_t TableRows::RecordedMisses() {
    std::size_t count = 0;
    for (const auto& [table, keys] : State().missingRows) count += keys.size();
    return count;
}

void TableRows::ReportUnavailable(const std::string& table, const char* why) {
    if (State().unavailable.insert(table).second) {
        engine::Debug::LogWarning(table + " is not available; its rows read as none: " + why);
    }
}

}  // namespace app

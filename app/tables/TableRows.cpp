#include "app/tables/TableRows.h"

#include <set>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

namespace {

struct Reported {
    std::set<std::pair<std::string, std::string>, std::less<>> missingRows;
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
    if (State().missingRows.emplace(table, std::string(key)).second) {
        engine::Debug::LogWarning(table + " has no row " + std::string(key) + "; it reads as none.");
        engine::Misses::Record(engine::MissKind::TableRow, table + " " + std::string(key));
    }
}

void TableRows::ReportUnavailable(const std::string& table, const char* why) {
    if (State().unavailable.insert(table).second) {
        engine::Debug::LogWarning(table + " is not available; its rows read as none: " + why);
    }
}

}  // namespace app

#pragma once

#include <string>
#include <vector>

namespace fakeserver {

// Scenarios kept in files of their own; FakeGameServer::Scenario names them.
std::vector<std::string> ScenarioCity();
std::vector<std::string> ScenarioChapters();
// Lines that built-in scenarios add, one function per file Scenario<Name>.cpp.
std::vector<std::string> RoadMapScenario();

}  // namespace fakeserver

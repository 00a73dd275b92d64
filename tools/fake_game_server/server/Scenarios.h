#pragma once

#include <string>
#include <vector>

namespace fakeserver {

// Scenarios kept in files of their own; FakeGameServer::Scenario names them.
std::vector<std::string> ScenarioCity();
std::vector<std::string> ScenarioChapters();
std::vector<std::string> ScenarioMarket();

}  // namespace fakeserver

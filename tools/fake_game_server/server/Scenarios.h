#pragma once

// The scenarios kept in files of their own, one function each; FakeGameServer::Scenario names them.

#include <string>
#include <vector>

namespace fakeserver {

// Scenarios kept in files of their own; FakeGameServer::Scenario names them.
std::vector<std::string> ScenarioCity();
std::vector<std::string> ScenarioChapters();
std::vector<std::string> ScenarioMarket();
// Lines that built-in scenarios add, one function per file Scenario<Name>.cpp.
std::vector<std::string> RoadMapScenario();
std::vector<std::string> KingdomScenario();
std::vector<std::string> HeroesScenario();
std::vector<std::string> HudScenario();
std::vector<std::string> NpcScenario();

}  // namespace fakeserver

#pragma once

// Scenarios kept in files of their own; FakeGameServer::Scenario names them.

#include <string>
#include <vector>

namespace fakeserver {

std::vector<std::string> ScenarioArena();

}  // namespace fakeserver

#pragma once

// The scenarios kept in files of their own, one function each; FakeGameServer::Scenario names them.

#include <string>
#include <vector>

namespace fakeserver {

std::vector<std::string> HeroesScenario();

}  // namespace fakeserver

#pragma once

#include <string>
#include <vector>

namespace fakeserver {

std::vector<std::string> KingdomScenario();

}  // namespace fakeserver

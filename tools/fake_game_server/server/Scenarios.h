#pragma once

#include <string>
#include <vector>

namespace fakeserver {

// Lines that built-in scenarios add, one function per file Scenario<Name>.cpp.
std::vector<std::string> RoadMapScenario();
std::vector<std::string> HudScenario();

}  // namespace fakeserver

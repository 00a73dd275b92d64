#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The states a player meets on the tour: a lost battle, a refused answer, another language.
std::vector<std::string> ScenarioTourStates() { return {}; }

}  // namespace fakeserver

#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The tasks', the map's, the arena's and the kingdom's answers on the tour.
std::vector<std::string> ScenarioTourTasksMap() { return {}; }

}  // namespace fakeserver

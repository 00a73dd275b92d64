#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The market's and the heroes' answers on the tour.
std::vector<std::string> ScenarioTourMarketHeroes() { return {}; }

}  // namespace fakeserver

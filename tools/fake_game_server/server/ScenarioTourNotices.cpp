#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The notices a live server sends, where a player meets them on the tour.
std::vector<std::string> ScenarioTourNotices() { return {}; }

}  // namespace fakeserver

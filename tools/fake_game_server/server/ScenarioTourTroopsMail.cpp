#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {

// The troops', the mail's and the family's answers on the tour.
std::vector<std::string> ScenarioTourTroopsMail() { return {}; }

}  // namespace fakeserver

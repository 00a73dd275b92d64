#include "tools/fake_game_server/server/Scenarios.h"

#include "tools/fake_game_server/server/FakeGameServer.h"

namespace fakeserver {

// The "stores" road whose chapter 1 has its first task claimed and the other two finished and
// waiting for their claims, so that the chapter's claims and its reward can be walked; the
// claims are answered as in "stores".
std::vector<std::string> ScenarioChapters() {
    auto lines = FakeGameServer::Scenario("stores");
    for (auto& line : lines) {
        if (line.rfind("on 105 send 2301 ", 0) != 0) continue;
        line = "on 105 send 2301 finishTasks { key: 10101 value: true } finishTasks { key: 10102 value: false } "
               "finishTasks { key: 10103 value: false }";
    }
    return lines;
}

}  // namespace fakeserver

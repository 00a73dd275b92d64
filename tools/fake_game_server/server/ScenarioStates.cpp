#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace fakeserver {
namespace {

bool StartsWith(const std::string& line, const std::string& prefix) { return line.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// The sign-in road whose map battle is lost: the wolf's bites bring the troop's power to nothing
// and the result says so.
std::vector<std::string> ScenarioDefeat() {
    const std::string stop = "on 1501 if targetId 30001 ";
    std::vector<std::string> lines;
    for (const auto& line : FakeGameServer::Scenario("road")) {
        if (!StartsWith(line, stop)) lines.push_back(line);
    }
    for (const char* command : {
             "send 1506 spriteId: 20001 isBattling: true",
             "send 1502 attacker: 20001 defender: 30001 damage: 40 troopPower: 260",
             "send 1502 attacker: 30001 defender: 20001 damage: 500 troopPower: 500",
             "send 1502 attacker: 30001 defender: 20001 damage: 500 troopPower: 0",
             "send 1506 spriteId: 20001 isBattling: false",
             "send 1504 isWin: false",
         }) {
        lines.push_back(stop + command);
    }
    return lines;
}

// The sign-in road on a server that refuses one connection and then what a reconnect asks once
// each: the entrance's ping gets through, the login screen's first connection is refused and its
// next one answered, however the frames and the clock go; once the map has asked for its view
// the connection drops; the reconnect's first account sign-in is refused with code 5 and its
// first character login with code 7, and the next ones are answered.
std::vector<std::string> ScenarioRefused() {
    std::vector<std::string> lines = {"refuse 1 after 1"};
    for (const auto& line : FakeGameServer::Scenario("road")) {
        if (StartsWith(line, "on 101 ")) {
            lines.push_back("on 101 nth 2 send 102 code: 5");
            lines.push_back("on 101 unless_nth 2 " + line.substr(7));
        } else if (StartsWith(line, "on 105 ")) {
            if (StartsWith(line, "on 105 send 106 ")) lines.push_back("on 105 nth 2 send 106 code: 7");
            lines.push_back("on 105 unless_nth 2 " + line.substr(7));
        } else {
            lines.push_back(line);
        }
    }
    // After the view's answers, so that the map has what it asked for before the drop.
    lines.push_back("on 5004 nth 1 close");
    return lines;
}

// A sign-in the game server refuses: the account answer carries code 9 and nothing more.
std::vector<std::string> ScenarioSignInRefused() {
    auto lines = FakeGameServer::Scenario("road");
    for (auto& line : lines) {
        if (StartsWith(line, "on 101 ")) line = "on 101 send 102 code: 9";
    }
    return lines;
}

// The settings' road: a player past the guide's first stage for whom the HUD's family button is
// open, so that the family screen leads to the settings.
std::vector<std::string> ScenarioSettings() {
    auto lines = FakeGameServer::Scenario("hudunlock");
    for (auto& line : lines) {
        if (StartsWith(line, "on 105 send 3004 ")) line = "on 105 send 3004 data { key: 1 value: 1 }";
    }
    return lines;
}

// A new player's first duel, guided: past the guide's first two stages, at arena level 1 stage 1,
// where the guide's arena step sets the duel up (its soldiers to pick up under arrows).
std::vector<std::string> ScenarioArenaGuide() {
    auto lines = FakeGameServer::Scenario("arena");
    for (auto& line : lines) {
        if (StartsWith(line, "on 105 send 3010 ")) {
            line = "on 105 send 3010 mainCityId: 1 level: 1 playerName: \"Local player\" arenaLevel: 1 arenaStage: 1";
        } else if (StartsWith(line, "on 105 send 3004 ")) {
            line = "on 105 send 3004 data { key: 1 value: 2 }";
        } else if (StartsWith(line, "on 1707 ")) {
            line = "on 1707 send 1708 level: 1 stage: 1";
        } else if (StartsWith(line, "on 1709 ")) {
            line = "on 1709 send 1710 level: 1 stage: 2 rank: {rank} score: 120 rankReward { itemCfgId: 1 count: 200 }";
        }
    }
    // Leaving the arena, the player's notice carries the progress the won duel brought: the first
    // rank's second stage, before the troop is back on the map.
    const auto leave = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return StartsWith(line, "on 1711 "); });
    lines.insert(leave, "on 1711 send 3010 mainCityId: 1 level: 1 playerName: \"Local player\" arenaLevel: 1 arenaStage: 2");
    return lines;
}

// The guided duel's road for a player whom the server reports past the guide's stage 9, a stage
// that only this progress reaches: the guide's stage 10 walks each kind of step once, on the map
// (arena stage 3, whose HUD offers the lobby) and in a duel that entering the arena answers with
// arena level 1 stage 1, the tutorial's.
std::vector<std::string> ScenarioGuideSteps() {
    auto lines = ScenarioArenaGuide();
    for (auto& line : lines) {
        if (StartsWith(line, "on 105 send 3004 ")) {
            line = "on 105 send 3004 data { key: 1 value: 9 }";
        } else if (StartsWith(line, "on 105 send 3010 ")) {
            line = "on 105 send 3010 mainCityId: 1 level: 1 playerName: \"Local player\" arenaLevel: 1 arenaStage: 3";
        }
    }
    return lines;
}

// The troop screen's road for a player whose HUD offers the troop button (level 3, every stage of
// the guide finished), with the heroes' answers: the troop's detail, which opening the troop screen
// asks for, comes two seconds late while every other answer comes at once, as from a loaded server.
std::vector<std::string> ScenarioLateTroop() {
    auto lines = HudUnlockScenario();
    for (auto& line : lines) {
        if (StartsWith(line, "on 105 send 3004 ")) line = "on 105 send 3004 data { key: 1 value: 10 }";
    }
    const auto road = FakeGameServer::Scenario("road").size();
    const auto heroes = HeroesScenario();
    for (auto line = heroes.begin() + static_cast<std::ptrdiff_t>(std::min(road, heroes.size())); line != heroes.end(); ++line) {
        lines.push_back(StartsWith(*line, "on 1311 ") ? "on 1311 later 2000 " + line->substr(8) : *line);
    }
    return lines;
}

}  // namespace fakeserver

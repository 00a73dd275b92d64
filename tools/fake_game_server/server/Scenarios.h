#pragma once

#include <string>
#include <vector>

namespace fakeserver {

// The scenarios kept in files of their own (Scenario<Name>.cpp), one function each;
// FakeGameServer::Scenario names them.
std::vector<std::string> ScenarioCity();
std::vector<std::string> ScenarioChapters();
std::vector<std::string> ScenarioMarket();
// The world map's lines that the road scenarios add.
std::vector<std::string> RoadMapScenario();
std::vector<std::string> KingdomScenario();
std::vector<std::string> HeroesScenario();
std::vector<std::string> HudScenario();
std::vector<std::string> ScenarioArena();
std::vector<std::string> NpcScenario();
// The road of a player for whom every HUD feature button is unlocked.
std::vector<std::string> HudUnlockScenario();
// The tour: the arena road with every screen's answers.
std::vector<std::string> ScenarioTour();
// The tour's answers and notices for each side of the game, appended to the tour's lines.
std::vector<std::string> ScenarioTourMarketHeroes();
std::vector<std::string> ScenarioTourTroopsMail();
std::vector<std::string> ScenarioTourTasksMap();
std::vector<std::string> ScenarioTourNotices();
std::vector<std::string> ScenarioTourStates();
std::vector<std::string> ScenarioTourCoverage();
// The states a player meets, each on a sign-in road of its own: a lost map battle; a refused
// connection at sign-in and refused answers at the reconnect; an account answer that refuses;
// the settings changed and read back.
std::vector<std::string> ScenarioDefeat();
std::vector<std::string> ScenarioRefused();
std::vector<std::string> ScenarioSignInRefused();
std::vector<std::string> ScenarioSettings();
std::vector<std::string> ScenarioArenaGuide();
std::vector<std::string> ScenarioGuideSteps();
// The troop screen with the troop's detail answered late.
std::vector<std::string> ScenarioLateTroop();

}  // namespace fakeserver

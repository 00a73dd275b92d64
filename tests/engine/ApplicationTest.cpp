#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::EngineTest;

// Handlers that remove handlers while a walk runs: the walk never calls a removed one and never
// reads past a changed list; one added during a walk waits for the next.
TEST_F(EngineTest, QuitAndPauseWalksSurviveHandlersRemovingHandlers) {
    std::vector<std::string> calls;
    int second = 0;
    int third = 0;
    Application::AddWantsToQuit([&] {
        calls.push_back("query 1");
        Application::RemoveHandler(second);
        for (int i = 0; i < 64; ++i) Application::AddWantsToQuit([] { return true; });  // grows the list
        return true;
    });
    second = Application::AddWantsToQuit([&] {
        calls.push_back("query 2");
        return true;
    });
    int self = 0;
    self = Application::AddQuitting([&] {
        calls.push_back("quit 1");
        Application::RemoveHandler(self);
        Application::RemoveHandler(third);
        Application::AddQuitting([&] { calls.push_back("quit late"); });
    });
    third = Application::AddQuitting([&] { calls.push_back("quit 3"); });
    Application::AddPauseHandler([&](bool paused) {
        calls.push_back(paused ? "pause" : "resume");
        Application::Reset();  // drops every handler
    });
    Application::AddPauseHandler([&](bool) { calls.push_back("pause 2"); });

    EXPECT_TRUE(Application::Quit());
    Application::SetPaused(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"query 1", "quit 1", "pause"}));
}

TEST_F(EngineTest, AQuitQueryThatRefusesStopsTheWalkAndTheQuit) {
    int later = 0;
    Application::AddWantsToQuit([] { return false; });
    Application::AddWantsToQuit([&] { return ++later > 0; });
    Application::AddQuitting([&] { later += 100; });
    EXPECT_FALSE(Application::Quit());
    EXPECT_FALSE(Application::isQuitting());
    EXPECT_EQ(later, 0);
}

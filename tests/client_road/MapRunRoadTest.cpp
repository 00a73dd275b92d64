// The map's play (client::MapRun, as the program runs it) on the client's own composition against
// the fake servers, when its game server goes for good.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/runs/MapRun.h"
#include "tests/client_road/RealmRoadFixture.h"
#include "tests/support/RefusingPort.h"

namespace {

class MapRunRoadTest : public roadtest::RealmRoadFixture {
protected:
    void TearDown() override {
        if (out_) std::fclose(out_);
        std::free(text_);
        RealmRoadFixture::TearDown();
    }
    // What the play has printed so far.
    std::string Printed() {
        std::fflush(out_);
        return std::string(text_, size_);
    }
    bool PrintedLine(const std::string& line) { return Printed().find(line + "\n") != std::string::npos; }

    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* out_ = open_memstream(&text_, &size_);
};

// The server goes in mid-walk and its port refuses every try: the reconnect stops for a press no
// one gives, and the play ends with its reason rather than waiting for good.
TEST_F(MapRunRoadTest, AGameServerThatNeverComesBackEndsThePlayWithItsReason) {
    ASSERT_NE(out_, nullptr);
    StartRealm("road");
    client::MapRun run(out_);
    Boot();
    run.Install();
    ASSERT_TRUE(RunUntil([&] {
        run.AfterFrame();
        return Printed().find("map: stick toward") != std::string::npos;
    })) << Printed();
    const int port = game_->Port();
    game_->Stop();
    testsupport::RefusingPort refusing(port);
    ASSERT_EQ(refusing.Port(), port);
    ASSERT_TRUE(RunUntil([&] {
        run.AfterFrame();
        return !run.failure().empty();
    })) << Printed();
    EXPECT_EQ(run.failure(), "the reconnect stopped: the game server cannot be reached");
    EXPECT_TRUE(PrintedLine("map: the world is gone; the play waits for it")) << Printed();
    EXPECT_TRUE(PrintedLine("map: the reconnect stopped: the game server cannot be reached; the play ends")) << Printed();
    EXPECT_EQ(Printed().find("map: the world is back"), std::string::npos) << Printed();
    EXPECT_EQ(run.tapMisses(), 0u);
    // Ended, the play holds: more frames start nothing.
    for (int i = 0; i < 120; ++i) {
        run.AfterFrame();
        engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    }
    EXPECT_EQ(Printed().find("map: stick released"), std::string::npos) << Printed();
    EXPECT_EQ(run.framesSinceDone(), -1);
}

}  // namespace

#pragma once

#include <cstdio>

namespace client {

// The run's duel: once the world map has loaded and a second has passed, the arena lobby is
// opened by name and its start button pressed; the duel plays through the in-battle screen, whose
// skill button is pressed whenever the lightning is ready and the player's troop has a target in
// reach. When the result screen's countdown shows, its close button leaves the arena. Printed as
// they happen: the lobby, the duel's start, each death, each lightning, the rank reported
// (FinishArenaReq), the rewards shown, the leave request and the world map back.
class ArenaRun {
public:
    explicit ArenaRun(std::FILE* out) : out_(out) {}
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();
    // The world map came back this many frames ago (-1: not yet).
    long long framesSinceBack() const { return backFrame_ < 0 ? -1 : frame_ - backFrame_; }

private:
    enum class Phase { WaitMap, Lobby, Starting, Duel, Result, Leaving, Back };
    void WaitMap();
    void Lobby();
    void Duel();
    void Result();
    void Leaving();

    std::FILE* out_;
    Phase phase_ = Phase::WaitMap;
    long long frame_ = 0;
    long long phaseFrame_ = 0;
    long long backFrame_ = -1;
    bool opened_ = false;
    bool fightSeen_ = false;
    bool closePressed_ = false;
};

}  // namespace client

#pragma once

#include <cstdio>

namespace client {

// The world map as the composition root puts it in: the map module and handlers, and the hooks the
// map takes from the kingdom and city stores. The distances of the map HUD come from Table_Const
// when the map is entered, until the HUD fills them itself.
void InstallWorldMap();

// The run's play of the map: once the map has loaded, the joystick is pushed toward the nearest
// monster through the engine's scripted input for 4 s and then released; half a second later the
// space key presses the HUD's fight button, unless the release beside the monster already attacked.
// Objects made, move reports, context-target changes, attacks, hits, defeats and the battle result
// are printed as they happen.
class MapRun {
public:
    explicit MapRun(std::FILE* out) : out_(out) {}
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();
    // The battle result was printed this many frames ago (-1: not yet).
    long long framesSinceResult() const { return resultFrame_ < 0 ? -1 : frame_ - resultFrame_; }

private:
    void PrintStreamed();
    std::FILE* out_;
    long long frame_ = 0;
    long long loadedFrame_ = -1;
    long long pressFrame_ = -1;
    long long resultFrame_ = -1;
    long long releaseFrame_ = -1;
    bool released_ = false;
    bool spaced_ = false;
    bool attacked_ = false;
};

}  // namespace client

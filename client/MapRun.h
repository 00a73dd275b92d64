#pragma once

#include <cstdio>
#include <set>
#include <string>

#include "platform/engine/Vector3.h"

namespace client {

// The run's play of the map: once the map has loaded, the joystick is pushed toward the nearest
// monster through the engine's scripted input for 4 s and then released; half a second later the
// space key presses the HUD's fight button, unless the release beside the monster already attacked.
// A second after the battle result the HUD's mini-map button opens the full-screen map, where the
// capital's point and then the teleport button are pressed, which flies the troop to the capital.
// Objects made, move reports, context-target changes, attacks, hits, defeats, the battle result,
// each troop or monster widget and city name plate that opens and the flight are printed as they
// happen.
class MapRun {
public:
    explicit MapRun(std::FILE* out) : out_(out) {}
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();
    // The play ended (the capital's name plate opened, or the flight gave up) this many frames ago
    // (-1: not yet).
    long long framesSinceDone() const { return doneFrame_ < 0 ? -1 : frame_ - doneFrame_; }

    static constexpr int kCapital = 1001;

    // Pushes the HUD's stick, through the engine's scripted input, from its centre toward the map
    // point `to` as seen from the own troop, and holds it there; false (nothing pushed) while the
    // stick or the own troop is missing or the troop stands on the point.
    static bool PushStickToward(const engine::Vector3& to);
    // Lets go of a stick pushed so.
    static void ReleaseStick();

private:
    void PrintStreamed();
    void PrintOpened();
    void FlyToCapital();
    std::FILE* out_;
    long long frame_ = 0;
    long long loadedFrame_ = -1;
    long long pressFrame_ = -1;
    long long resultFrame_ = -1;
    long long releaseFrame_ = -1;
    long long doneFrame_ = -1;
    bool released_ = false;
    bool spaced_ = false;
    bool attacked_ = false;
    bool mapPressed_ = false;
    bool pointPressed_ = false;
    bool teleportPressed_ = false;
    std::set<std::string> opened_;
};

}  // namespace client

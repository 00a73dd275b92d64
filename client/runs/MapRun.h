#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "client/runs/support/Tapper.h"
#include "platform/engine/Vector3.h"

namespace world {
class WorldMapModule;
}

namespace client {

// The run's play of the map: once the map has loaded and taken the troop, the joystick's hint (for
// a new player) has shown and a monster is in sight, the joystick is
// pushed toward the nearest monster through the engine's scripted input for 4 s and then released;
// once the stick has let go the space key presses the HUD's fight button, unless the release beside the
// monster already attacked. Once the battle's result has come (and a defeat's screen has closed
// itself), the HUD's mini-map button opens the full-screen map, where the capital's point (where it
// is drawn, once dragged into the map's view when it lies outside) and then the teleport button are
// pressed, which flies the troop to the capital. Every press is a tap at the control's centre
// through the engine's input (TapPresses); a tap that misses is handed to the miss handler (by
// default printed as "map: tap missed BUTTON on SCREEN (topmost: ELEMENT)" and counted) and the
// control is pressed directly, so that the play goes on.
// Objects made, move reports, context-target changes, attacks, hits, defeats, the battle result,
// each troop or monster widget and city name plate that opens and the flight are printed as they
// happen.
// A world lost in mid-play (the game server's connection gone, the reconnect screen up, the map
// loading again) holds the play: the stick lets go and a tap under way is forgotten. Once the
// world is back the step under way starts again from its beginning: the walk to the nearest
// monster while the fight has no result, else the flight from the mini-map button (from the
// capital's point when the full map is still open). A reconnect that stops for a press (the
// server cannot be reached) ends the play with a line and failure().
class MapRun {
public:
    explicit MapRun(std::FILE* out);
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();
    // The play ended (the capital's name plate opened, or the flight gave up) this many frames ago
    // (-1: not yet).
    long long framesSinceDone() const { return doneFrame_ < 0 ? -1 : frame_ - doneFrame_; }
    // Why the play cannot go on; empty while it can.
    const std::string& failure() const { return failure_; }

    static constexpr int kCapital = 1001;

    // Where the run's tap misses go (the tour holds them against its list).
    void SetTapMissHandler(TapPresses::MissHandler handler) { taps_.SetMissHandler(std::move(handler)); }
    // The misses the default handler counted.
    std::size_t tapMisses() const { return tapMisses_; }

    // Pushes the HUD's stick, through the engine's scripted input, from its centre toward the map
    // point `to` as seen from the own troop, and holds it there; false (nothing pushed) while the
    // stick or the own troop is missing or the troop stands on the point.
    static bool PushStickToward(const engine::Vector3& to);
    // Lets go of a stick pushed so.
    static void ReleaseStick();
    // The HUD's stick is held down.
    static bool StickHeld();
    // The HUD's hint to move the stick has shown, or is not due (the player has moved it before).
    static bool JoystickHintMet();

private:
    void PrintStreamed();
    void PrintOpened();
    void FlyToCapital();
    // True while the world the play began in is away; leaves and resumes the step at the changes.
    bool Away(const std::shared_ptr<world::WorldMapModule>& module);
    void Leave();
    void Resume();
    // Follows the tap of a control of a screen; true once the press is over.
    bool Tap(const char* screen, const std::string& button, const std::shared_ptr<engine::Selectable>& control);
    std::FILE* out_;
    TapPresses taps_;
    std::size_t tapMisses_ = 0;
    long long frame_ = 0;
    long long pressFrame_ = -1;
    long long resultFrame_ = -1;
    long long releaseFrame_ = -1;
    long long doneFrame_ = -1;
    bool released_ = false;
    bool spaced_ = false;
    bool attacked_ = false;
    bool mapPressed_ = false;
    bool mapTapping_ = false, pointTapping_ = false, teleportTapping_ = false;
    std::string pointName_;
    int drags_ = 0;
    long long dragUntil_ = 0;
    bool pointPressed_ = false;
    bool teleportPressed_ = false;
    std::set<std::string> opened_;
    bool away_ = false;
    std::string failure_;
};

}  // namespace client

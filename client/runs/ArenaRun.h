#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/runs/support/Tapper.h"

namespace engine {
class Selectable;
}
namespace world {
class PlayerTroopData;
}
namespace arena::battle {
class ArenaModule;
}

namespace client {

// The run's duel: once the world map has loaded, the arena lobby is opened by name and its start
// button pressed; the duel plays through the in-battle screen, whose fire button is pressed once
// the player's troop first has a target, and whose skill button whenever the lightning is ready
// and the troop has a target in reach. When the result
// screen's countdown shows, its close button leaves the arena. Every press is a tap at the
// button's centre through the engine's input (TapPresses); a tap that misses goes to the miss
// handler (by default printed as "arena: tap missed BUTTON on SCREEN (topmost: ELEMENT)" and
// counted) and the button is pressed directly, so that the duel goes on. Printed as
// they happen: the lobby, the duel's start, each death, the fireball, each lightning, the rank reported
// (FinishArenaReq), the rewards shown, the leave request and the world map back.
//
// The player's troop is steered with the in-battle screen's own joystick, by touches on its
// background: once the fight runs, the stick takes the troop out of the poison zone's edge for a
// moment and back in, and from then on pushes it toward the centre whenever it nears the edge
// ("arena: stick ..." lines). When the result shows, the run prints how many frames drew the
// power bars, tombstones, zone rings, selection ring and soldier markers, and any arena text that
// is a missing key ("arena: missing text ...").
class ArenaRun {
public:
    explicit ArenaRun(std::FILE* out);
    void Install();
    // Once per frame, after the frame.
    void AfterFrame();
    // The world map came back this many frames ago (-1: not yet).
    long long framesSinceBack() const { return backFrame_ < 0 ? -1 : frame_ - backFrame_; }

    // Fireballs the player's troop threw in the duel (the fire button, tapped once the fight runs).
    int fireballs() const { return fireballs_; }
    // Instead of the zone's edge, the stick seeks out the nearest rival the duel shows, as a player
    // out to win does ("arena: stick toward troop N ..."), and lets go beside it.
    void SetHunting(bool hunting) { hunting_ = hunting; }
    // While it gives a point, the stick pushes the troop toward it before anything else ("arena:
    // stick toward the goal ..."), turned twice a second, and lets go on it.
    void SetGoal(std::function<std::optional<std::pair<float, float>>()> goal) { goal_ = std::move(goal); }

    // Where the run's tap misses go (the tour holds them against its list).
    void SetTapMissHandler(TapPresses::MissHandler handler) { taps_.SetMissHandler(std::move(handler)); }
    // The misses the default handler counted.
    std::size_t tapMisses() const { return tapMisses_; }

private:
    enum class Phase { WaitMap, Lobby, Starting, Duel, Result, Leaving, Back };
    void WaitMap();
    void Lobby();
    void Duel();
    void Result();
    void Leaving();
    void Steer();
    void Hunt();
    void CountDraws();
    void CheckTexts();
    void FireballThrown(const std::shared_ptr<arena::battle::ArenaModule>& module);
    void Press(const char* what, float x, float z, float toX, float toZ, bool quiet = false);
    void Release(const char* what);
    // Follows the tap of a button of a screen; true once the press is over.
    bool Tap(const char* screen, const char* button, const std::shared_ptr<engine::Selectable>& control);

    std::FILE* out_;
    TapPresses taps_;
    std::size_t tapMisses_ = 0;
    bool skillTapping_ = false;
    bool fireTapping_ = false, fireTried_ = false;
    int fireballs_ = 0;
    bool closing_ = false;  // the result's close tap is under way
    std::shared_ptr<world::PlayerTroopData> skillTarget_;
    Phase phase_ = Phase::WaitMap;
    long long frame_ = 0;
    long long phaseFrame_ = 0;
    long long backFrame_ = -1;
    bool opened_ = false;
    bool fightSeen_ = false;
    bool closePressed_ = false;
    // The stick: 0 not yet used, 1 out of the zone, 2 back toward the centre, 3 guarding the edge.
    int stickStage_ = 0;
    bool stickDown_ = false;
    bool hunting_ = false;
    std::function<std::optional<std::pair<float, float>>()> goal_;
    bool seeking_ = false;  // the stick last pushed toward the goal
    bool Seek();
    std::int64_t prey_ = -1;  // the rival the stick last pushed toward
    long long stickFrame_ = 0;
    // Frames in which each kind of the duel's draws was recorded.
    long long barFrames_ = 0, tombFrames_ = 0, zoneFrames_ = 0, ringFrames_ = 0, markerFrames_ = 0;
    bool drawsPrinted_ = false;
};

}  // namespace client

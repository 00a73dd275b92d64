#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace google::protobuf {
class Message;
}

namespace world {

class WorldMapModule;

// The global state's world-map notice handlers and its world command: they keep the registry of
// world objects up to date, have the world map module make scene objects, drive the objects and
// their movement, and open the battle result. Each body is installed into GameInstance's seams
// (5003 stays with the login feature). Notices about ids that are not on the map, or about an
// object of another kind, change nothing. Main thread only.
class MapHandlers {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;

    // The longest route a MoveByPathNtf may set; a longer one is ignored (log).
    static constexpr int kMaxPathPoints = 2048;
    // The defeated object's scene object and crowd go this long after the hit.
    static constexpr float kDefeatSeconds = 1.5f;

    // Fills GameInstance's notice and command seams with the bodies below.
    static void Install();

    static void OnStartHangOutAck(const MessagePtr& message);
    static void OnSyncCoordNtf(const MessagePtr& message);
    static void OnSpriteBattleStateNtf(const MessagePtr& message);
    static void OnSpritePowerNtf(const MessagePtr& message);
    static void OnUpdateTroopInfoNtf(const MessagePtr& message);
    static void OnNpcActionNtf(const MessagePtr& message);
    // A notice that arrives before the module has entered its scene (between a travel and
    // OnEnter) registers its record only: a scene object made then would go with the scene being
    // left. Such records get their scene objects from MakeMissingSceneObjects, which OnEnter calls;
    // a later notice of a known record without a live scene object makes one too.
    static void OnSpriteNtf(const MessagePtr& message);
    static void MakeMissingSceneObjects(WorldMapModule& module);
    static void OnRemoveSpriteNtf(const MessagePtr& message);
    static void OnMoveByDirNtf(const MessagePtr& message);
    static void OnStopMoveNtf(const MessagePtr& message);
    static void OnMoveByPathNtf(const MessagePtr& message);
    static void OnCityNtf(const MessagePtr& message);
    static void OnCityListAck(const MessagePtr& message);
    static void OnTroopDamageNtf(const MessagePtr& message);
    static void OnCityDamageNtf(const MessagePtr& message);
    static void OnBattleResultNtf(const MessagePtr& message);
    static void ExecuteCommand(const std::string& command, const platform::ObjectPtr& parameter,
                               const platform::ObjectPtr& unused);
};

}  // namespace world

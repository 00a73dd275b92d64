#pragma once

#include <cstdint>
#include <memory>

#include "app/boot/GameBoot.h"
#include "app/scene/WorldMapModule.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "tables/data/client.pb.h"

namespace engine {
class Gesture;
class Joystick;
class PanGesture;
class PinchGesture;
}  // namespace engine

namespace world {

class CharacterMovement;
class FogOfWar;
class MapRender;
class MonsterData;
class PickUpItem;
class PlayerTroopData;

// The module of the world map scene "TheWorld": sets the map up on entry, runs the loading steps
// (city list, view, waiting for the own troop, first placement of terrain, scenery and fog), then
// streams the scenery and runs the soldier crowds every frame; makes the scene objects of troops,
// monsters and pick-ups, drains the destroy queue and reveals the fog over the player's kingdom.
// Main thread only.
class WorldMapModule : public app::WorldMapModule {
public:
    static constexpr const char* kSceneName = "TheWorld";
    static constexpr const char* kTroopAsset = "AnimMapTroop";
    static constexpr const char* kTroopSoldierAsset = "Cavalry_10";
    static constexpr const char* kSelectionRing = "Check_annulus01";
    static constexpr const char* kOwnRing = "Check_annulus";
    static constexpr const char* kWidget = "UIMapWidgets";
    static constexpr const char* kHud = "UIMain";

    // What every entry opens and reads: the scene, the HUD and the widget over the own troop, the
    // scenery and area data, and the constants. The start-up checks them.
    static app::GameBootHooks::RequiredAssets Needs();

    WorldMapModule();
    ~WorldMapModule() override;

    // The module the switcher holds while it is a map module of this kind; none otherwise.
    static std::shared_ptr<WorldMapModule> Current();

    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void ClearBatchGroups() override;
    void Reconnect() override;

    // The camera calls it on every map-layer change; the map draws every layer alike.
    void HideOrShowAllBatch(bool show, std::int32_t layer);
    // Fogs the whole map again and reveals the regions of the player's kingdom.
    void ChangeRegion();

    // The scene object of a new world object, placed and parented under movableObjectTran.
    std::shared_ptr<engine::Transform> CreatePlayerTroop(const std::shared_ptr<PlayerTroopData>& troop);
    std::shared_ptr<engine::Transform> CreateMonster(const std::shared_ptr<MonsterData>& monster);
    std::shared_ptr<engine::Transform> CreatePickUpItem(const std::shared_ptr<PickUpItem>& item);

    void JoystickExecuted(engine::Joystick& joystick, const engine::Vector2& direction);
    void JoystickGestureCallback(engine::Gesture& gesture);
    void ScaleGestureCallback(engine::Gesture& gesture);

    const std::shared_ptr<CharacterMovement>& CurrentControlCharacterMovement() const {
        return currentControlCharacterMovement;
    }

    std::shared_ptr<CharacterMovement> currentControlCharacterMovement;
    std::shared_ptr<engine::PinchGesture> scaleGesture;
    std::int32_t loadStep = 0;
    std::shared_ptr<engine::Transform> selCycle;
    std::shared_ptr<FogOfWar> fow;
    std::shared_ptr<const msg::client::AreaBlock> areaBlock;
    std::unique_ptr<MapRender> mapRender;

private:
    void SetUpGestures();
    void SetUpJoystick(const std::shared_ptr<engine::GameObject>& hud);
    void DrainDestroyQueue();
    void CompleteLoading();
    void OpenWidget(const std::shared_ptr<engine::Transform>& parent, std::int64_t id, bool monster);
    std::shared_ptr<engine::GameObject> TakeObject(const std::string& asset, const engine::Vector3& at);

    std::shared_ptr<engine::PanGesture> joystickPan_;
    int joystickPanToken_ = 0;
};

}  // namespace world

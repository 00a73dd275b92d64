#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "world/objects/MapObject.h"

namespace world {

// A player's or NPC's troop on the world map (and, through its arena fields, in the arena).
// Deferred calls (the 1 s visibility retries, the captive placement) stop once the record has left
// the registry or the map was left. Main thread only.
class PlayerTroopData : public app::WorldTroop, public MapObject {
public:
    PlayerTroopData();

    app::WorldObject& Record() override { return *this; }

    // The shown name; setting stores its localised text and redraws the widget when it changed.
    const std::string& Name() const { return name; }
    void SetName(const std::string& value);

    void ShowRefresh() override;
    void PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) override;
    void RefreshCaptive(const std::vector<std::int64_t>& ids) override;
    void DestroyObject() override;
    // DestroyObject without destroying the scene object (arena).
    void DestroyPlayerObject();
    void LegionChanged(std::int64_t legionId);
    void InCityChange(std::int64_t inCityId) override;
    // Visibility from InCityId and LegionLeaderId; sets the movement state, crowd and widget.
    void ShowOrHide();
    void PlayReturnBloodParticle() override;
    // The movement returns to its living state (its power came back from 0).
    void ReBirth() override;
    // Reports the troop's position through its movement (nothing without one).
    void SendMovePB(bool isStop) override;
    void AddContinuousReturnBloodParticle();
    void RemoveContinuousReturnBloodParticle();

    std::int64_t pid = 0;
    std::shared_ptr<engine::GameObject> continuousReturnBloodParticle;
    // Arena battle state; untouched on the world map.
    std::weak_ptr<PlayerTroopData> DamageSourceTroop;
    std::weak_ptr<PlayerTroopData> attackTarget;
    engine::Vector3 moveToPosAI;
    std::int32_t areanStatus = 0;
    engine::Color color;
    float SkillCDTime_Fire1 = 0.0f;
    float SkillCDTime_HpUp1 = 0.0f;
    std::string Avatar;
    float atk_ratio = 0.0f;
    float unsafe_time = 0.0f;
    // The captive models, in creation order.
    std::vector<std::shared_ptr<engine::GameObject>> ListCaptiveGa;

private:
    void PlaceCaptive(std::int32_t index, std::int64_t captiveId);
};

}  // namespace world

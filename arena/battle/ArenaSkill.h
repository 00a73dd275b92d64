#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"

namespace world {
class PlayerTroopData;
}

namespace arena::battle {

class ArenaModule;

// A flying fireball: moves straight ahead and burns the first troop it reaches, then waits idle in
// the module's pool. Once the duel is finished or the module is gone it destroys its object.
class ArenaSkill : public engine::Component {
public:
    static constexpr float kMoveSpeed = 20.0f, kDamageRange = 2.0f, kLiveTime = 2.0f;

    void Init(ArenaModule& module, const std::shared_ptr<world::PlayerTroopData>& troop);
    // Back to the pool (far away, without this behaviour), or destroyed when the duel is over.
    void Recovery();

    std::shared_ptr<world::PlayerTroopData> Troop;
    float move_speed = kMoveSpeed;
    float damage_range = kDamageRange;
    float live_time = kLiveTime;

protected:
    void Update() override;

private:
    // The module is reached only while its token lives.
    ArenaModule* module_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace arena::battle

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/state/WorldObject.h"
#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"
#include "world/ui/CityPlateData.h"

namespace world {

// Where the plate learns the player's kingdom and revive city (filled by the kingdom and city
// stores at start-up; none reads as 0).
struct UICityLifeHooks {
    std::function<std::int64_t()> playerKingdomId;
    std::function<std::int32_t()> reviveCityId;
};

// The world-space plate above a city while the player's troop touches it: the city's name, the
// owner's name coloured by its relation to the player's kingdom, a durability bar or a defenders'
// bar, and flying damage numbers. The HUD opens it as the world-space screen "UICityLife" and
// hands it the city (an app::WorldCity that is also a CityPlateData) through OnShow; closing
// parks it in the pool, and a later show may serve another city. Main thread only; every delay is
// a tween linked to the object it moves, so a destroyed plate or copy stops its own.
class UICityLife : public app::UIComponent {
public:
    static void InstallHooks(UICityLifeHooks hooks);

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    // The city's power or durability changed; `sub` is the damage taken (shown when above 0).
    void DataChange(const std::shared_ptr<app::WorldCity>& city, std::int64_t sub);

    std::shared_ptr<engine::Text> mName1;
    std::shared_ptr<engine::Text> mName2;
    std::shared_ptr<engine::Text> mKingdom;
    // The bar and damage-number templates, kept hidden; copies are made under their parents.
    std::shared_ptr<engine::Transform> mLife;
    std::shared_ptr<engine::Transform> mHurtFly;
    std::shared_ptr<engine::Text> mHurtFlyText;
    engine::Vector3 startPos;
    std::shared_ptr<app::WorldCity> cityData;
    std::shared_ptr<engine::GameObject> Ga_TroopLife;
    std::shared_ptr<engine::GameObject> Ga_CityLife;
    std::int64_t KingdomId = 0;

    static constexpr const char* kReviveLabel = "ui_city_life_txt_revive";

protected:
    void OnDestroy() override;

private:
    CityPlateData* Plate() const;
    std::shared_ptr<engine::GameObject> NewBar();
    void ShowLife(const std::shared_ptr<engine::GameObject>& bar, float wait_time);
    void ShowData(const std::shared_ptr<engine::GameObject>& bar, bool change);
    void ShowKingdom();
    void ShowKingdomName();
    void FlyDamage(std::int64_t sub);
    void Unlink();
};

}  // namespace world

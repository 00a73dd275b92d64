#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/GameObject.h"
#include "world/objects/MapObject.h"
#include "world/ui/CityPlateData.h"

namespace world {

// A world city; its sprite id is its config id and it has no scene object of its own, only the
// fire and shield effects. Its name plate reads it as a CityPlateData. Main thread only.
class CityData : public app::WorldCity, public MapObject, public CityPlateData {
public:
    CityData();

    app::WorldObject& Record() override { return *this; }
    void PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) override;
    void CityLifeChange(std::int64_t damage) override;
    // Shows or clears the fire and shield by the burn and protection ends and the device clock.
    void ModifyAvatarInfo();
    // Destroys the fire and shield.
    void DestroyObject() override;

    std::int64_t PlateKingdomId() const override { return KingdomId; }
    std::int64_t PlateNowDurable() const override { return nowDurable; }
    std::int64_t PlateMaxDurable() const override { return maxDurable; }
    std::shared_ptr<UICityLife> CityLife() const override { return plate_.lock(); }
    // Also sets `uiCityLife`, through which durability changes reach the plate.
    void SetCityLife(const std::shared_ptr<UICityLife>& plate) override;

    std::int32_t cityType = 0;
    std::int64_t KingdomId = 0;
    std::int64_t burnEndTime = 0;     // ms since 1970-01-01 UTC
    std::int64_t protectEndTime = 0;  // ms since 1970-01-01 UTC
    std::int64_t maxDurable = 0;
    std::int64_t nowDurable = 0;
    std::int64_t Coin = 0;
    std::shared_ptr<engine::GameObject> cityFireTran;
    std::shared_ptr<engine::GameObject> cityProtectTran;

private:
    // The plate belongs to the screens; a closed or destroyed one is simply gone.
    std::weak_ptr<UICityLife> plate_;
};

}  // namespace world

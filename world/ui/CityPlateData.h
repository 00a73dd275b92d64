#pragma once

#include <cstdint>
#include <memory>

namespace world {

class UICityLife;

// What the city name plate reads of a city beyond its world-object record (id, power, config id),
// and where it leaves itself while it shows the city. The world map's city record implements it
// beside app::WorldCity. Main thread only.
class CityPlateData {
public:
    virtual ~CityPlateData() = default;
    virtual std::int64_t PlateKingdomId() const = 0;
    virtual std::int64_t PlateNowDurable() const = 0;
    virtual std::int64_t PlateMaxDurable() const = 0;
    // The plate showing the city, or none.
    virtual std::shared_ptr<UICityLife> CityLife() const = 0;
    virtual void SetCityLife(const std::shared_ptr<UICityLife>& plate) = 0;
};

}  // namespace world

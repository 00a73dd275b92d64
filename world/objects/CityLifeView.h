#pragma once

#include <cstdint>

namespace world {

class CityData;

// The city name plate as a city sees it; the plate sets itself on the city when it is shown.
class CityLifeView {
public:
    virtual ~CityLifeView() = default;
    // The city's data changed; `loss` is the damage to show (0 for none).
    virtual void DataChange(CityData& city, std::int64_t loss) = 0;
};

}  // namespace world

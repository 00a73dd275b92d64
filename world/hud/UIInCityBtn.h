#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace world::hud {

// The type of a building button of the city-visit screen.
enum class InCityBtnType : std::int32_t { MainCity = 0, Hero = 1, Soldier = 2, Shop = 3, Task = 4, Blacksmith = 5, Arena = 6 };

// A building button on the city picture: it pops in 0.1 s after its start with the label of its
// type, and a click opens that type's service screen. The type is the template field
// "inCityBtnType", kept as read: a value outside the enumeration gets an empty label and does
// nothing. Main thread only.
class UIInCityBtn : public engine::Component {
public:
    static constexpr float kShowDelay = 0.1f;

    void LoadFields(const nlohmann::json& fields) override;
    void ShowBtnName();
    void BtnClick();

    std::int32_t inCityBtnType = 0;

protected:
    void Start() override;
};

}  // namespace world::hud

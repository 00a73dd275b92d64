#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Transform.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace world {

class CityData;

// The city card: icon, name and level, favourability, weather, three stat lines and a text. It
// binds its elements and takes a city, but the card's contents are not settled yet, so it fills
// nothing (dormant, as the HUD's copy is).
class Stronghold : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mAttackPowerText;
    std::shared_ptr<engine::Transform> mAttackPower;
    std::shared_ptr<engine::Text> mStorageText;
    std::shared_ptr<engine::Transform> mStorage;
    std::shared_ptr<engine::Text> mCrownText;
    std::shared_ptr<engine::Transform> mCrown;
    std::shared_ptr<engine::Image> mStrongholdWeatherIcon;
    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Text> mFavorabilityText;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Slider> mFavorabilitySlider;
    std::shared_ptr<engine::Text> mStrongholdLevel;
    std::shared_ptr<engine::Text> mStrongholdName;
    std::shared_ptr<engine::Image> mStrongholdIcon;
    std::shared_ptr<engine::Text> mContentText;

    // The city last given to OnShow (none for anything but a city).
    std::shared_ptr<CityData> city;

protected:
    void OnDestroy() override { OnHide(); }
};

// The HUD's copy of the card ("mStronghold"): binds its name line only and shows nothing.
class UIStronghold : public app::UIComponent {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override { (void)data; }
    void OnHide() override {}

    std::shared_ptr<engine::Text> mName;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace world

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace features::kingdom {

// The celebration after joining a kingdom: an icon pops up, the joined text and the kingdom's name
// burst in, then the kingdom's gift hero is shown in the reward pop-up (1.95 s after the start).
// Dismissing any reward pop-up while it is open closes it, masks the HUD and has the world-map HUD
// fly the troop to the main city; when the HUD starts no flight (or there is none) the mask is lifted
// at once. Main thread.
class UICountryJoin : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryJoin";
    static constexpr const char* kCreated = "ui_country_join_txt_created";

    // The world-map HUD's teleport (fly flag, city id): true when it started one, which lifts the
    // mask when done. Filled where the HUD is built; empty means no HUD.
    using FlyingHook = std::function<bool(bool fly, std::int32_t cityId)>;
    static FlyingHook& flyingHook();

    UICountryJoin() = default;
    UICountryJoin(const UICountryJoin&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowKingdomHero();
    void GetRewardClose();

    std::shared_ptr<engine::Image> mBG;
    std::shared_ptr<engine::Image> mWhite;
    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Text> mDes1;
    std::shared_ptr<engine::Text> mDes2;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Phase2();
    void Phase3();
    void Phase4();
};

}  // namespace features::kingdom

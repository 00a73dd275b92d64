#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::itemsui {

// The amounts bar at the top of many screens. The host shows it in one mode (its data, an int):
// 0 coin and diamonds, 1 energy, coin and diamonds, 2 energy, 3 recruit tickets and diamonds,
// 4 diamonds, 5 influence, anything else nothing. Shown groups refresh on their bus events; the
// energy countdown also once a second. Showing it again in the same mode adds no subscription and
// keeps one timer; hiding or destroying it releases them. Main thread only.
class TopResource : public app::UIComponent {
public:
    TopResource() = default;
    TopResource(const TopResource&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowResource();
    void ShowEnergy();
    void ShowRecruit();
    void ShowInfluence();

    // The whole seconds of the energy countdown: from now to the next interval boundary after the
    // last recovery that now has not passed, never negative; milliseconds since the epoch, sums
    // saturating.
    static std::int64_t EnergyCountdownSeconds(std::int64_t nowMs, std::int64_t lastRecoverMs, std::int64_t intervalMs);

    bool IsShow_Coin = false;
    bool IsShow_Diamond = false;
    bool IsShow_Energy = false;
    bool IsShow_Recruit = false;
    bool IsShow_Influence = false;
    std::int32_t refreshUITimerId = -1;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::GameObject> coin_, diamond_, physical_, recruit_, influence_;
    std::shared_ptr<engine::Text> coinText_, diamondText_, physicalText_, timeText_, recruitText_, influenceText_;
    std::shared_ptr<engine::Button> coinAdd_, diamondAdd_, physicalAdd_, recruitAdd_;
};

}  // namespace features::itemsui

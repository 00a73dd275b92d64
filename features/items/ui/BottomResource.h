#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace app {
class WorldTroop;
}

namespace features::itemsui {

// The amounts strip at the bottom of the world-map HUD: coin (thousands as "k"), diamonds,
// energy, the own troop's move speed, wounded soldiers and soldiers. It shows itself when it
// starts and refreshes on CurrencyChange, RecoverInfoChange and HUD_MainInfoChange until it is
// hidden or destroyed. Main thread only.
class BottomResource : public app::UIComponent {
public:
    BottomResource() = default;
    BottomResource(const BottomResource&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowResource();

    // 1000 and more as whole thousands with "k", else the plain number.
    static std::string CoinText(std::int64_t coin);

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Text> coin_, diamond_, physical_, speed_, wounded_, soldier_;
    std::shared_ptr<engine::Button> add_;
};

}  // namespace features::itemsui

#pragma once

#include <cstdint>
#include <memory>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::itemsui {

// The stamina dialog "UIAddPhysical": every energy item of the item table (function 41, table
// order) with the player's count, the chosen one's name, the time to the next energy point and to
// full energy (epoch milliseconds, as the resource bar counts), and a use button that uses one
// unit and closes, or offers the not-enough path and stays. Each showing starts from fresh cells;
// with no energy item the use button does nothing. Main thread only; OnHide (also run by the
// destroy) drops the listeners, the subscription and the timer.
class UIAddPhysical : public app::UIComponent {
public:
    static constexpr const char* kName = "UIAddPhysical";
    static constexpr std::int32_t kEnergyFunction = 41;

    UIAddPhysical() = default;
    UIAddPhysical(const UIAddPhysical&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void Choose(const std::shared_ptr<engine::GameObject>& cell);
    void ShowChoose();
    void RefreshCount();
    void ShowTime();
    void OnButtonClick_mDissolveBtn();
    void OnButtonClick_mCloseBtn();

    // Seconds to the next point and to full energy at `nowMs` (milliseconds since the epoch), never
    // negative: the next point is the next interval boundary counted from the last recovery (no later
    // than full), and a full time already passed counts as full (both 0).
    struct Times {
        std::int64_t next = 0, full = 0;
    };
    static Times EnergyTimes(std::int64_t nowMs, std::int64_t lastRecoverMs, std::int64_t intervalMs, std::int64_t missing);

    std::int32_t ItemChoose = 0;
    tsl::ordered_map<std::int32_t, std::shared_ptr<engine::GameObject>> DicItem;
    std::int32_t refreshUITimerId = -1;

    std::shared_ptr<engine::Button> mItem1, mDissolveBtn, mCancelBtn, mCloseBtn;
    std::shared_ptr<engine::GameObject> mItemRoot, mRestoreNextTime, mRestoreAll;
    std::shared_ptr<engine::Text> mDesc, mRestoreNextTime2, mRestoreAll2;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace features::country {

class KingdomWarComScrollView;

// How the player's kingdom stands with each other kingdom: the war and peace groups on the left,
// and the player's kingdom beside the chosen one with five value rows of opposed bars. A side whose
// relation or table row is missing is drawn empty. Main thread.
class UICountryDetails : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryDetails";

    // The two bars of a row: each side's share of the sum (computed in double), both 0 below a sum of 1.
    static std::pair<float, float> Bars(std::int64_t mine, std::int64_t other);

    UICountryDetails() = default;
    UICountryDetails(const UICountryDetails&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void KingdomWarListChoose();
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_None() {}

    std::vector<std::shared_ptr<engine::GameObject>> list_ga;
    std::shared_ptr<engine::GameObject> rowTemplate;
    std::shared_ptr<KingdomWarComScrollView> list;
    std::shared_ptr<engine::Button> mBtn, mReturnBtn, headerCollapse, headerUnfold;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::kingdom {

class KingdomTerritoryScrollView;

// The territory page of the kingdom screen: the grouped list of types 5..1 with the kingdom's cities
// (built once, when the page starts) and the row list of the store's grouped territory (rebuilt at
// each show, with only type 5 unfolded). The coin and manage-corps buttons have no action yet.
class KingdomTerritoryPage : public app::UIComponent {
public:
    KingdomTerritoryPage() = default;
    KingdomTerritoryPage(const KingdomTerritoryPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mAddBtn() {}
    void OnButtonClick_mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89() {}

    std::shared_ptr<engine::Button> mAddBtn;
    std::shared_ptr<engine::Button> mManageCorpsBtn_0ce13ef50737449b88d18d4c3538eb89;
    std::shared_ptr<KingdomTerritoryScrollView> mKingdomTerritoryScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::kingdom

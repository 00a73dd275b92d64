#pragma once

#include "app/ui/CompositeScrollView.h"

namespace features::kingdom {

// The territory page's grouped list: a group per city type (an int32), a node per owned city id (an
// int32). A header shows the type's icon, name and the kingdom's current count of that type; a node
// the city's name and "X:<x> Y:<z>". An unfolded type without cities leaves one node row empty. A
// missing City or City_type row leaves its texts empty.
class KingdomTerritoryComScrollView : public app::CompositeScrollView {
public:
    KingdomTerritoryComScrollView() = default;
    KingdomTerritoryComScrollView(const KingdomTerritoryComScrollView&) = default;

protected:
    void ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) override;
    void ShowNode(engine::GameObject& ga, const core::BoxedValue& data) override;
};

}  // namespace features::kingdom

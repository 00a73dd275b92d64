#pragma once

#include "app/ui/CompositeScrollView.h"

namespace features::country {

// The war details list: a war group (key 2) and a peace group (key 1) of the kingdom's relations.
// A group's nodes are examined only while its header is in view. Choosing a node stores its
// kingdom, announces KingdomWarListChoose and draws the list again.
class KingdomWarComScrollView : public app::CompositeScrollView {
public:
    KingdomWarComScrollView();
    KingdomWarComScrollView(const KingdomWarComScrollView&) = default;

protected:
    void ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) override;
    void ShowNode(engine::GameObject& ga, const core::BoxedValue& data) override;
};

}  // namespace features::country

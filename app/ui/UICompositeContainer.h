#pragma once

#include <memory>

#include "app/ui/CompositeScrollView.h"
#include "app/ui/UIComponent.h"

namespace app {

// A ready-made screen showing one composite scroll view, the part "mCompositeScrollView". Every
// OnShow adds three groups (1, 2, 3) and lays the view out again.
class UICompositeContainer : public UIComponent {
public:
    std::shared_ptr<CompositeScrollView> compositeScrollView;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace app

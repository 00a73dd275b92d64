/*
 * Finds the scroll view's part, makes sure it carries a CompositeScrollView and starts it before
 * OnShow fills it.
 */
#include "app/ui/UICompositeContainer.h"

#include "app/ui/GetOrAddComponent.h"
#include "platform/runtime/Exceptions.h"

namespace app {

void UICompositeContainer::OnStart() {
    auto own = transform();
    auto part = own ? own->Find("mCompositeScrollView") : nullptr;
    if (!part) throw platform::NullReferenceException("UICompositeContainer: no part mCompositeScrollView");
    compositeScrollView = GetOrAddComponent<CompositeScrollView>(part);
    compositeScrollView->OnStart();
}

void UICompositeContainer::OnShow(const core::BoxedValue& data) {
    if (!compositeScrollView) throw platform::InvalidOperationException("UICompositeContainer is not started");
    // Added first because the view's OnShow lays out the groups it already holds; later ones would
    // wait for another ReLayout.
    for (std::int32_t i = 1; i <= 3; ++i) compositeScrollView->AddGroupCanvas(core::BoxedValue::From(i));
    compositeScrollView->OnShow(data);
}

}  // namespace app

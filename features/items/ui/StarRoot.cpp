/*
 * Finds six star images by name and switches each one against a count parsed from the shown data.
 */
#include "features/items/ui/StarRoot.h"

#include <string>

#include "features/items/ui/StarRows.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void StarRoot::OnStart() {
    for (int k = 6; k >= 1; --k) stars[k - 1] = ui::UIFind::Get<engine::Image>(transform(), "mStar" + std::to_string(k));
}

void StarRoot::OnShow(const core::BoxedValue& data) {
    OnStart();
    const std::int32_t n = data.IsNullObject() ? 0 : ParseStarCount(data.ToString());
    // A count of 3 lights stars 1 to 3; zero or less lights none, and 6 or more lights all six.
    for (std::int32_t k = 1; k <= 6; ++k) {
        if (stars[k - 1]) stars[k - 1]->gameObject()->SetActive(n >= k);
    }
}

}  // namespace features::itemsui

/*
 * Turns a star count given as text into a centred row of visible images. A show binds the images
 * again, sizes them, then places them and switches them on or off by the count.
 */
#include "features/items/ui/ItemStar.h"

#include <string>

#include "features/items/ui/StarRows.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void ItemStar::OnStart() {
    // Bound in declaration order, star 6 first.
    for (int k = 6; k >= 1; --k) stars[k - 1] = ui::UIFind::Get<engine::Image>(transform(), "mStar" + std::to_string(k));
}

void ItemStar::OnShow(const core::BoxedValue& data) {
    OnStart();
    for (const auto& star : stars) {
        if (!star) continue;
        if (auto rect = star->gameObject()->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(engine::Vector2(22, 22));
    }
    const std::int32_t n = ParseStarCount(data.ToString());
    if (n >= 1 && n <= 6) {
        for (std::int32_t k = 1; k <= n; ++k) {
            // For n = 3 the stars sit at x = -20, 0 and 20; for n = 2 at -10 and 10.
            if (stars[k - 1]) stars[k - 1]->transform()->SetLocalPosition(engine::Vector3(10.0f * (2 * k - n - 1), 0, 0));
        }
    }
    // This loop also covers counts outside 1 to 6: 0 hides all the stars, and 8 shows all six
    // where they last stood.
    for (std::int32_t k = 1; k <= 6; ++k) {
        if (stars[k - 1]) stars[k - 1]->gameObject()->SetActive(n >= k);
    }
}

}  // namespace features::itemsui

/*
 * Looks up the bar's widgets by child path when the component starts; the slider sits on the
 * "mBagSlider" node itself, which is also the parent of the icon, count and title.
 */
#include "features/items/ui/BagSlider.h"

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void BagSlider::OnStart() {
    auto root = transform();
    mIcon = ui::UIFind::Get<engine::Image>(root, "mBagSlider/mIcon");
    mBagCount = ui::UIFind::Get<engine::Text>(root, "mBagSlider/mBagCount");
    mTitle = ui::UIFind::Get<engine::Text>(root, "mBagSlider/mTitle");
    mBagSlider = ui::UIFind::Get<engine::Slider>(root, "mBagSlider");
    mListTitle = ui::UIFind::Get<engine::Text>(root, "mListTitle");
}

}  // namespace features::itemsui

/*
 * Fills the picker's grid with one card per hero in the store. The card count is read first, the
 * visible grid size is set next, and Fill then builds the cards from both. Unlike the hero
 * screen's list, showing this grid leaves the current choice alone.
 */
#include "features/heroes/ui/SelectPartnerScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroDetailPage.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "ui/UIFind.h"

namespace features::heroes::ui {
namespace {
using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using Action = core::MyEventAction<>;
}  // namespace

std::int32_t SelectPartnerScrollView::ItemCount() const {
    // The size is clamped before the cast so that it cannot turn negative.
    return static_cast<std::int32_t>(std::min<std::size_t>(TroopInstance::Instance().DicHeroAll.size(), INT32_MAX));
}

void SelectPartnerScrollView::OnShow(const core::BoxedValue&) {
    const std::int32_t n = ItemCount();
    dataList.clear();
    for (std::int32_t i = 0; i < n; ++i) dataList.push_back(i);
    if (grid_) {
        // Fixed at 3 by 4, so 12 cards are in view whatever the view's size.
        xVisibleCount = kColumns;
        yVisibleCount = kRows;
    }
    Fill();
    // Without heroes no card is needed, so the template is taken out of the grid.
    if (n == 0 && engine::Alive(template_)) template_->transform()->SetParent(nullptr, true);
}

}  // namespace features::heroes::ui

/*
 * Lays the store's heroes out as a single scrolling column and resets the choice to the chief hero
 * whenever it is shown. The order matters: visible counts, then Fill, then content height, then
 * the choice and its event, which the filled nodes answer.
 */
#include "features/heroes/ui/NewHeroListScrollView.h"

#include <algorithm>
#include <cmath>

#include "app/state/RedPointInstance.h"
#include "features/heroes/TroopInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/ui/HeroEquipDots.h"
#include "features/heroes/ui/HeroUiParts.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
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

std::int32_t NewHeroListScrollView::ItemCount() const {
    return static_cast<std::int32_t>(std::min<std::size_t>(TroopInstance::Instance().DicHeroAll.size(), INT32_MAX));
}

void NewHeroListScrollView::OnShow(const core::BoxedValue&) {
    const std::int32_t n = ItemCount();
    dataList.clear();
    for (std::int32_t i = 0; i < n; ++i) dataList.push_back(i);
    // One column whatever the width; as many rows as the view shows plus one.
    if (grid_ && view_ && grid_->cellSize.y > 0.0f) {
        xVisibleCount = 1;
        // A view 500 high with cells of 120 gives ceil(4.17) + 1 = 6 rows; the spare row covers a
        // cell partly scrolled out.
        yVisibleCount = static_cast<std::int32_t>(std::ceil(view_->sizeDelta().y / grid_->cellSize.y)) + 1;
    }
    Fill();
    if (n == 0) {
        // With no heroes the template is detached from its parent, and the return leaves
        // HeroAllChoose unchanged and publishes nothing.
        if (engine::Alive(template_)) template_->transform()->SetParent(nullptr, true);
        return;
    }
    if (grid_ && content_) {
        // Five cells of 120 with spacing 10 and padding 8 + 8 give 130 * 5 + 16 = 666.
        const float h = (grid_->cellSize.y + grid_->spacing.y) * static_cast<float>(n) +
                        static_cast<float>(grid_->padding.top + grid_->padding.bottom);
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, h));
    }
    auto& store = TroopInstance::Instance();
    store.HeroAllChoose = store.MainHero ? store.MainHero->cfgid() : 0;
    core::EventManager::Instance().Publish(core::HeroList_Choose);
}

}  // namespace features::heroes::ui

/*
 * Looks up the parts of a scrolled grid and lifts its first cell out to serve as the template for
 * further cells.
 */
#include "features/items/ui/GridRows.h"

#include "platform/engine/Component.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void TakeGridParts(const engine::Component& view, std::shared_ptr<engine::RectTransform>& content,
                   std::shared_ptr<engine::GridLayoutGroup>& grid, std::shared_ptr<engine::ScrollRect>& scroll,
                   std::shared_ptr<engine::GameObject>& cellTemplate) {
    content = ui::UIFind::Get<engine::RectTransform>(view.transform(), "Viewport/Content");
    grid = content ? content->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    scroll = view.gameObject()->GetComponent<engine::ScrollRect>();
    // With no child to take, cellTemplate keeps the value the caller passed in.
    if (content && content->transform()->childCount() > 0) {
        cellTemplate = content->transform()->GetChild(0)->gameObject();
        // Detached from the content, the template is neither laid out by the grid nor counted
        // among the children that RecycleRows moves around.
        cellTemplate->transform()->SetParent(nullptr, true);
    }
}

}  // namespace features::itemsui

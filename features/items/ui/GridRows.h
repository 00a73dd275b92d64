#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {
class Component;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace features::itemsui {

// Finds the parts of the scrolled grid `view`: its Viewport/Content, the content's grid layout
// and the view's scroll rect, and takes the content's first child out of the grid as the cell
// template (none when the content is empty). A part not found is left null.
void TakeGridParts(const engine::Component& view, std::shared_ptr<engine::RectTransform>& content,
                   std::shared_ptr<engine::GridLayoutGroup>& grid, std::shared_ptr<engine::ScrollRect>& scroll,
                   std::shared_ptr<engine::GameObject>& cellTemplate);

// Recycles the pooled rows of a grid under `content` until `hidden` rows lie before the view:
// a row that left the front moves to the back and takes the data `pool` rows further on, and
// back again when scrolling returns. `cols` cells per row; `bind(node, index)` fills a moved
// cell with data item `index` (the caller checks it against its list). `currRow` is the grid's
// first pooled row and ends equal to `hidden`.
template <class Bind>
void RecycleRows(engine::Transform& content, std::int32_t& currRow, std::int32_t hidden, std::int32_t cols, std::int32_t pool,
                 Bind&& bind) {
    while (hidden < currRow) {
        --currRow;
        for (std::int32_t c = cols - 1; c >= 0; --c) {
            auto last = content.GetChild(content.childCount() - 1);
            last->SetAsFirstSibling();
            bind(last->gameObject(), static_cast<std::size_t>(c) + static_cast<std::size_t>(cols) * currRow);
        }
    }
    while (currRow < hidden) {
        for (std::int32_t c = 0; c < cols; ++c) {
            auto head = content.GetChild(0);
            head->SetAsLastSibling();
            bind(head->gameObject(), static_cast<std::size_t>(c) + static_cast<std::size_t>(cols) * (pool + currRow));
        }
        ++currRow;
    }
}

}  // namespace features::itemsui

/*
 * Fills a scroll content with one clone of its first child for each element of a list. Loading the
 * fields sets the list, start finds the content and the template, and show sizes the content and
 * makes the clones.
 */
#include "features/country/KnowledgeScrollView.h"

#include "features/country/KnowledgeNode.h"
#include "nlohmann/json.hpp"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFind.h"

namespace features::country {
namespace {

constexpr std::size_t kMaxEntries = 10000;  // a layout's list, capped

}  // namespace

void KnowledgeScrollView::LoadFields(const nlohmann::json& fields) {
    auto it = fields.find("dataList");
    if (it == fields.end() || !it->is_array()) return;
    dataList.clear();
    for (const auto& v : *it) {
        if (dataList.size() == kMaxEntries) break;
        if (v.is_number_integer()) dataList.push_back(v.get<std::int32_t>());
    }
}

void KnowledgeScrollView::OnStart() {
    content_ = ui::UIFind::Node(transform(), "Viewport/Content");
    if (content_ && content_->childCount() > 0) template_ = content_->GetChild(0)->gameObject();
}

void KnowledgeScrollView::OnShow(const core::BoxedValue&) { InitContainer(dataList); }

void KnowledgeScrollView::InitContainer(const std::vector<std::int32_t>& list) {
    if (!content_ || !engine::Alive(template_)) return;
    template_->SetActive(true);
    auto grid = content_->gameObject()->GetComponent<engine::GridLayoutGroup>();
    auto rect = content_->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 cell = grid ? grid->cellSize : engine::Vector2(100, 100);
    const engine::Vector2 spacing = grid ? grid->spacing : engine::Vector2();
    const float width = rect ? rect->sizeDelta().x : 0.0f;
    const float step = cell.x + spacing.x;
    // At least one column, so the division and remainder below never divide by zero. Width 350,
    // cell 100 and spacing 10 give a step of 110 and 3 columns; 7 entries then take 7 / 3 + 1 = 3
    // rows, 330 high if the vertical step is 110 too.
    const std::size_t columns = step > 0.0f && width / step >= 1.0f ? static_cast<std::size_t>(width / step) : 1;
    const std::size_t rows = list.size() / columns + (list.size() % columns != 0 ? 1 : 0);
    if (rect) rect->SetSizeDelta(engine::Vector2(rect->sizeDelta().x, (cell.y + spacing.y) * static_cast<float>(rows)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto go = engine::GameObject::Instantiate(template_, content_, true);
        if (auto node = go->GetComponent<KnowledgeNode>()) {
            // Start must come before show, because show adds its listener to the button that start
            // finds.
            node->OnStart();
            node->OnShow(core::BoxedValue::From<std::int32_t>(1));
        }
        entries.push_back(go);
    }
    template_->SetActive(false);
    // Taken out of the content so that it is no child among the clones; template_ still holds it.
    template_->transform()->SetParent(nullptr);
}

void KnowledgeScrollView::OnHide() {
    if (auto scroll = gameObject() ? gameObject()->GetComponent<engine::ScrollRect>() : nullptr) scroll->onValueChanged.RemoveAllListeners();
}

void KnowledgeScrollView::OnDestroy() {
    // Once detached, the template is no longer under this view's tree, so it is destroyed by
    // itself.
    engine::EngineObject::Destroy(template_);
    OnHide();
}

}  // namespace features::country

/*
 * Fills a content object with one copy of a template per item. OnStart finds the content and its
 * first child, the template; OnShow passes dataList to InitContainer, which sizes the content,
 * makes the copies, then hides and detaches the template. OnStart must come first, as
 * InitContainer returns at once without a template or content.
 */
#include "ui/GridScrollView.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/UIFind.h"

namespace ui {

void GridScrollView::OnStart() {
    content_ = UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    scroll_ = UIFind::Get<engine::ScrollRect>(gameObject());
    if (content_) {
        grid_ = content_->gameObject()->GetComponent<engine::GridLayoutGroup>();
        if (content_->transform()->childCount() > 0) template_ = content_->transform()->GetChild(0)->gameObject();
    }
}

void GridScrollView::OnShow(const core::BoxedValue&) { InitContainer(dataList); }

void GridScrollView::InitContainer(const std::vector<std::int32_t>& items) {
    if (!engine::Alive(template_) || !content_) return;
    template_->SetActive(true);
    auto tmplRect = template_->GetComponent<engine::RectTransform>();
    const float h = tmplRect ? tmplRect->sizeDelta().y : 0.0f;
    // The content gets one template height per item: 5 items of height 80 give 400. A zero,
    // negative or non-finite height leaves the size as it was.
    if (h > 0.0f && std::isfinite(h)) {
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, h * static_cast<float>(items.size())));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodes_.push_back(copy);
        if (auto part = copy->GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::From<std::int32_t>(1));
    }
    template_->SetActive(false);
    template_->transform()->SetParent(nullptr, true);
}

void GridScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void GridScrollView::OnDestroy() {
    OnHide();
    // Once detached, the template no longer goes away with the content, so it needs its own
    // Destroy.
    engine::EngineObject::Destroy(template_);
}

}  // namespace ui

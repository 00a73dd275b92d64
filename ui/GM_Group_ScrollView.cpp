/*
 * Feeds the group list with the group names and keeps its leading space in a spacer object at
 * child slot 0, ahead of the pooled rows. The base calls SetLeadingSpace to stretch the spacer as
 * rows scroll off, and FinishVerticalStep once the rows have been moved.
 */
#include "ui/GM_Group_ScrollView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/CMD_ScrollView_Node.h"
#include "ui/UIGM.h"

namespace ui {

void GM_Group_ScrollView::OnStart() {
    // The base must run first: it sets content_ and takes the content's first child as the row
    // template, which must not be the spacer.
    RecyclingScrollView::OnStart();
    if (!content_) return;
    auto go = engine::GameObject::Create("Take Space");
    go->transform()->SetParent(content_->transform(), false);
    go->transform()->SetAsFirstSibling();
    spacer_ = go->AddComponent<engine::RectTransform>();
    spacer_->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
}

std::int32_t GM_Group_ScrollView::ItemCount() const {
    const auto& groups = UIGM::GMGroupList();
    if (!groups) return 0;
    return groups->size() > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                                : static_cast<std::int32_t>(groups->size());
}

void GM_Group_ScrollView::PrepareNode(engine::GameObject& node) {
    if (auto row = node.GetComponent<CMD_ScrollView_Node>()) row->SetGroup(true);
}

void GM_Group_ScrollView::SetLeadingSpace(std::int32_t pixels) {
    if (!spacer_) return;
    const float width = templateRect_ ? templateRect_->sizeDelta().x : 0.0f;
    spacer_->SetSizeDelta(engine::Vector2(width, static_cast<float>(pixels)));
}

void GM_Group_ScrollView::FinishVerticalStep() {
    // Unlike the base version, this forces no layout rebuild.
    if (spacer_) spacer_->transform()->SetAsFirstSibling();
}

}  // namespace ui

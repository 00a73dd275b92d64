/*
 * Ties a knowledge item's button to its node while shown: start finds the button, show adds one
 * listener and keeps its id, and hide removes it by that id.
 */
#include "features/country/KnowledgeNode.h"

#include "features/country/CountryParts.h"

namespace features::country {

void KnowledgeNode::OnStart() { mKnowledgeItem = parts::ButtonAt(transform(), "mKnowledgeItem"); }

void KnowledgeNode::OnShow(const core::BoxedValue&) {
    if (!engine::Alive(mKnowledgeItem) || listener_ != 0) return;
    std::weak_ptr<KnowledgeNode> weak = std::static_pointer_cast<KnowledgeNode>(shared_from_this());
    listener_ = mKnowledgeItem->onClick.AddListener(
        [weak] {
            if (auto s = weak.lock(); s && engine::Alive(s)) s->OnButtonClick_mKnowledgeItem();
        },
        GetLifeToken());
}

void KnowledgeNode::OnHide() {
    if (engine::Alive(mKnowledgeItem) && listener_ != 0) mKnowledgeItem->onClick.RemoveListener(listener_);
    // Zero means no listener, so a repeated hide removes nothing and the next show can add one
    // again.
    listener_ = 0;
}

}  // namespace features::country

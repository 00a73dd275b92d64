/*
 * Binds a small item button to its template by child path and keeps its click listener in step
 * with showing and hiding. OnStart must run before OnShow, since OnShow returns early while no
 * button is bound.
 */
#include "features/items/ui/ItemNode.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::itemsui {

using ui::UIFind;

void ItemNode::OnStart() {
    auto root = transform();
    mItemText2 = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mItemText2");
    mItemText1 = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mItemText1");
    mItemCount = UIFind::Get<engine::Text>(root, "mItemBtn/HeroItem/mCountRoot/mItemCount");
    mCountRoot = UIFind::Get<engine::RectTransform>(root, "mItemBtn/HeroItem/mCountRoot");
    mImg = UIFind::Get<engine::Image>(root, "mItemBtn/HeroItem/Mask/mImg");
    mItemBtn = UIFind::Get<engine::Button>(root, "mItemBtn");
}

void ItemNode::OnShow(const core::BoxedValue&) {
    if (!mItemBtn) return;
    mItemBtn->onClick.RemoveAllListeners();
    // The lambda holds a weak pointer because this node already holds the button: a shared one
    // would close a cycle and keep both alive.
    std::weak_ptr<ItemNode> self = std::static_pointer_cast<ItemNode>(shared_from_this());
    mItemBtn->onClick.AddListener([self] {
        if (auto s = self.lock()) s->OnButtonClick_mItemBtn();
    }, GetLifeToken());
}

void ItemNode::OnHide() {
    if (mItemBtn) mItemBtn->onClick.RemoveAllListeners();
}

}  // namespace features::itemsui

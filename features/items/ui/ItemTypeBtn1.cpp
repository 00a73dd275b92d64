/*
 * Binds a type button and its selection image, and ties a click listener to the time the part is
 * shown. OnShow stores the listener's id so that OnHide can take back exactly that one.
 */
#include "features/items/ui/ItemTypeBtn1.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void ItemTypeBtn1::OnStart() {
    mButton = ui::UIFind::Get<engine::Button>(transform(), "mButton");
    mSelect = ui::UIFind::Get<engine::Image>(transform(), "mSelect");
}

void ItemTypeBtn1::OnShow(const core::BoxedValue&) {
    if (!mButton) return;
    mButton->onClick.RemoveAllListeners();
    std::weak_ptr<ItemTypeBtn1> self = std::static_pointer_cast<ItemTypeBtn1>(shared_from_this());
    listener_ = mButton->onClick.AddListener([self] {
        if (auto s = self.lock()) s->OnButtonClick_mButton();
    }, GetLifeToken());
}

void ItemTypeBtn1::OnHide() {
    if (mButton && listener_ != 0) mButton->onClick.RemoveListener(listener_);
    // Zero means no listener, so a further OnHide, as OnDestroy brings, removes nothing.
    listener_ = 0;
}

}  // namespace features::itemsui

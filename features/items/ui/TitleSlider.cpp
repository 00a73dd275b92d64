/*
 * Turns the shown data into a bag type and sets the list title's localized text from it. OnShow
 * parses the type, sets the title once and subscribes ShowResource to item changes; OnHide removes
 * that subscription.
 */
#include "features/items/ui/TitleSlider.h"

#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ui/StarRows.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::itemsui {

using Action = core::MyEventAction<>;

void TitleSlider::OnStart() {
    auto root = transform();
    mListTitle = ui::UIFind::Get<engine::Text>(root, "mListTitle");
    mBagSlider = ui::UIFind::Get<engine::Slider>(root, "mBagSlider");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mBagSlider/mIcon");
    mBagCount = ui::UIFind::Get<engine::Text>(root, "mBagSlider/mBagCount");
    mTitle = ui::UIFind::Get<engine::Text>(root, "mBagSlider/mTitle");
}

void TitleSlider::OnShow(const core::BoxedValue& data) {
    // Null data means type 0. Text that is no int32 makes the parser throw here, before the title
    // changes or the subscription is made.
    bagType = data.IsNullObject() ? 0 : ParseStarCount(data.ToString());
    ShowResource();
    auto me = std::static_pointer_cast<TitleSlider>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::Bag_Item_Change, Action::Bind<&TitleSlider::ShowResource>(me));
}

void TitleSlider::OnHide() {
    auto me = std::static_pointer_cast<TitleSlider>(shared_from_this());
    // Names the subscription by the same method and object that OnShow used, so nothing is stored
    // between the two.
    core::EventManager::Instance().Unsubscribe(core::Bag_Item_Change, Action::Bind<&TitleSlider::ShowResource>(me));
}

void TitleSlider::ShowResource() {
    if (mListTitle) mListTitle->SetText(app::TableManager::Instance().GetLocalString(bagType == 0 ? kBagTitle : kStorageTitle));
}

}  // namespace features::itemsui

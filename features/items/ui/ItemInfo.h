#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::itemsui {

class StarRoot;

// The item detail panel: icon, type icon, function text, name, description, stars, and for
// equipment its power and property lines, on backgrounds of its quality. A missing Item,
// Item_type or Item_function row leaves the parts it would fill as they were (logged); the origin
// and jump entries stay hidden. Main thread only.
class ItemInfo : public app::UIComponent {
public:
    ItemInfo() = default;
    ItemInfo(const ItemInfo&) = default;

    void OnStart() override;
    // The data is not read; Show takes the item.
    void OnShow(const core::BoxedValue&) override {}
    void OnHide() override;
    void Show(const msg::structs::ItemInfo& item);
    void OnButtonClick_mSourceItemBtn() {}
    void OnOriginJumpButtonClick(std::int32_t) {}

    std::shared_ptr<engine::Button> mSourceItemBtn;
    std::shared_ptr<engine::GameObject> mJumpItem_temp, mOriginItem_temp, mAdditionalProperty, mTitle2Root;
    std::shared_ptr<engine::Text> mAdditionalPropertyDesc, mDesc, mCount, mTitle2Name, mTitle1Name, mInfoTitle;
    std::shared_ptr<engine::Image> mTitle1Icon, mIcon, mTopBG, mBG1;
    std::shared_ptr<engine::GameObject> mStarRoot;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui

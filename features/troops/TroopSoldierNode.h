#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "features/heroes/TroopInstance.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// One soldier kind of the older troop screen's grid: picture, class icon, colour frame, name and
// level, the count or the count ready to upgrade (with a pulsing icon), the injured count and the
// selection mark (TroopSoldierChoose). A tap chooses the kind. A kind no longer in the store's
// soldier map is hidden.
class TroopSoldierNode : public app::UIComponent {
public:
    static constexpr const char* kUpgradeText = "mItem/Normal/ButtomRoot/mUpgradeText_69d745612e5b48d7abed864f506bce29";

    TroopSoldierNode() = default;
    TroopSoldierNode(const TroopSoldierNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void TroopSoldierChoose();
    void OnButtonClick_mItem();
    void Create(std::int32_t) {}

    heroes::TroopInstance::SoldierPtr Info;
    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mSelectImg, mIcon, mSoldierClassIcon, mBG, mGradeIcon;
    std::shared_ptr<engine::Text> mLevel, mMemberText, mUpgradeText, mHealthText;
    std::shared_ptr<engine::GameObject> mItemStar;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops

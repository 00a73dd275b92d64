#pragma once

#include <array>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::itemsui {

// One reward of the reward list: fills its cell "mRewardItem" from a JSON_Player_level_Reward or
// an ItemSimpleInfo (carried as a message object), name hidden; any other data does nothing.
class RewardItemNode : public app::UIComponent {
public:
    RewardItemNode() = default;
    RewardItemNode(const RewardItemNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}

    std::shared_ptr<engine::Text> mName, mNum, mLevel;
    std::array<std::shared_ptr<engine::Image>, 6> mStars;  // mStar1 .. mStar6
    std::shared_ptr<engine::RectTransform> mItemStar, mRewardItem;
    std::shared_ptr<engine::Image> mLevelBG, mIcon, mBG;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::itemsui

#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Transform.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace world {

// The world events panel ("UIWorldEvents"): four event cards under a resource bar. A layout
// shell: it binds its elements and wires its buttons, and fills nothing. Names that repeat in the
// layout carry an identifier suffix ("mAddBtn_<32 hex digits>"); the binding matches the name
// before it. The return button closes the screen.
class UIWorldEvents : public app::UIComponent {
public:
    struct RewardCell {
        std::shared_ptr<engine::Text> mName, mNum, mLevel;
        std::shared_ptr<engine::Image> mIcon, mBG, mLevelBG;
        std::shared_ptr<engine::Transform> mItemStar;
        std::array<std::shared_ptr<engine::Image>, 6> mStar;
    };
    struct StateMark {
        std::shared_ptr<engine::Transform> type;
        std::shared_ptr<engine::Text> text;
    };
    struct EventCard {
        std::shared_ptr<engine::Text> mTitle, mText, mRewardTitle, mRewardText;
        std::shared_ptr<engine::Image> mTownImg;
        std::array<RewardCell, 3> rewards;
        StateMark notReached, toBeAchieved, canGet, claimed;
        std::shared_ptr<engine::Text> mType1Title, mType1Time, mType2Time, mSliderTitle, mSliderText;
        std::shared_ptr<engine::Image> mIcon;
    };
    struct Counter {
        std::shared_ptr<engine::Transform> root;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::Button> mAddBtn;
    };

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnButtonClick_mReturnBtn();

    std::shared_ptr<engine::Text> mTitle, mTitle2;
    std::shared_ptr<engine::Button> mReturnBtn;
    Counter mPhysical, mDiamond, mCoin, mRecruit;
    std::shared_ptr<engine::Text> mTime;
    std::array<EventCard, 4> cards;

    // How many of the layout's elements were found (all 248 in a complete layout).
    int boundCount = 0;

    static constexpr const char* kName = "UIWorldEvents";

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::vector<std::shared_ptr<engine::Button>> Buttons() const;
    std::shared_ptr<engine::Transform> Find(const std::shared_ptr<engine::Transform>& root, const std::string& path);
    template <class T>
    std::shared_ptr<T> Get(const std::shared_ptr<engine::Transform>& root, const std::string& path);
};

}  // namespace world

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "tables/city/Player_level.pb.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace google::protobuf {
class Message;
}

namespace features::profile {

class ExpandLevelScrollView;

// The player's menu: name, power, main hero, the panel of the shown family level (number,
// experience bar, claim state and rewards), the strip of all levels and the buttons to the task,
// mail, settings, hero, bag, troop, rename and kingdom screens. Rewards are claimed level by level
// in order. Opened by name. Main thread only; OnHide (also run by the destroy) drops every
// listener, subscriber and answer handler.
class UIClanInfo : public app::UIComponent {
public:
    static constexpr const char* kName = "UIClanInfo";

    UIClanInfo() = default;
    UIClanInfo(const UIClanInfo&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowData();
    void ShowPlayerName();
    void PlayerFamilyLevelShow();
    void ShowRewards();
    // The bar's end value: now / need held to 0..1; a need of 0 or less (a repeated Exp) is full.
    static float BarValue(std::int64_t now, std::int64_t need);

    void OnButtonClick_mTaskBtn();
    void OnButtonClick_mMailBtn();
    void OnButtonClick_mSettingBtn();
    void OnButtonClick_mCompanionBtn();
    void OnButtonClick_mBagBtn();
    void OnButtonClick_mTeamBtn();
    void OnButtonClick_mRenameBtn();
    void OnButtonClick_mGuildBtn();
    void OnButtonClick_mTerritoryBtn();
    void OnButtonClick_mAttackInfoBtn() {}
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_mConfimBtn();

    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Text> mClanName;
    std::shared_ptr<engine::Text> mAttackText;
    std::shared_ptr<engine::Image> mHeroImg0;
    std::shared_ptr<engine::Text> mMiddleLevelText;
    std::shared_ptr<engine::Text> mMiddleLevelNum;
    std::shared_ptr<engine::Image> mMiddleLevelSlider;
    std::shared_ptr<engine::Button> mConfimBtn;
    std::shared_ptr<engine::Text> mLimitText;
    std::shared_ptr<engine::Text> mLimitText1;
    std::shared_ptr<engine::Image> mLimitBG;
    std::shared_ptr<engine::Text> mButtomText;
    std::shared_ptr<engine::Text> mButtomTitle;
    std::shared_ptr<engine::Text> mCountryTitle;
    // The shared reward list bound from the template, reached as the screen part at its path.
    std::shared_ptr<app::UIComponent> mRewardListScrollView;
    std::shared_ptr<engine::GameObject> mTopResource;
    std::shared_ptr<ExpandLevelScrollView> mExpandLevelScrollView;
    std::shared_ptr<engine::Button> mTaskBtn, mMailBtn, mSettingBtn, mCompanionBtn, mBagBtn, mTeamBtn, mRenameBtn, mGuildBtn,
        mTerritoryBtn, mAttackInfoBtn, mReturnBtn;
    // The rewards last handed to the reward list.
    std::vector<ExcelToProtobuf::JSON_Player_level_Reward> shownRewards;
    // The bar's end value of the last panel drawing.
    float barTarget = 0.0f;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void OnLevelUpAck(const std::shared_ptr<google::protobuf::Message>& message);
    void OnRewardAck(const std::shared_ptr<google::protobuf::Message>& message);
    void DefaultShownLevel();
    bool shown_ = false;
};

}  // namespace features::profile

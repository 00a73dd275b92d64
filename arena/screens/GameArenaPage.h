#pragma once

#include <array>
#include <memory>

#include "app/ui/UIComponent.h"
#include "tables/combat/Arena.pb.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace arena::screens {

// The lobby's game page: the rank the player holds with its stars, the recommended power of the
// next duel beside the troop's own, the start button and the reward button that pulses while a
// rank reward waits. The start plays the lobby's start animation and, 3.2 s later, closes the
// lobby and enters the arena; presses during that wait are ignored. Main thread only.
class GameArenaPage : public app::UIComponent {
public:
    static constexpr float kStartWait = 3.2f;
    static constexpr const char* kStartState = "UIArenaMain_Start";

    GameArenaPage() = default;
    GameArenaPage(const GameArenaPage&) = default;

    void OnStart() override;
    // The data is not read.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // The star slots of a row: as many as its grade has stages (1 to 5), filled up to its Star.
    void OnShowStr(const ExcelToProtobuf::Arena& row);
    void OnButtonClick_mLevelGift();
    void OnButtonClick_mStartBtn();

    bool waiting() const { return waiting_; }

    std::shared_ptr<engine::Transform> mLevel;
    std::shared_ptr<engine::Text> mLevelName;
    std::shared_ptr<engine::Image> mMedal;
    std::array<std::shared_ptr<engine::Transform>, 5> mStar;
    std::shared_ptr<engine::Text> mPowerNum;
    std::shared_ptr<engine::Transform> mCurrent1;
    std::shared_ptr<engine::Text> mNum1;
    std::shared_ptr<engine::Text> mCurrentText1;
    std::shared_ptr<engine::Image> mBG1;
    std::shared_ptr<engine::Transform> mCurrent2;
    std::shared_ptr<engine::Text> mNum2;
    std::shared_ptr<engine::Text> mCurrentText2;
    std::shared_ptr<engine::Button> mStartBtn;
    std::shared_ptr<engine::Text> mStartBtnText;
    std::shared_ptr<engine::Transform> mBG;
    std::shared_ptr<engine::Button> mLevelGift;
    std::shared_ptr<engine::Transform> mReddot;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::shared_ptr<engine::Animator> LobbyAnimator() const;
    bool waiting_ = false;
};

}  // namespace arena::screens

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace google::protobuf {
class Message;
}

namespace arena::screens {

// The screen that closes an arena duel, opened by name with the player's rank (an int32). It
// reports the rank (FinishArenaReq), shows the rewards of the answer, the win or loss title and
// the rank held with its stars, lights the next star on a win or plays the promotion to the next
// grade, and leaves: by its close button or its 30 s countdown (the arena is cleared and left,
// LeaveArenaReq) or by the next-duel button (a new duel is entered). Only the first exit runs.
// Main thread only.
class UIDuelSettlement : public app::UIComponent {
public:
    static constexpr const char* kName = "UIDuelSettlement";
    static constexpr float kCountdown = 30.0f;

    UIDuelSettlement() = default;
    UIDuelSettlement(const UIDuelSettlement&) = default;

    void OnStart() override;
    // The data is the rank (any integer kind).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowDanNow(bool win, std::int32_t level, std::int32_t stage);
    void ShowNewStar(std::int32_t star);
    void ShowReward();
    void OnButtonClick_mCloseBtn();
    void OnButtonClick_mNextLevelBtn();

    // Where star k of a title with n stars stands; the five-star places for more than five.
    static engine::Vector2 StarPosition(std::int32_t n, std::int32_t k);

    float auto_time = 0.0f;
    std::map<std::int32_t, std::map<std::int32_t, engine::Vector2>> DicStarPos;
    std::map<std::int32_t, std::shared_ptr<engine::GameObject>> DicStarGa;
    std::int32_t NewStar = 0;
    bool NextGrage = false;
    bool isWin = false;
    bool close = false;

    std::shared_ptr<engine::CanvasGroup> mAll;
    std::shared_ptr<engine::Text> mRankText0;
    std::shared_ptr<engine::Text> mNumber;
    std::shared_ptr<engine::Text> mNumber0;
    std::shared_ptr<engine::Text> mLevelName;
    std::shared_ptr<engine::Image> mMedal;
    std::shared_ptr<engine::Transform> mStarGroup;
    std::shared_ptr<engine::GameObject> mStar;
    std::shared_ptr<engine::Image> mLight1;
    std::shared_ptr<engine::Image> mLight2;
    std::shared_ptr<engine::Image> mLight3;
    std::shared_ptr<engine::Transform> mRewardNew1;
    std::shared_ptr<engine::Text> mDes1;
    std::shared_ptr<engine::Text> mNum1;
    std::shared_ptr<engine::Transform> mRewardNew2;
    std::shared_ptr<engine::Text> mDes2;
    std::shared_ptr<engine::Text> mNum2;
    std::shared_ptr<engine::Text> mScoreName;
    std::shared_ptr<engine::Transform> mScore;
    std::shared_ptr<engine::Transform> mReward;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<engine::Text> mCloseTxt;
    std::shared_ptr<engine::Text> mExitCountDown;
    std::shared_ptr<engine::Button> mNextLevelBtn;
    std::shared_ptr<engine::Text> mNextLevelTxt;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnFinishArenaAck(const std::shared_ptr<google::protobuf::Message>& message);
    void TitleIn();
    void Promote(std::int32_t topStars, std::int32_t nowOrder);
    std::shared_ptr<engine::GameObject> AddStar(std::int32_t n, std::int32_t k, bool lit);
    void ClearStars();
};

}  // namespace arena::screens

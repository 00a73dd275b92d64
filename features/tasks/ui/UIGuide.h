#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/Rect.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace features::tasks {

// The new-player guide's overlay: a hand that swings between two points or circles one, a title
// bubble, a dark layer, the mask with its button over the guided control of the fixed mask steps,
// and the joystick hint. The guide store decides the step and calls the presentation operations;
// the overlay closes itself and finishes the step (after its Delay) on GuideUINewPlayerMove (31033)
// or JoystickMove (31032) while the store's matching flag is raised, or when a talk-controlled
// title runs out. Its dark layer never outlives what it was shown for: the overlay also closes
// once the guide step that was current when it was last shown is no longer current, and the
// joystick hint ends on the first steering even when no step waits for it. The dark layer never
// locks the game: it takes no touch while it is transparent, and lets a touch through to the
// control the step points at, whose press ends the hand step as the control's own report would
// (the hand and the title take no touch, and fade out while another screen covers that control).
// Its animations run on its own elements and end with it; a title timer that fires
// after it closed still finishes the step but touches no screen. Main thread only; OnHide (also
// run by the destroy) drops the button handlers and the two subscriptions.
class UIGuide : public app::UIComponent {
public:
    static constexpr const char* kName = "UIGuide";
    static constexpr float kTitleOffsetScale = 0.18518f;
    static constexpr std::int32_t kArenaRewardId = 100101;
    // The world-map HUD's stick, which the joystick hint circles.
    static constexpr const char* kJoystickPath = "Root/mOuterCity/mJoystick";

    UIGuide() = default;
    UIGuide(const UIGuide&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowGuide();
    void ShowBlack(bool show);
    void DoMask(std::int32_t guideId);
    // The world position of the control that the Guide_button_path row names; without the row or an
    // active control at its path, publishes GuideUINewPlayerMove and gives the zero point. A row
    // naming the overlay's own mWorld or mArena shows that button first (ShowGuide hides both).
    engine::Vector3 ShowBtnGuidePos(std::int32_t btn_id);
    void MoveHand(float rotate, const engine::Vector3& start, const engine::Vector3& end, float costTime, float sca_wait_time);
    void MoveCircle(const engine::Vector2& center, float radius, float speed);
    void ShowTitle(const std::string& titleKey, float displayTime, const engine::Vector3& pos, const engine::Vector2& offset,
                   bool controlByTalk);
    void ShowJoystickMoveGuid();
    void SetHandPos(const engine::Vector2& center);
    void SetBtnGuidePos(std::int32_t btn_id, std::int32_t z);

    void GuideUINewPlayerMove();
    void JoystickMove();

    // Whether the dark layer catches a touch at the screen point: not while it is transparent
    // (its colour's alpha times its canvas groups'), nor over the control the step points at, nor
    // at all while another screen covers that control (the layer would lock the game).
    bool CoverCatches(const engine::Vector2& screenPoint) const;
    // The control the step points at (the last one ShowBtnGuidePos found since ShowGuide); none.
    std::shared_ptr<engine::GameObject> GuidedControl() const { return guided_.lock(); }
    // Its rectangle on screen while it is shown; none.
    std::optional<engine::Rect> GuidedRect() const;
    // Another screen lies over the control the step points at, or the control is hidden: the hand
    // and the title are faded out meanwhile, and come back once it is seen again. A control
    // destroyed meanwhile is no longer judged. The overlay asks at once when a screen opens or
    // closes or the control moves or hides, and otherwise every kCoverRecheckFrames frames (an
    // element shown within a screen).
    bool GuidedCovered() const;
    static constexpr int kCoverRecheckFrames = 10;
    bool CoverHidesHand() const { return coverHides_; }

    void OnButtonClick_mWorld();
    void OnButtonClick_mSoldier();
    void OnButtonClick_mArena();

    std::shared_ptr<engine::RectTransform> mHandPoint;
    std::shared_ptr<engine::Image> mHandImg;
    std::shared_ptr<engine::RectTransform> mTitleRoot;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Image> mBlack;
    std::shared_ptr<engine::Image> mMask;
    std::shared_ptr<engine::Button> mSoldier;
    std::shared_ptr<engine::Button> mWorld;
    std::shared_ptr<engine::Button> mArena;
    std::int32_t txtHideNum = 0;
    engine::Vector3 mTxtRootPos;
    std::int32_t MaskGuideID = 0;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    // One round of the circling hand; the next round starts when this one has faded out.
    void CircleRound(engine::Vector2 center, float radius, float speed);
    std::shared_ptr<engine::GameObject> FindControl(std::int32_t btn_id) const;
    // mWorld or mArena when the Guide_button_path row names it; none.
    std::shared_ptr<engine::GameObject> OwnButton(std::int32_t btn_id) const;
    // Points the step at the control: touches reach it through the dark layer, and its press
    // reports the guided move. None drops the control pointed at before.
    void PointAt(const std::shared_ptr<engine::GameObject>& control);
    void GuidedPressed();
    bool GuidedReachable(const engine::Rect& r) const;
    void HideWhileCovered();
    bool coverHides_ = false;
    // What the last look at the cover was made for.
    struct CoverAsked {
        std::weak_ptr<engine::GameObject> control;
        std::optional<engine::Rect> rect;
        bool active = false;
        std::uint64_t screens = 0;
        int age = 0;
    };
    CoverAsked coverAsked_;
    std::weak_ptr<engine::GameObject> guided_;
    std::weak_ptr<engine::Button> guidedButton_;
    int guidedListener_ = 0;
    std::shared_ptr<engine::CanvasGroup> rootGroup_;
    std::shared_ptr<engine::Canvas> canvas_;
    bool shown_ = false;
    // The guide step current when ShowGuide last ran (0: none), and whether the joystick hint is on.
    std::int32_t shownStep_ = 0;
    std::int32_t staleFrames_ = 0;
    bool joystickHint_ = false;
};

}  // namespace features::tasks

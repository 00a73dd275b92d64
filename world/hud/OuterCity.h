#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"
#include "core/MyEventAction.h"
#include "protocol/public_enums.pb.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class Tween;
struct Vector3;
}  // namespace engine

namespace world::hud {

class GotoRoot;
class HUDGoto;
class OuterCityBtnList;

// The context action button's type.
enum class RightBtnType : std::int32_t {
    None = 0,
    PickUp = 1,
    Fight_Monster = 2,
    Fight_Troop = 3,
    Fight_Captive = 4,
    Fight_City = 5,
    Interact = 6,
    Talk = 7,
    Leave = 8,
};

// The button's icon sprite for a type ("" for an unknown value).
const char* RightBtnSprite(RightBtnType type);

// The map HUD's panel over the world map: it follows the object the troop last touched with the
// context action button and presses it (button, space key, or the stop of the joystick beside a
// walking monster), and hosts the feature button list and the teleport buttons. It lives under
// "Root/mOuterCity" of the HUD root and is shown with it. The touch event is heard from OnShow to
// OnHide (also run on destroy), and only the panel's own callbacks are removed. Main thread only.
class OuterCity : public app::UIComponent {
public:
    // The live panel, or null.
    static std::shared_ptr<OuterCity> Instance();

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    RightBtnType NowRightBtnType() const { return nowRightBtnType; }
    void SetNowRightBtnType(RightBtnType value);

    // Touch event: the object type, its id and whether the troop is acting on it (0 = stopped by it).
    void OnApproachingTarget(msg::enums::SpriteType type, std::int64_t id, std::int32_t doActionType);
    void ClearAllInteractive();
    void OnButtonClick_mFightBtn();
    void OnJoystickStop();
    void OnEnterCity();
    void OnLeaveCity();

    std::int64_t curHitID = 0;
    RightBtnType nowRightBtnType = RightBtnType::None;
    bool InCity = false;

    std::shared_ptr<engine::Button> mFightBtn;
    std::shared_ptr<engine::Text> mFightText;
    std::shared_ptr<engine::Image> mFightBtnIcon;
    std::shared_ptr<OuterCityBtnList> mOuterCityBtnList;
    std::shared_ptr<HUDGoto> mGotoRoot;

    // --- mini map, teleport, airdrops, defend banner, kingdom prompt (OuterCityMiniMap.cpp) ---
    static constexpr float kWorldSize = 2048.0f;
    static constexpr float kFlyingSeconds = 1.5f;
    // Scrolls the mini map so that the world position lies at its centre, the mask kept covered.
    void MoveMap(const engine::Vector3& pos);
    // The mini map's edge for a camera zoom value.
    void ScaleMap(float scaleValue);
    // Starts the teleport bar toward the city (`fly`), or hides it and cancels the teleport.
    void Flying(bool fly, std::int32_t city_cfgId);
    // A teleport bar is filling.
    bool FlyingPending() const;
    void JoystickMove();
    void CheckAirdropData();
    void CheckAirdropTip();
    void ShowAirdropTip(bool show);
    // Starts the panel's airdrop light chain unless it runs already.
    void ShowAirdropLight();
    void OnButtonClick_mAirdropBtn();
    void OnButtonClick_mTraceBtn();
    void OnButtonClick_mGotoBtn();
    void DefendCityChange(bool defending);
    void CheckTip(const std::string& str);

    bool IsDefending = false;
    std::shared_ptr<engine::RectTransform> mHudMap;
    std::shared_ptr<engine::RectTransform> mHudMapMask;
    std::shared_ptr<engine::Transform> mMapPlayerPointRoot;
    std::shared_ptr<engine::GameObject> mFlying;
    std::shared_ptr<engine::Text> mFlyingText;
    std::shared_ptr<engine::Transform> mFlyingBG2;
    std::shared_ptr<engine::Image> mWhite;
    std::shared_ptr<engine::GameObject> mAirdropTip;
    std::shared_ptr<engine::Text> mAirdropText;
    std::shared_ptr<engine::GameObject> mCoordinateText;
    std::shared_ptr<engine::Button> mTraceBtn;
    std::shared_ptr<engine::Text> mTraceText;
    std::shared_ptr<engine::Button> mAirdropBtn;
    std::shared_ptr<engine::Image> mAirdropImg;
    std::shared_ptr<engine::Transform> mAirdropLightParent;
    std::shared_ptr<engine::GameObject> mAirdropLight;
    std::shared_ptr<engine::GameObject> mInDefend;
    std::shared_ptr<engine::Text> mInDefendTitle;
    // The goto locator at "mGotoRoot" (the teleport buttons, HUDGoto, hold the name mGotoRoot here).
    std::shared_ptr<GotoRoot> mGotoLocator;

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    using TouchAction = core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>;
    void SetFightText(const char* key);

    // The mini map's share of the start, show, hide and frame (OuterCityMiniMap.cpp).
    void StartMiniMap();
    void ShowMiniMap();
    void HideMiniMap();
    void UpdateMiniMap();
    void NextAirdropLight();
    std::shared_ptr<engine::Tween> lightChain_;  // the pending step of the one light chain

    std::shared_ptr<TouchAction> touch_;
};

}  // namespace world::hud

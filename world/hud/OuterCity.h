#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "app/state/WorldObject.h"
#include "app/ui/UIComponent.h"
#include "core/MyEventAction.h"
#include "platform/engine/Vector3.h"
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
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace features::itemsui {
class BottomResource;
class GetResTip;
class TopResource;
}  // namespace features::itemsui

namespace features::equipment {
class EquipCurrent;
class EquipPop;
}  // namespace features::equipment

namespace features::tasks {
class HUDChapterTask;
}  // namespace features::tasks

namespace world {
class CityData;
class MapRandomRewardPanel;
class MonsterTips;
class UIStronghold;
class PickUpItem;
}  // namespace world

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
    std::shared_ptr<features::itemsui::TopResource> mTopResource;
    std::shared_ptr<features::itemsui::BottomResource> mBottomResource;
    std::shared_ptr<MonsterTips> mMonsterTips;
    std::shared_ptr<UIStronghold> mStronghold;
    // Hosted parts that run on their own once bound; the panel only keeps them.
    std::shared_ptr<features::equipment::EquipCurrent> mEquipCurrent;
    std::shared_ptr<features::equipment::EquipPop> mEquipPop;
    std::shared_ptr<features::tasks::HUDChapterTask> mHUDChapterTask;
    std::shared_ptr<features::itemsui::GetResTip> mGetResTip;  // at "GetResTip"
    // The energy line and the villager letter: looked up and kept.
    std::shared_ptr<engine::GameObject> mPhysicalType2;
    std::shared_ptr<engine::Text> mPhysicalType2Text;
    std::shared_ptr<engine::GameObject> mHUDVillagerLetter, mHeadTip, mMailTip, mMailTimeTip;
    std::shared_ptr<engine::Text> mText, mTime;
    std::shared_ptr<engine::Image> mHeadIcon;

    // --- the context button's other parts, the pick-up card, the city page, chests, auto battle ---
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    // A reward piece on its way to the troop; only a chest's last piece carries its id.
    struct FlyingPiece {
        std::shared_ptr<engine::GameObject> piece;
        std::int64_t key = 0;       // its world-space screen key, unique per opening
        std::int64_t pickUpId = 0;  // 0: no request when it arrives
    };
    static constexpr const char* kPieceName = "UIMapRandomReward";

    void OnButtonClick_mInteractBtn();
    void OnButtonClick_mButton();
    void OnButtonClick_mAutoBtn();
    void OnButtonClick_mLeaveBtn();
    // Opens the city function page for a world object id or a city config id; 0 closes it.
    void ShowCityBtnList(std::int64_t city_id);
    bool CityPageOpen() const;
    // Plays a chest's opening and releases its pieces, retried every 0.25 s until its scene
    // object exists, while it is on the map. A chest opens once until its pick-up is answered.
    void OpenPickUpItem(const std::shared_ptr<PickUpItem>& pit);
    void OnPickupItemAck(const MessagePtr& message);

    std::shared_ptr<engine::Image> mFightBtnCircle1, mFightBtnCircle2;
    std::shared_ptr<engine::Button> mInteractBtn, mLeaveBtn, mMassBtn, mPrioritySoldierBtn, mPriorityTowerBtn;
    std::shared_ptr<engine::Button> mBootyBtn, mSettingBtn, mTaskBtn;
    std::shared_ptr<engine::Text> mInteractText, mLeaveText, mMassText;
    std::shared_ptr<MapRandomRewardPanel> mMapRandomRewardPanel;
    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Transform> mBtnGroupPage;
    std::shared_ptr<engine::Text> mStrongholdName, mStrongholdName2, mStrongholdText;
    std::shared_ptr<engine::Slider> mStrongholdSlider;
    std::shared_ptr<engine::Button> mItemBtn[6];  // mItem1Btn .. mItem6Btn
    std::shared_ptr<engine::Text> mItemText[6];
    std::shared_ptr<engine::Button> mEnterBtn;
    std::shared_ptr<engine::Text> mEnterText;
    std::shared_ptr<engine::Button> mAutoBtn;
    std::shared_ptr<engine::Text> mAutoText, mAutoTime;
    std::shared_ptr<engine::Transform> mCountDown;
    std::shared_ptr<engine::Image> mAutoFill;
    engine::Vector3 mBtnGroupPage_pos;
    std::vector<FlyingPiece> ListPickUpItemFlying;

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
    // The joystick hint (the guide overlay circling the stick) for a player who has not steered
    // since it was first shown; the stored "JoystickTip<player id>" is 1 once they have.
    void ShowJoystickTip();
    void CheckAirdropData();
    void CheckAirdropTip();
    void ShowAirdropTip(bool show);
    // Starts the panel's airdrop light chain unless it runs already.
    void ShowAirdropLight();
    void OnButtonClick_mAirdropBtn();
    // Opens the full-screen map.
    void OnButtonClick_mMiniMapBtn();
    void OnButtonClick_mTraceBtn();
    void OnButtonClick_mGotoBtn();
    void DefendCityChange(bool defending);
    void CheckTip(const std::string& str);

    bool IsDefending = false;
    std::shared_ptr<engine::RectTransform> mHudMap;
    std::shared_ptr<engine::RectTransform> mHudMapMask;
    std::shared_ptr<engine::Transform> mMapPlayerPointRoot;
    std::shared_ptr<engine::Button> mMiniMapBtn;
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
    void FindActionParts();
    void FindOtherParts();
    void BindActionButtons();
    void FadeButton(float iconAlpha, float circleAlpha);
    void PlaceRing(const std::shared_ptr<app::WorldObject>& object, float radius, std::int32_t colour);
    void OpenCard();
    void OpenCityLife(const std::shared_ptr<CityData>& city);
    void OnItemButton(int index);
    void OpenChest(const std::shared_ptr<PickUpItem>& pit);
    void OpenPieces(const std::shared_ptr<PickUpItem>& pit, const std::shared_ptr<engine::GameObject>& copy);
    void UpdateCountDown(float dt);
    // The countdown bar's length from the table, looked up again only after the tables changed
    // (0: not found, looked up every frame), and the whole seconds its text shows (formatted
    // again only when they change).
    std::uint64_t countDownTables_ = 0;
    float countDownLength_ = 0.0f;
    const engine::Text* countDownText_ = nullptr;
    std::int32_t countDownShown_ = 0;
    void UpdateFlying(float dt);
    // Asks for the joystick hint once per HUD, when the map has finished loading.
    void UpdateJoystickTip();
    // The first steering after the hint was shown: the player has seen it.
    void StoreJoystickTipSeen();
    bool joystickTipAsked_ = false;

    // The mini map's share of the start, show, hide and frame (OuterCityMiniMap.cpp).
    void StartMiniMap();
    void ShowMiniMap();
    void HideMiniMap();
    void UpdateMiniMap();
    // The own troop's heading ring, found by name once per troop object, and the ring rotation the
    // mini map's marker last turned to (turned again only when it changes).
    std::weak_ptr<engine::GameObject> headingRing_;
    const engine::GameObject* headingOwner_ = nullptr;
    const engine::Transform* headingMarker_ = nullptr;
    float headingSeen_[4] = {0, 0, 0, 0};
    void NextAirdropLight();
    std::shared_ptr<engine::Tween> lightChain_;  // the pending step of the one light chain

    std::shared_ptr<TouchAction> touch_;
    std::shared_ptr<core::MyEventAction<MessagePtr>> pickupAck_;
};

}  // namespace world::hud

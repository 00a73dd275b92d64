#pragma once

#include <cstdint>
#include <memory>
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
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace features::itemsui {
class BottomResource;
class TopResource;
}  // namespace features::itemsui

namespace world {
class CityData;
class MapRandomRewardPanel;
class MonsterTips;
class UIStronghold;
class PickUpItem;
}  // namespace world

namespace world::hud {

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
    // object exists, while it is on the map.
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

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    using TouchAction = core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>;
    void SetFightText(const char* key);
    void FindActionParts();
    void BindActionButtons();
    void FadeButton(float iconAlpha, float circleAlpha);
    void PlaceRing(const std::shared_ptr<app::WorldObject>& object, float radius, std::int32_t colour);
    void OpenCard();
    void OpenCityLife(const std::shared_ptr<CityData>& city);
    void OnItemButton(int index);
    void OpenPieces(const std::shared_ptr<PickUpItem>& pit, const std::shared_ptr<engine::GameObject>& copy);
    void UpdateCountDown(float dt);
    void UpdateFlying(float dt);

    std::shared_ptr<TouchAction> touch_;
    std::shared_ptr<core::MyEventAction<MessagePtr>> pickupAck_;
};

}  // namespace world::hud

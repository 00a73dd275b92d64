#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "core/MyEventAction.h"
#include "protocol/public_enums.pb.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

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

protected:
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    using TouchAction = core::MyEventAction<msg::enums::SpriteType, std::int64_t, std::int32_t>;
    void SetFightText(const char* key);

    std::shared_ptr<TouchAction> touch_;
};

}  // namespace world::hud

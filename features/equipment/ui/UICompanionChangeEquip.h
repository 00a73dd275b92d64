#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::equipment {

class HeroEquipChangeScrollView;

// The equipment change dialog for the chosen hero (TroopInstance::HeroAllChoose) and slot
// (HeroEquipInstance::ChooseEquipPosition): the worn piece beside the chosen one
// (ChooseHeroEquipUid), their powers, up to three properties and a sentence for one of four modes
// (no choice, wear, replace, strip); confirm sends WearEquipReq or StripEquipReq. It closes with
// the wear tip only once the chosen hero's slot holds the chosen piece, with the strip tip only
// once that slot is empty; a slot change of another hero, or one that does not match, leaves it
// open. Main thread only; OnHide (also run by the destroy) drops listeners and subscriptions.
class UICompanionChangeEquip : public app::UIComponent {
public:
    static constexpr const char* kName = "UICompanionChangeEquip";
    enum class Mode { NoChoice, Wear, Replace, Strip };

    UICompanionChangeEquip() = default;
    UICompanionChangeEquip(const UICompanionChangeEquip&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();
    void ShowEquipProperties(const msg::structs::ItemInfo& item);
    void HeroWearEquip();
    void HeroStripEquip();
    void OnButtonClick_mConfimBtn();
    void OnButtonClick_mCancelBtn();
    void OnButtonClick_mCloseBtn();

    Mode mode = Mode::NoChoice;
    std::shared_ptr<const msg::structs::ItemInfo> Left_itemInfo, Right_itemInfo;
    bool first = true;
    engine::Vector2 LeftEquipItemPos, RightEquipItemPos;

    std::shared_ptr<engine::GameObject> LeftEquipItem, RightEquipItem, Arrow;
    std::shared_ptr<engine::Text> mTitle, mTopTitle, mAttackText, mAttackNum, mMiddleTitle, mConfimText;
    std::shared_ptr<engine::GameObject> mAttackArrow;
    std::shared_ptr<engine::Button> mConfimBtn, mCancelBtn, mCloseBtn;
    std::shared_ptr<HeroEquipChangeScrollView> mHeroEquipChangeScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    void Close(const char* tipKey, const std::shared_ptr<const msg::structs::ItemInfo>& named);
    bool shown_ = false;
};

}  // namespace features::equipment

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace msg::structs {
class ItemInfo;
}

namespace features::equipment {

// The world HUD's new-equipment offer: takes the next piece of ItemInstance::ListNewEquip, skipping
// pieces since sold, worn or over the level limit, and offers to wear it on the troop hero with
// the weakest piece in its position (when the new one is stronger) or to sell it to the revive
// city; the offer presses itself once, when its 10 s countdown reaches 1 s. A request unanswered
// after 10 s, and every activation, end the waiting state; a later answer, or the piece worn
// another way, still closes the offer. Idle (scaled to nothing) its buttons take no press. Runs on
// its own while active; main thread only.
class EquipPop : public app::UIComponent {
public:
    static constexpr float kAnswerTimeout = 10.0f;

    EquipPop() = default;
    EquipPop(const EquipPop&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void CheckNewEquip();
    void ShowEquip();
    void OnButtonClick_mEquipPopBtn();
    void OnButtonClick_mEquipPopCloseBtn();
    void Close();
    void HeroWearEquipAck();
    void SellItemAck();

    std::shared_ptr<msg::structs::ItemInfo> NowItemInfo;
    std::int32_t nowHeroCfgId = 0;
    bool sell = false;
    bool Showing = false;
    bool Waiting = false;
    float time0 = 100.0f;
    std::string str_auto;

    std::shared_ptr<engine::Image> mIcon, mBG, mNew, mBtnBG;
    std::shared_ptr<engine::Text> mTitle, mUpNum, mDownNum, mTimeText, mBtnText;
    std::shared_ptr<engine::GameObject> mUp, mDown;
    std::shared_ptr<engine::Button> mEquipPopBtn, mEquipPopCloseBtn;

protected:
    void OnEnable() override;
    void OnDisable() override { OnHide(); }
    void Update() override;
    void OnDestroy() override { OnHide(); }

private:
    void FindWidgets();
    void Activate();
    bool Stale(const msg::structs::ItemInfo& item) const;
    // The offered piece is on a hero now.
    bool Worn() const;
    bool started_ = false;
    bool autoPress_ = false;
    float waited_ = 0.0f;
};

// The HUD panel beside the offer showing the piece the chosen hero wears now in that position; its
// close button takes presses only while the panel is shown.
class EquipCurrent : public app::UIComponent {
public:
    EquipCurrent() = default;
    EquipCurrent(const EquipCurrent&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnShowCurrentItem(std::shared_ptr<msg::structs::ItemInfo> item);
    void OnClose();

    std::shared_ptr<engine::Image> mIcon, mBG;
    std::shared_ptr<engine::Text> mTitle, mPower;
    std::shared_ptr<engine::Button> mCloseBtn;

protected:
    void OnEnable() override;
    void OnDestroy() override { OnHide(); }

private:
    void FindWidgets();
    bool started_ = false;
};

}  // namespace features::equipment

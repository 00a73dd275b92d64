#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace msg::structs {
class HeroInfo;
class ItemInfo;
}  // namespace msg::structs

namespace features::equipment {

// The equipment tab of the hero screen, for TroopInstance::HeroAllChoose: six slots with a red dot
// where the bag holds a better wearable piece, the worn pieces' property sums by Sum_type, the
// hero's power, and one-click equip, which sends one WearEquipReq at a time, the next after each
// HeroWearEquip, positions 21 to 26 in turn. A slot whose piece is unchanged is not redrawn; a
// changed one flashes. Data gaps (no chosen hero, a property without a row) skip that part (log).
// Main thread only; the subscriptions are made once at start and dropped on destroy.
class HeroEquipPage : public app::UIComponent {
public:
    static constexpr std::array<std::int32_t, 6> kSlotPositions = {21, 23, 25, 26, 22, 24};

    HeroEquipPage() = default;
    HeroEquipPage(const HeroEquipPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void HeroEquipChange();
    void HeroWearEquipAck();
    void EquipClick(std::int32_t position);
    void OpenEquipList();
    void ShowEquip(const std::shared_ptr<engine::GameObject>& slot, std::int32_t index, std::int32_t position,
                   const msg::structs::ItemInfo& item);
    void SendEquip();
    void OnButtonClick_mUpBtn();
    void OnSlot(std::int32_t index);

    // The four sums (Power, Horsemanship, Archery, Wisdom) of the worn pieces' properties.
    static std::array<float, 4> StatSums(const msg::structs::HeroInfo& hero);

    bool first = true;
    std::shared_ptr<const msg::structs::HeroInfo> heroInfo;
    tsl::ordered_map<std::int32_t, std::int64_t> DicEquip;
    bool allEquip = false;
    std::deque<std::int32_t> List_AllEquip;
    // Change flashes started (diagnostics for tests).
    std::int32_t flashes = 0;

    std::array<std::shared_ptr<engine::Button>, 6> mEquipImg;
    std::array<std::shared_ptr<engine::Image>, 6> mEquipChoose;
    std::shared_ptr<engine::Button> mUpBtn, mHeroDetailDetailBtn, mHeroEquipDetailBtn;
    std::shared_ptr<engine::Text> mPowerNum, mHorsemanshipNum, mArcheryNum, mWisdomNum, mAttackText, mHeroName;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool subscribed_ = false;
};

}  // namespace features::equipment

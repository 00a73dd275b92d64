#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace msg::city {
class RecruitSoldierInfo;
}

namespace ExcelToProtobuf {
class Soldier;
}

namespace features::cityservices {

// One cell of the recruitment slot grid: the soldier its slot offers, the slot's cost, whether the
// slot is chosen, chosen last, recruited or still locked by the player's level. A tap adds the
// slot to the troop store's choice while the troop has room, or takes it out; every cell redraws
// on RecruitSoldierChoose (31108) from its show until its hide or destroy. Main thread only.
class RecruitSoldierNode : public app::UIComponent {
public:
    RecruitSoldierNode() = default;
    // A copy (a cell made from the template) holds no subscription of its own yet.
    RecruitSoldierNode(const RecruitSoldierNode& other) : app::UIComponent(other) {}

    void OnStart() override;
    // Data: the slot record (a RecruitSoldierInfo); anything else leaves the cell without one.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // The entrance of the cell made p-th (from 1), rows of five: 0.1 s × (row + column).
    void Creat(std::int32_t index);
    void ShowData();
    void OnButtonClick_mItem();

    // The entrance delay of the cell made p-th, in seconds.
    static float EntranceDelay(std::int32_t index);
    // The player level at which a soldier of that level may be recruited: the first Player_level
    // row in stored order whose Soldier_level reaches it; none when no row does (the cell stays
    // locked).
    static std::int32_t RequiredLevel(std::int32_t soldierLevel);
    static constexpr std::int32_t kUnreachable = INT32_MAX;

    std::int32_t Key = 0;
    std::int32_t Index = 0;
    std::shared_ptr<const msg::city::RecruitSoldierInfo> info;
    const ExcelToProtobuf::Soldier* soldier = nullptr;

    std::shared_ptr<engine::Button> mItem;
    std::shared_ptr<engine::Image> mBG;
    std::shared_ptr<engine::Image> mIcon;
    std::shared_ptr<engine::Image> mSoldierClassIcon;
    std::shared_ptr<engine::Text> mLevel;
    std::shared_ptr<engine::Text> mCost;
    std::shared_ptr<engine::GameObject> mCheckIcon;
    std::shared_ptr<engine::GameObject> mSelectImg;
    std::shared_ptr<engine::GameObject> mRecruited;
    std::shared_ptr<engine::GameObject> mLock;
    std::shared_ptr<engine::GameObject> mItemStar;
    std::shared_ptr<engine::Image> mGradeIcon;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool subscribed_ = false;
};

}  // namespace features::cityservices

#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/runtime/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class Text;
}  // namespace engine

namespace msg::city {
class RecruitSoldierInfo;
}

namespace features::cityservices {

// The recruited soldiers pop-up: one item per soldier kind (at most eight, in order of first
// appearance) with its count, the troop's soldier count and power before and after, in a timed
// entrance; a tap on mCloseBtn closes it once the info block has faded in. It keeps nothing
// between showings and tells the recruitment screen nothing. Main thread only.
class UIRecruit_GetSoldier : public app::UIComponent {
public:
    static constexpr const char* kName = "UIRecruit_GetSoldier";
    static constexpr std::size_t kMaxKinds = 8;

    // The data OnShow takes: the recruited slots in the order of the choice.
    struct Recruited : platform::Object {
        std::vector<std::shared_ptr<const msg::city::RecruitSoldierInfo>> slots;
    };

    UIRecruit_GetSoldier() = default;
    UIRecruit_GetSoldier(const UIRecruit_GetSoldier&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnShow_SoldierRecruit(std::int32_t count_old, std::int32_t count_new, std::int64_t power_old, std::int64_t power_new);
    void ShowSoldier(const std::shared_ptr<engine::GameObject>& item, std::int32_t soldierCfgId, std::int32_t count,
                     std::int32_t position);
    void OnButtonClick_mCloseBtn();

    // Soldier kind -> count, in order of first appearance; kinds past the eighth are dropped.
    static std::vector<std::pair<std::int32_t, std::int32_t>> GroupKinds(
        const std::vector<std::shared_ptr<const msg::city::RecruitSoldierInfo>>& slots);

    std::int32_t CountOld = 0;
    std::int32_t CountNew = 0;
    std::int64_t PowerOld = 0;
    std::int64_t PowerNew = 0;
    std::vector<std::weak_ptr<engine::GameObject>> ListItem;
    bool CanClose = false;

    std::shared_ptr<engine::CanvasGroup> root;
    std::shared_ptr<engine::Text> mTitle;
    std::shared_ptr<engine::Button> mCloseBtn;
    std::shared_ptr<engine::Text> mTouchClose;
    std::shared_ptr<engine::GameObject> arrow;
    std::shared_ptr<engine::GridLayoutGroup> mGrid1;
    std::shared_ptr<engine::GridLayoutGroup> mGrid2;
    std::shared_ptr<engine::GameObject> mShortLine;
    std::shared_ptr<engine::GameObject> mLongLine;
    std::shared_ptr<engine::GameObject> mRecruitSoldierItem;
    std::shared_ptr<engine::CanvasGroup> info;
    std::shared_ptr<engine::Text> mNumberTitle, mNumberText1, mNumberText2;
    std::shared_ptr<engine::Text> mAttackTitle, mAttackText1, mAttackText2;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::cityservices

#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace google::protobuf {
class Message;
}

namespace features::troops {

class TroopsDetailScrollView;

// The soldier detail screen: four kind tabs, the kind's soldier list and the selected type's
// numbers, cost and upgrade (1321) and dismiss (1322) buttons; the answers (1325, 1323) become
// tips. It redraws on the store's new troop data (31111) and, leaving by its return button,
// announces CloseTroopDetails. Shown, it sets the store's openToopsDetails. Main thread only;
// OnHide (also run by the destroy) drops every listener, subscription and answer handler.
class UITroopsDetail : public app::UIComponent {
public:
    static constexpr const char* kName = "UITroopsDetail";

    UITroopsDetail() = default;
    UITroopsDetail(const UITroopsDetail&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnSelectTab(std::int32_t selectNum, bool clear);
    void TroopSoldierSelectChange();
    void OnTroopDetailInfoNtf() { OnSelectTab(curSelectNum, false); }
    void OnTroopDetailTabChange();

    void OnButtonClick_mButtonUpgrade();
    void OnButtonClick_mButtonFire();
    void OnButtonClick_mTabInfantry() { OnSelectTab(1, true); }
    void OnButtonClick_mTabCavalry() { OnSelectTab(2, true); }
    void OnButtonClick_mTabArcher() { OnSelectTab(3, true); }
    void OnButtonClick_mTabMaster() { OnSelectTab(4, true); }
    void OnButtonClick_mReturnBtn();

    std::int32_t curSelectNum = 0;
    std::shared_ptr<engine::Text> mTitle, mNoSoldierNotice, mNoSoldierNoticeShadow, mTroopsName, mTroopsLv, mTotalPower,
        mUpgradeNum, mUpgradeText, mFireText, mDetailText;
    std::array<std::shared_ptr<engine::Text>, 7> mName{}, mNumber{};
    std::shared_ptr<engine::Button> mReturnBtn, mTabInfantry, mTabCavalry, mTabArcher, mTabMaster, mButtonUpgrade, mButtonFire;
    std::array<std::shared_ptr<engine::GameObject>, 4> highlights{};
    std::shared_ptr<engine::GameObject> mNoSoldierPage, mTroopsDetailRight, mCostRoot;
    std::shared_ptr<engine::Image> mUpgradeIcon;
    std::shared_ptr<TroopsDetailScrollView> mTroopsDetailScrollView;

protected:
    void OnDestroy() override { OnHide(); }

private:
    static void ShowSoldierUpgradeTips(const std::shared_ptr<google::protobuf::Message>& message);
    static void ShowDeleteSoldierTips(const std::shared_ptr<google::protobuf::Message>& message);
    bool shown_ = false;
};

}  // namespace features::troops

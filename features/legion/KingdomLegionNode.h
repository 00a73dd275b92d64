#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::legion {

// One legion of the legion page: leader, power, the leader's map coordinates and a button that
// opens the legion screen ("管理" on the player's own legion, "查看" elsewhere).
class KingdomLegionNode : public app::UIComponent {
public:
    KingdomLegionNode() = default;
    KingdomLegionNode(const KingdomLegionNode&) = default;

    void OnStart() override;
    // The data is the LegionSimpleInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::kingdom::LegionSimpleInfo>& info);
    void OnButtonClick_mSummonBtn();

    std::shared_ptr<msg::kingdom::LegionSimpleInfo> Info;
    std::shared_ptr<engine::Text> mMemberName, mCorpsAttack, mCoordinateText, mSummonText;
    std::shared_ptr<engine::Button> mSummonBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::legion

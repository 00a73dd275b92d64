#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::legion {

// One candidate of the legion screen's grid: name, kind, power, portrait, online state and the
// price of inviting; the leader gets an invite (online or robot) or summon (offline) button for
// every member who is neither himself nor in the legion already.
class KingdomLegionMemberAllNode : public app::UIComponent {
public:
    KingdomLegionMemberAllNode() = default;
    KingdomLegionMemberAllNode(const KingdomLegionMemberAllNode&) = default;

    // The invitation price: row 62 + row 63 × influence, in single precision, truncated (saturating).
    static std::int32_t Price(float base, float perInfluence, std::int64_t influence);

    void OnStart() override;
    // The data is the KingdomMemberInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& member);
    void OnButtonClick_mInviteBtn();
    void OnButtonClick_mSummonBtn() { OnButtonClick_mInviteBtn(); }

    std::shared_ptr<msg::kingdom::KingdomMemberInfo> Info;
    std::shared_ptr<engine::Text> mMemberName, mMemberType, mMemberAttack, mBtnCost1, mBtnCost2;
    std::shared_ptr<engine::Image> mImg;
    std::shared_ptr<engine::GameObject> mStateGreen, mStateBlue, mStateGray;
    std::shared_ptr<engine::Button> mInviteBtn, mSummonBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::legion

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "platform/engine/Color.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::country {

// A member's row in the member list: name, power and influence, the own-player mark and the
// selection; touching it chooses the member. The list redraws its rows' selection on
// KingdomMemberChoose through one subscription of its own, so that making or dropping a row costs
// no walk over the event's subscribers.
class KingdomMemberLineNode : public app::UIComponent {
public:
    KingdomMemberLineNode() = default;
    KingdomMemberLineNode(const KingdomMemberLineNode&) = default;

    void OnStart() override;
    // The data is the KingdomMemberInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& info);
    void ShowData();
    void OnButtonClick_mButton();

    std::shared_ptr<msg::kingdom::KingdomMemberInfo> Info;
    engine::Color TextColor;
    std::shared_ptr<engine::Text> mCountryName, mAttackText, mInfluenceText;
    std::shared_ptr<engine::GameObject> mSelectImg, ownMark;
    std::shared_ptr<engine::Button> mButton;

protected:
    void OnDestroy() override { OnHide(); }

private:
    bool colourTaken_ = false;
};

}  // namespace features::country

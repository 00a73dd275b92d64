#pragma once

#include <memory>

#include "app/ui/UIComponent.h"
#include "protocol/kingdom.pb.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace features::legion {

// One member of the legion screen's member list: name, "UID:<id>", kind and level; the leader sees
// a kick button on every row but his own.
class KingdomLegionMemberNode : public app::UIComponent {
public:
    KingdomLegionMemberNode() = default;
    KingdomLegionMemberNode(const KingdomLegionMemberNode&) = default;

    void OnStart() override;
    // The data is the KingdomMemberInfo.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void Show(const std::shared_ptr<msg::kingdom::KingdomMemberInfo>& member);
    void OnButtonClick_mRepatriationBtn();
    void OnButtonClick_None() {}

    std::shared_ptr<msg::kingdom::KingdomMemberInfo> Info;
    std::shared_ptr<engine::Text> mCorpsName, mCorpsID, mMemberType, mHeroLevelText;
    std::shared_ptr<engine::Button> mRepatriationBtn, mHeroCardItem, mCorpsItem;
    std::shared_ptr<engine::GameObject> mSelectImg;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::legion

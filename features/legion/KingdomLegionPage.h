#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace features::legion {

class KingdomLegionScrollView;

// The legion page of the kingdom screen: the kingdom's legions and one manage button whose
// meaning follows the player's relation to legions: found a legion (outsider), manage the own one
// (leader) or open the one the player belongs to (member). It stays current while hidden: it
// follows LegionListRefresh from its first show until it is destroyed. Main thread.
class KingdomLegionPage : public app::UIComponent {
public:
    KingdomLegionPage() = default;
    KingdomLegionPage(const KingdomLegionPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void LegionListRefresh();
    void ShowData();
    void OnButtonClick_mManageCorpsBtn();

    bool IsLeader = false;
    bool IsMember = false;
    std::shared_ptr<engine::Button> mManageCorpsBtn;
    std::shared_ptr<engine::Text> mManageCorpsText;
    std::shared_ptr<engine::Button> mDisbandCorpsBtn;
    std::shared_ptr<KingdomLegionScrollView> mKingdomLegionScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::legion

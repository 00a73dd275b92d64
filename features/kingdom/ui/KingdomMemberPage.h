#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace features::kingdom {

class KingdomMemberComScrollView;
class KingdomMemberScrollView;

// The member page of the kingdom screen: the king's avatar and name and the kingdom's influence,
// the grouped list of levels 4..1 (built once, when the page starts) and the row list of the store's
// grouped members (rebuilt at each show, with only level 5 unfolded). The header follows
// PlayerKingdomInfo from the first show until the page is destroyed. Main thread.
class KingdomMemberPage : public app::UIComponent {
public:
    KingdomMemberPage() = default;
    KingdomMemberPage(const KingdomMemberPage&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();

    std::shared_ptr<KingdomMemberScrollView> mKingdomMemberScrollView;
    std::shared_ptr<engine::Text> mCountryName;
    std::shared_ptr<engine::Text> mCountryAttack;
    std::shared_ptr<engine::Image> mImg;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::kingdom

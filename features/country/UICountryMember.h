#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

class KingdomMemberIconScrollView;
class KingdomMemberListScrollView;

// The kingdom members: fixed captions, the member list (a member is chosen on every show) and a
// turning background; the other buttons have no action yet. Main thread.
class UICountryMember : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryMember";

    UICountryMember() = default;
    UICountryMember(const UICountryMember&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void KingdomMemberChoose() {}
    void OnButtonClick_mReturnBtn();
    void OnButtonClick_None() {}

    std::shared_ptr<engine::Button> buttons[6];  // propose, right, left, impeach, add, return
    std::shared_ptr<KingdomMemberListScrollView> mKingdomMemberListScrollView;
    std::shared_ptr<KingdomMemberIconScrollView> mKingdomMemberIconScrollView;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country

#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace arena::screens {

class ArenaGiftScrollView;

// The lobby's reward page: the rank reward list under the final-reward panel. Main thread only.
class GiftArenaPage : public app::UIComponent {
public:
    GiftArenaPage() = default;
    GiftArenaPage(const GiftArenaPage&) = default;

    static constexpr const char* kFinalRewardText = "REACH\n<size=40>CHALLENGER</size>\nTO GET";

    void OnStart() override;
    // The data is not read; shows the reward list.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mGiftUnfold() {}

    std::shared_ptr<ArenaGiftScrollView> mArenaGiftScrollView;
    std::shared_ptr<engine::Text> mHeroName;
    std::shared_ptr<engine::Text> mText1;
    std::shared_ptr<engine::Text> mText2;
    std::shared_ptr<engine::Button> mGiftUnfold;
    std::shared_ptr<engine::Transform> mReddot2;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace arena::screens

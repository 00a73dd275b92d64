#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace features::country {

class KingdomMemberListScrollView;

// A level's header in the member list: "R<level>" and a button that folds or unfolds the level.
class KingdomMemberRankNode : public app::UIComponent {
public:
    KingdomMemberRankNode() = default;
    KingdomMemberRankNode(const KingdomMemberRankNode&) = default;

    void OnStart() override;
    // The data is the level.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData(const std::shared_ptr<KingdomMemberListScrollView>& scrollView);
    void ShowFold();
    void OnButtonClick_mButton();

    std::int32_t Level = 0;
    std::weak_ptr<KingdomMemberListScrollView> ScrollView;
    std::shared_ptr<engine::Text> mGradeTitle;
    std::shared_ptr<engine::Button> mButton;
    std::shared_ptr<engine::Transform> unfoldMark, collapseMark;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country

#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// One candidate of the decision screen's list; its button does nothing yet.
class CandidateNode : public app::UIComponent {
public:
    CandidateNode() = default;
    CandidateNode(const CandidateNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_mCandidateTypeBtn() {}

    std::shared_ptr<engine::Button> mCandidateTypeBtn;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country

#pragma once

#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Transform;
}  // namespace engine

namespace features::kingdom {

// A kingdom of the candidate list: its numbered icon, and a pulsing look while it is the chosen
// kingdom. Touching it chooses that kingdom.
class BirthItemNode : public app::UIComponent {
public:
    BirthItemNode() = default;
    BirthItemNode(const BirthItemNode&) = default;

    void OnStart() override;
    // The data is the kingdom id (its text form is read).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void SetIndex(std::int32_t index);
    void ShowData();
    void OnButtonClick_mItemTypeBtn();
    void OnButtonClick_mCandidateTypeBtn() {}

    std::int32_t KingdomId = 0;
    std::shared_ptr<engine::Button> mItemTypeBtn, mCandidateTypeBtn;
    std::shared_ptr<engine::Transform> mType2;
    std::shared_ptr<engine::Image> mType1Icon, mType2Icon;
    std::shared_ptr<engine::CanvasGroup> group;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::kingdom

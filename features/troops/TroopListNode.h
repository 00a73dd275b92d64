#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace features::troops {

// One troop slot (Index from 1; 1 is the main troop): the chief's icon, a plus sign for a free
// slot, a dark cover for a locked one and the frame of the shown slot. A tap shows the slot's troop
// (1311 when it has one, then TroopIndex_Choose) or, when locked, tips the level that opens it.
class TroopListNode : public app::UIComponent {
public:
    static constexpr const char* kLockedTip = "tips_troop_deputy_unlock";

    TroopListNode() = default;
    TroopListNode(const TroopListNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowData();
    void OnButtonClick_mItemTypeBtn();

    std::shared_ptr<engine::Button> mItemTypeBtn;
    std::shared_ptr<engine::Image> mChoose, mBlack, mAdd, mImg, mBG;
    std::shared_ptr<engine::GameObject> mCountRoot;
    std::shared_ptr<engine::Text> mItemCount;
    std::int32_t Index = 0;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::troops

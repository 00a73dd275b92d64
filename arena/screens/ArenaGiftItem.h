#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/ui/UIComponent.h"
#include "tables/combat/Arena.pb.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace arena::screens {

// One row of the rank reward list: the rank name and medal of an arena row with its first two
// rewards, the marks of the selected row and of the rank held, the claimed ticks and the ready
// effects of a claimable row. A placeholder row (Id 0) is kept at zero scale. The claim button
// claims its own row. Main thread only.
class ArenaGiftItem : public app::UIComponent {
public:
    ArenaGiftItem() = default;
    ArenaGiftItem(const ArenaGiftItem&) = default;

    void OnStart() override;
    // The list shows rows through ShowRow; a show without a row shows a placeholder.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void ShowRow(const ExcelToProtobuf::Arena& row);
    // Redraws the marks (subscribed to 31065 from the first show until the node goes).
    void ArenaRewardLevelShow();
    void ShowGetReward();
    void OnButtonClick_mArenaLevelItemNode();
    void OnButtonClick_mBtnGet();
    void receiveReward();

    std::int32_t Index = 0;
    ExcelToProtobuf::Arena _arena;
    bool CanGeted = false;

    struct Gift {
        std::shared_ptr<engine::Transform> root;
        std::shared_ptr<engine::Image> icon;
        std::shared_ptr<engine::Image> bg;
        std::shared_ptr<engine::Text> name;
        std::shared_ptr<engine::Text> num;
        std::shared_ptr<engine::Transform> checkIcon;
        std::shared_ptr<engine::Transform> readyFx;
    };
    std::shared_ptr<engine::Button> mArenaLevelItemNode;
    std::shared_ptr<engine::Button> mBtnGet;
    std::shared_ptr<engine::Transform> mSelectedBG;
    std::shared_ptr<engine::Transform> mCurrentLevelInfo;
    std::shared_ptr<engine::Text> mSelectedTitle1;
    std::shared_ptr<engine::Transform> mArenaLevel;
    std::shared_ptr<engine::Text> mLevelName;
    std::shared_ptr<engine::Image> mMedal;
    std::array<Gift, 2> mGift;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace arena::screens

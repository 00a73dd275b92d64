#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "tables/city/Player_level.pb.h"
#include "ui/RecyclingScrollView.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace features::profile {

// One level of the strip: its number in the selected or normal look, a check mark once claimed, a
// red dot while reached and unclaimed, faded while not reached. Spacer rows (level 0) keep their
// place at scale 0. A tap on a level other than the shown one centres it.
class ExpandLevelNode : public app::UIComponent {
public:
    void OnStart() override;
    // The data is a Player_level row (a TableRow object).
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void ShowRow(const ExcelToProtobuf::Player_level& row);
    void PlayerFamilyLevelShow();
    void OnButtonClick_mExpandLevelItem();

    std::int32_t Index = 0;
    std::shared_ptr<engine::Button> mExpandLevelItem;
    std::shared_ptr<engine::GameObject> mType[3];
    std::shared_ptr<engine::Text> mExpandLevelText[3];
    std::shared_ptr<engine::GameObject> mCheckImg[3];
    std::shared_ptr<engine::GameObject> mRedDot[2];
    std::shared_ptr<engine::CanvasGroup> group;

protected:
    void OnDestroy() override { OnHide(); }
};

// The horizontal strip of family levels (all but level 1, two spacers at each end). The level
// nearest the strip's middle is the shown level (PlayerInfoInstance.FamilyLevelShow, announced by
// PlayerFamilyLevelShow); PlayerFamilyLevelClick centres a level; at rest the strip glides so that
// the shown level sits in the middle. Level l is centred at the normalised position
// (l - 2) / (rows - visible count), at least 1 as divisor, so any table and layout centre.
// For 0.25 s after a show it neither changes the shown level nor answers taps or drags.
// Main thread only.
class ExpandLevelScrollView : public ui::RecyclingScrollView {
public:
    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void OnHorizontalScrollRectDrag();
    void OnLevelClick(std::int32_t level);
    // The normalised position that centres a level.
    float PositionOf(std::int32_t level) const;
    std::int32_t Divisor() const;

    std::vector<ExcelToProtobuf::Player_level> dataList;
    bool firstMoveing = false;
    bool Draging = false;
    float DragingTime = 0.0f;
    float time = 0.0f;
    float _x = 0.0f;

protected:
    ContainerType Layout() const override { return ContainerType::Horizontal; }
    std::int32_t ItemCount() const override;
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void GlideTo(float position);
};

}  // namespace features::profile

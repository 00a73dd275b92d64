#pragma once

#include <cstdint>
#include <vector>

#include "tables/combat/Arena.pb.h"
#include "ui/RecyclingScrollView.h"

namespace arena::screens {

// The rank reward list: a horizontal recycling list of the rows with a rank-star reward, between
// two leading placeholders and one trailing one, so that the first reward row can stand in the
// middle of a view five entries wide. The rows are built on the first show and kept; every show
// centres the list on the rank the player holds and selects it. Scrolling selects the row under
// the centre; a clicked row (31066) is scrolled to. Main thread only.
class ArenaGiftScrollView : public ui::RecyclingScrollView {
public:
    ArenaGiftScrollView() = default;
    ArenaGiftScrollView(const ArenaGiftScrollView&) = default;

    void OnStart() override;
    // The data is not read.
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // Scrolls the row of that Order to the centre (the last entry when none has it).
    void SetIndex(std::int32_t index, bool first);
    void OnArenaRewardClick(std::int32_t index) { SetIndex(index, false); }
    void OnHorizontalScrollRectDrag(const engine::Vector2& position);

    // The horizontal position that centres entry p of n: (p - 2) / (n - 5), the last reward row
    // (p = n - 2) at the right end; 0 for lists too short to scroll; always within 0 ... 1.
    static float Position(std::int32_t p, std::int32_t n);
    // The Order of the real row whose node stands nearest the list's centre; 0 when none does.
    std::int32_t CentreOrder() const;

    std::vector<ExcelToProtobuf::Arena> dataList;
    std::int32_t first_index = 0;
    bool Draging = false;
    float DragingTime = 0.0f;
    float time = 0.0f;
    float _x = 0.0f;
    bool firstMoveing = false;

protected:
    ContainerType Layout() const override { return ContainerType::Horizontal; }
    std::int32_t ItemCount() const override;
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void OnDestroy() override;

private:
    void BuildDataList();
};

}  // namespace arena::screens

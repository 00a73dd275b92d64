#pragma once

#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "ui/RecyclingScrollView.h"

namespace features::kingdom {

// The row list of a folding page (members or cities): one row object per row of the store's grouped
// map, each shown with its row number 1..N, so it never recycles rows while scrolling. The content
// height comes from four fixed row heights and the store's fold states; it is set again 0.01 s
// (real time) after each change event. Shown, the list scrolls to the top. Main thread.
class KingdomFoldList : public ui::RecyclingScrollView {
public:
    // Row heights of the screen layout: a header with items, items alone, a header alone, spacing.
    struct Heights {
        float headerWithItems;
        float itemsAlone;
        float headerAlone;
        float spacing;
    };

    KingdomFoldList() = default;
    KingdomFoldList(const KingdomFoldList&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // The content's height offset: the rows' heights for the current fold states, less the list's
    // own height.
    float GetHeight() const;
    // The change event: refits the content 0.01 s later.
    void ListChange();

    std::vector<std::int32_t> dataList;

protected:
    // The store's rows per group key, in the map's order.
    virtual std::vector<std::pair<std::int32_t, std::size_t>> Groups() const = 0;
    virtual const tsl::ordered_map<std::int32_t, bool>& FoldStates() const = 0;
    virtual std::int32_t ChangeEvent() const = 0;
    virtual Heights RowHeights() const = 0;

    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
    void OnDestroy() override;

private:
    void Subscribe(bool on);
    void SetContentHeight();
};

}  // namespace features::kingdom

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace features::kingdom {

// One row of a folding row list (members or cities): the first row of a group carries a header with
// "Rank <key>", "Member:<count>" and two fold buttons; a row shows 1..slots items. Which groups are
// unfolded lives in the kingdom store; a fold button flips the row's group and publishes the list's
// change event, on which every row shows itself again. A row whose group is folded shows its header
// alone (first row) or nothing; a row that becomes shown fades its slots in, one after the other.
// A row number outside the list, or a group without a fold state, shows the row folded. Main thread.
class KingdomFoldRow : public app::UIComponent {
public:
    KingdomFoldRow() = default;
    KingdomFoldRow(const KingdomFoldRow&) = default;

    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    // Either fold button: flips the row's group and announces it.
    void ShowList();
    // The change event: shows the row again with its own number.
    void ListChange();
    void OnButtonClick_mCollapseBtn() { ShowList(); }
    void OnButtonClick_mUnfoldBtn() { ShowList(); }

    std::int32_t Index = 0;
    std::int32_t thisRank = 0;
    bool IsShow = false;

    std::shared_ptr<engine::GameObject> mGrade;
    std::shared_ptr<engine::Text> mGradeTitle;
    std::shared_ptr<engine::Text> mGradeText;
    std::shared_ptr<engine::Button> mCollapseBtn;
    std::shared_ptr<engine::Button> mUnfoldBtn;
    std::shared_ptr<engine::GameObject> mImg1;
    std::shared_ptr<engine::GameObject> mImg2;
    std::shared_ptr<engine::GameObject> mNodes;
    std::vector<std::shared_ptr<engine::GameObject>> slots;
    std::vector<std::shared_ptr<engine::CanvasGroup>> slotGroups;

protected:
    struct Located {
        bool found = false;
        std::int32_t key = 0;
        bool first = false;
        // Items of the whole group, and of this row.
        std::size_t groupCount = 0;
        std::size_t rowCount = 0;
    };
    virtual Located Locate(std::int32_t index) const = 0;
    virtual tsl::ordered_map<std::int32_t, bool>& FoldStates() const = 0;
    virtual std::int32_t ChangeEvent() const = 0;
    // Fills the shown slots of row `index` (the row's `count` items).
    virtual void FillSlots(std::int32_t index, std::size_t count) = 0;
    // Binds the row's other buttons.
    virtual void BindExtra() {}
    virtual void UnbindExtra() {}
    // Finds the header below `header` and the slots at the given paths.
    void FindParts(const char* header, const char* gradeTitle, const char* gradeText, const char* nodes,
                   const std::vector<const char*>& slotPaths);
    bool Unfolded(std::int32_t key) const;

    void OnDestroy() override { OnHide(); }

private:
    void Subscribe(bool on);
    void FadeIn();
    bool subscribed_ = false;
    bool bound_[2] = {false, false};
};

// Walks a store's grouped display map (key -> row number -> items) in its order, numbering rows 1..N.
template <class Outer>
std::int32_t GroupedRowCount(const Outer& dic) {
    std::int64_t n = 0;
    for (const auto& [key, rows] : dic) n += static_cast<std::int64_t>(rows.size());
    return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n);
}

// Row `index` (1..N, numbered as above) of such a map: its group key, whether it opens its group,
// its items, and (for a group's first row only) the items of the whole group. Walks the groups, not
// the rows, so showing every row costs time linear in the rows. items is none outside 1..N.
template <class Outer>
struct GroupedRow {
    const typename Outer::mapped_type::mapped_type* items = nullptr;
    std::int32_t key = 0;
    bool first = false;
    std::size_t groupCount = 0;
};

template <class Outer>
GroupedRow<Outer> FindGroupedRow(const Outer& dic, std::int32_t index) {
    GroupedRow<Outer> at;
    if (index < 1) return at;
    auto left = static_cast<std::size_t>(index - 1);
    for (const auto& [key, rows] : dic) {
        if (left >= rows.size()) {
            left -= rows.size();
            continue;
        }
        at.items = &rows.nth(left)->second;
        at.key = key;
        at.first = left == 0;
        if (at.first) {
            for (const auto& entry : rows) at.groupCount += entry.second.size();
        }
        return at;
    }
    return at;
}

}  // namespace features::kingdom

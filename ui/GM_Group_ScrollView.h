#pragma once

#include <memory>

#include "ui/RecyclingScrollView.h"

namespace ui {

// The GM console's group list: the console's group names, read at each fill and scroll step. Its
// leading empty space is a spacer ("Take Space", the content's first child) instead of padding.
class GM_Group_ScrollView : public RecyclingScrollView {
public:
    GM_Group_ScrollView() = default;
    GM_Group_ScrollView(const GM_Group_ScrollView&) = default;

    void OnStart() override;
    const std::shared_ptr<engine::RectTransform>& spacer() const { return spacer_; }

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override;
    void PrepareNode(engine::GameObject& node) override;
    void SetLeadingSpace(std::int32_t pixels) override;
    std::int32_t FirstNodeSlot() const override { return 1; }
    void FinishVerticalStep() override;

private:
    std::shared_ptr<engine::RectTransform> spacer_;
};

}  // namespace ui

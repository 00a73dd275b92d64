#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"
#include "platform/engine/Vector2.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace engine

namespace ui {

// The simple vertical form of the recycling list (and its sample part): the leading empty space
// lives in the content's spacer "TakeSpace", and the pool keeps one node above the visible top.
// A new node gets OnStart, then OnShow with the int 1, then UpdateItem with its index (or, in a
// list that overrides UpdateNode, its item); a re-binding while scrolling calls UpdateItem only.
// Its OnShow fills the sample's 17 numbers 0 to 16. Main thread only.
class ScrollView : public app::UIComponent {
public:
    ScrollView() = default;
    ScrollView(const ScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    void InitContainer(const std::vector<std::int32_t>& items);
    void OnScroll(const engine::Vector2& position);

    std::int32_t templatePoolSize = 0;
    std::int32_t lastHideCount = 0;
    std::int32_t beginIndexByTemplatePool = 0;
    std::int32_t visibleCount = 0;
    std::vector<std::int32_t> dataList;

    const std::shared_ptr<engine::RectTransform>& content() const { return content_; }
    const std::shared_ptr<engine::RectTransform>& spacer() const { return spacer_; }
    const std::shared_ptr<engine::ScrollRect>& scrollRect() const { return scroll_; }

protected:
    // Re-binds a node to data index `index`: TemplateNode's UpdateItem with the index.
    virtual void UpdateNode(engine::GameObject& node, std::int32_t index);
    void OnDestroy() override;

private:
    float NodeHeight() const;
    std::shared_ptr<engine::RectTransform> view_;
    std::shared_ptr<engine::RectTransform> content_;
    std::shared_ptr<engine::RectTransform> templateRect_;
    std::shared_ptr<engine::GameObject> template_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::VerticalLayoutGroup> layout_;
    std::shared_ptr<engine::RectTransform> spacer_;
    std::vector<std::shared_ptr<engine::GameObject>> nodes_;
};

}  // namespace ui
